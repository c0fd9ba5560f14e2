"""The screen reader Orca on a desktop.Desktop, with what it said.

Orca speaks through speech-dispatcher; here speech-dispatcher synthesises
with eSpeak NG into libao's null output, so no sound card is needed, and
Orca writes every string it hands to the synthesiser into its debug log
("SPEECH OUTPUT: '...'", with the time of day). Key echo is switched off:
what is heard after a key is what the program made the screen reader say,
never the key's own name. Echo by character stays on: it speaks what the
program reports inserted into a field.
"""

import datetime
import json
import os
import re
import shutil
import time

import desktop

SPEECH_LINE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'\s*(?:[\[{].*)?$")
ORCA_START_TIMEOUT_S = 60


class Orca:
    """Orca with its own settings, speech-dispatcher and debug log."""

    def __init__(self, desk):
        self.desktop = desk
        self.home = os.path.join(desk.work, "orca-home")
        self.log_path = os.path.join(desk.work, "orca-debug.log")
        self._process = None
        self._speechd = None

    def start(self):
        self._write_settings()
        env = self._environment()
        self._speechd = self.desktop.spawn(["speech-dispatcher", "--run-single", "--timeout", "0"],
                                           "speech-dispatcher", env=env)
        orca = ["orca", "--debug-file", self.log_path, "--user-prefs", os.path.join(self.home, "orca")]
        self._process = self.desktop.spawn(own_process_namespace() + orca, "orca", env=env)
        # Orca listens for focus changes once its scripts are loaded.
        try:
            desktop.wait_until(lambda: "Object:StateChanged:Focused" in desktop.registered_events(),
                               ORCA_START_TIMEOUT_S, "Orca to listen")
        except TimeoutError:
            self.desktop.print_logs()
            raise

    def stop(self):
        """Ends Orca, so that its log is complete."""
        if self._process:
            desktop.stop(self._process, grace_s=10)
        if self._speechd:
            desktop.stop(self._speechd)

    def speech(self):
        """Every spoken string as (time of day, text), in order."""
        spoken = []
        day = datetime.date.today()
        for line in self._log_text().splitlines():
            match = SPEECH_LINE.match(line)
            if match:
                moment = datetime.datetime.combine(day, datetime.time.fromisoformat(match.group(1)))
                spoken.append((moment.timestamp(), match.group(2)))
        return spoken

    def _log_text(self):
        try:
            with open(self.log_path, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def _environment(self):
        runtime = os.path.join(self.home, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        return dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                    XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_RUNTIME_DIR=runtime,
                    LANG="C.UTF-8")

    def _write_settings(self):
        # speech-dispatcher: its usual configuration, sound to libao, and
        # libao to its null driver.
        config = os.path.join(self.home, "config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config, dirs_exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "libao"\nDefaultModule espeak-ng\nDefaultLanguage "de"\n')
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
