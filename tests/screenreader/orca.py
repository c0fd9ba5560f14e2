"""The screen reader Orca on a desktop.Desktop, with what it said.

Orca speaks through speech-dispatcher, whose only synthesiser here is a
stamp: a generic module that appends the moment (as seconds since the epoch)
and each text it is given to a file. So no sound card is needed, every
spoken string is known with the moment it reached the synthesiser (some
30-50 ms after Orca let go of it), and Orca runs without the debug log that
would slow it down. Key echo is switched off: what is heard after a key is
what the program made the screen reader say, never the key's own name. Echo
by character stays on: it speaks what the program reports inserted into a
field.
"""

import json
import os
import re
import shutil
import subprocess
import time

import desktop

ORCA_START_TIMEOUT_S = 60
# Starts each stamped text in the speech file; a text may span lines.
RECORD_START = "\x1e"
STAMP = re.compile(r"^(\d+\.\d+) (.*)$", re.S)
# The synthesiser: the moment and the text, nothing else. speech-dispatcher
# puts the text in place of $DATA between single quotes, escaping those.
STAMP_SCRIPT = """#!/bin/sh
printf '\\036%%s %%s\\n' "$(date +%%s.%%N)" "$1" >> '%s'
"""
STAMP_MODULE = r"""GenericExecuteSynth "'%s' \'$DATA\'"
GenericStripPunctChars ""
GenericLanguage "de" "de" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "de" "MALE1" "de"
AddVoice "en" "MALE1" "en"
DefaultVoice "de"
"""


class Orca:
    """Orca with its own settings, speech-dispatcher and debug log."""

    def __init__(self, desk, lang="C.UTF-8", debug_log=False):
        """`lang` is Orca's locale (the language of its role words);
        `debug_log` keeps Orca's debug log (slower) at `log_path`."""
        self.desktop = desk
        self.home = os.path.join(desk.work, "orca-home")
        self.log_path = os.path.join(desk.work, "orca-debug.log")
        self.speech_path = os.path.join(desk.work, "speech.txt")
        self.lang = lang
        self.debug_log = debug_log
        self._process = None
        self._speechd = None

    def start(self):
        self._write_settings()
        env = self._environment()
        self._speechd = self.desktop.spawn(["speech-dispatcher", "--run-single", "--timeout", "0"],
                                           "speech-dispatcher", env=env)
        orca = ["orca", "--user-prefs", os.path.join(self.home, "orca")]
        if self.debug_log:
            orca[1:1] = ["--debug-file", self.log_path]
        self._process = self.desktop.spawn(own_process_namespace() + orca, "orca", env=env)
        # Orca listens for focus changes once its scripts are loaded.
        try:
            desktop.wait_until(lambda: "Object:StateChanged:Focused" in desktop.registered_events(),
                               ORCA_START_TIMEOUT_S, "Orca to listen")
        except TimeoutError:
            self.desktop.print_logs()
            raise

    def stop(self):
        """Ends Orca and its speech."""
        if self._process:
            desktop.stop(self._process, grace_s=10)
        if self._speechd:
            desktop.stop(self._speechd)

    def speech(self):
        """Every spoken string as (seconds since the epoch, text), in order."""
        try:
            with open(self.speech_path, encoding="utf-8", errors="replace") as stamped:
                records = stamped.read().split(RECORD_START)
        except FileNotFoundError:
            return []
        spoken = []
        for record in records:
            match = STAMP.match(record.rstrip("\n"))
            if match:
                spoken.append((float(match.group(1)), match.group(2)))
        return spoken

    def said_since(self, moment):
        """The texts spoken after `moment` (seconds since the epoch)."""
        return [text for when, text in self.speech() if when >= moment]

    def answer_to(self, moment, quiet_s=1.0, silence_s=4.0, limit_s=10.0):
        """What was said after `moment` until the speech fell quiet for
        `quiet_s` (or nothing, after `silence_s`), as (delay, text) pairs."""
        deadline = moment + limit_s
        while time.time() < deadline:
            spoken = [(when - moment, text) for when, text in self.speech() if when >= moment]
            last = moment + spoken[-1][0] if spoken else None
            if last is not None and time.time() - last >= quiet_s:
                return spoken
            if last is None and time.time() - moment >= silence_s:
                return []
            time.sleep(0.05)
        return [(when - moment, text) for when, text in self.speech() if when >= moment]

    def _environment(self):
        runtime = os.path.join(self.home, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_RUNTIME_DIR=runtime,
                   LANG=self.lang, LANGUAGE="", LC_ALL="")
        locales = self._own_locale()
        if locales:
            env["LOCPATH"] = locales
        return env

    def _own_locale(self):
        """A folder with Orca's locale, made here (localedef, from the
        package locales) when the machine has not generated it; None when
        the machine has it."""
        installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
        name = self.lang.lower().replace("utf-8", "utf8")
        if name in installed or self.lang.startswith("C."):
            return None
        folder = os.path.join(self.home, "locale")
        os.makedirs(folder, exist_ok=True)
        language, charset = self.lang.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charset.upper(), os.path.join(folder, self.lang)],
                       check=True, capture_output=True)
        return folder

    def _write_settings(self):
        # speech-dispatcher: its usual configuration with the stamp as the
        # only synthesiser; sound, were there any, to libao's null driver.
        config = os.path.join(self.home, "config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config, dirs_exist_ok=True)
        script = os.path.join(self.home, "stamp.sh")
        with open(script, "w") as stamp:
            stamp.write(STAMP_SCRIPT % self.speech_path)
        os.chmod(script, 0o755)
        with open(os.path.join(config, "modules", "stamp.conf"), "w") as module:
            module.write(STAMP_MODULE % script)
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "libao"\nAddModule "stamp" "sd_generic" "stamp.conf"\n'
                       'DefaultModule stamp\nDefaultLanguage "de"\n')
        with open(os.path.join(self.home, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        # Orca: its defaults, without key echo.
        prefs = os.path.join(self.home, "orca")
        os.makedirs(prefs, exist_ok=True)
        quiet_keys = {"enableKeyEcho": False, "enableEchoByCharacter": True}
        settings = {
            "general": dict(quiet_keys, startingProfile=["Default", "default"]),
            "profiles": {"default": dict(quiet_keys, profile=["Default", "default"])},
            "pronunciations": {},
            "keybindings": {},
        }
        with open(os.path.join(prefs, "user-settings.conf"), "w") as conf:
            json.dump(settings, conf, indent=4)


def own_process_namespace():
    """The command prefix that runs a program in a process namespace of its
    own. Orca will not start while another Orca of the same user runs
    anywhere on the machine (and its --replace would end that one): there,
    it sees only itself, so runs on a shared machine do not meet."""
    prefix = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc"]
    if os.getuid() != 0:
        prefix[1:1] = ["--user", "--map-root-user"]
    return prefix


class Keyboard:
    """Key presses with the moment each was sent, for the transcript."""

    def __init__(self):
        self.presses = []  # (time of day as a timestamp, what was pressed)

    def key(self, *names, note=None):
        self.presses.append((time.time(), note or " ".join(names)))
        desktop.key(*names)

    def type(self, text):
        self.presses.append((time.time(), "type %r" % text))
        desktop.type_text(text)


def transcript(presses, speech):
    """The keys and what was said after each, and the silence after each key
    until the first word (None: nothing was said before the next key)."""
    lines = []
    silences = []
    events = sorted([(t, 0, what) for t, what in presses] + [(t, 1, text) for t, text in speech])
    start = events[0][0] if events else 0
    pending = None  # the last key still waiting for words
    for moment, kind, text in events:
        if kind == 0:
            if pending is not None:
                silences.append((pending[1], None))
            pending = (moment, text)
            lines.append("%7.2f  [%s]" % (moment - start, text))
        else:
            if pending is not None:
                silences.append((pending[1], moment - pending[0]))
                pending = None
            lines.append("%7.2f      %s" % (moment - start, text))
    if pending is not None:
        silences.append((pending[1], None))
    return lines, silences
