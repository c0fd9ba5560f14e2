#!/usr/bin/python3
"""Runs Orca over a survey in Quillon and its evaluation in Verrant, driven
by keys only, and prints what Orca said after each key.

    screenreader.py <folder with quillon> <folder with verrant> <baseline program> [<copy of the speech>]

Between keys it waits as a listening user would (PAUSE_S). At the end it
names every key after which Orca stayed silent for longer than
SILENCE_LIMIT_S, and each chart window whose scores were not spoken on
opening; the exit status is 1 when there is any.

Then the latency table: the questionnaire against a plain Qt program of the
same widgets (baseline.cpp), alternating, ROUNDS times: the delay from each
key to Orca's first word, per key kind, with the medians' ratio (target:
at most RATIO_TARGET). Only the ratio says anything: most of Orca's time
per key goes into its braille line, for both programs alike.
"""

import os
import re
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

# A user waits for the reader before the next key; longer than the limit,
# so that a late answer still counts as late rather than as silence.
PAUSE_S = 1.6
SILENCE_LIMIT_S = 1.0
ANSWERS = [2, 1, 0, 2, 1, 1, 2, 0, 1, 2, 2, 1, 0, 1, 2, 1, 1, 0, 2, 2, 1, 0, 1, 2, 2, 1, 1, 0, 2, 1, 2, 1]
NAME = "Anna"
NAME_DIALOG_TITLE = " " * 19
ROUNDS = 5
RATIO_TARGET = 1.2
BASELINE_TITLE = "Grundlinie Orvane"
# One round in a questionnaire: (key, its kind) after opening it.
ROUND_KEYS = [("Down", "Down/Up"), ("Up", "Down/Up"), ("Tab", "Tab"), ("Tab", "Tab"), ("shift+Tab", "Tab"),
              ("Down", "Down/Up"), ("Up", "Down/Up")]


class Session:
    def __init__(self, desk, keyboard, bin_dirs):
        self.desktop = desk
        self.keyboard = keyboard
        self.quillon = os.path.join(bin_dirs[0], "quillon")
        self.verrant = os.path.join(bin_dirs[1], "verrant")
        self.charts = []  # (moment opened, moment closed, caption)

    def press(self, *keys, note=None):
        self.keyboard.key(*keys, note=note)
        time.sleep(PAUSE_S)

    def type(self, text):
        self.keyboard.type(text)
        time.sleep(PAUSE_S)

    def survey(self):
        program = self.desktop.start_program(self.quillon)
        desktop.wait_for_active_window("Bestätigung")
        time.sleep(PAUSE_S)
        self.press("Return", note="Return: Ja, a new survey")
        desktop.wait_for_active_window("Ermittlung des Quillons Orvane")
        self.type("1")
        self.press("Tab", note="Tab: team size taken")
        self.press("space", note="space: Teammitglied 1")
        desktop.wait_for_active_window("Ermittlung des Quillons")
        for number, answer in enumerate(ANSWERS, start=1):
            # From an empty list, Down picks "eher nicht", each further Down
            # the next answer; Enter moves on to the next statement.
            self.press(*["Down"] * (answer + 1), note="statement %d: %d x Down" % (number, answer + 1))
            self.press("Return", note="Return: next")
        self.press("space", note="space: Alles beantwortet")
        desktop.wait_for_active_window(NAME_DIALOG_TITLE)
        self.type(NAME)
        self.press("Return", note="Return: to OK")
        self.press("space", note="space: OK")
        desktop.wait_for_active_window("Ermittlung des Quillons Orvane")
        self.press("alt+e", note="alt+e: Beenden")
        desktop.wait_for_active_window("Speichern unter")
        self.press("Return", note="Return: save TEAM.dat")
        program.wait(desktop.WINDOW_TIMEOUT_S)

    def evaluation(self):
        # As a user would, a moment after the questionnaire program ended:
        # the reader has let go of that program by then.
        time.sleep(3 * PAUSE_S)
        program = self.desktop.start_program(self.verrant)
        desktop.wait_for_active_window("Öffnen")
        time.sleep(PAUSE_S)
        self.press("Return", note="Return: open TEAM.dat")
        desktop.wait_for_active_window("Bestätigung")
        self.press("alt+n", note="alt+n: no pictures")
        desktop.wait_for_active_window("Quillon: Auswertung Orvane")
        self.open_chart("space", "Quillon: Auswertung Orvane   Teammitglied: " + NAME)
        self.press("Tab", note="Tab: Gesamtteam")
        self.open_chart("space", "Quillon: Auswertung Orvane   Team")
        self.press("alt+c", note="alt+c: Schließen (Verrant)")
        program.wait(desktop.WINDOW_TIMEOUT_S)

    def open_chart(self, key, caption):
        opened = time.time()
        self.keyboard.key(key, note="%s: chart %s" % (key, caption.split("   ")[-1]))
        desktop.wait_for_active_window(caption)
        time.sleep(2 * PAUSE_S)  # the reader says all it has to say
        self.charts.append((opened, time.time(), caption))
        self.press("alt+c", note="alt+c: Schließen")
        desktop.wait_for_active_window("Quillon: Auswertung Orvane")


# What a key is for, by kind: after it the reader has said what the user
# waits for once it says this (the focused statement's number, the answer,
# the member's button). A first word can be chatter ("Text unselected").
AWAITED = {"open": re.compile(r"^\d+\.$"), "Tab": re.compile(r"^\d+\.$"),
           "Down/Up": re.compile(r"^(eher nicht|teilweise|in hohem Maße)$"), "close": re.compile(r"^Teammitglied 1")}
AWAITED_TIMEOUT_S = 15


def delays_after(reader, moment, kind):
    """The delay to the reader's first word after a key, and to the words
    awaited for its kind (None: not said), once it has fallen quiet."""
    deadline = moment + AWAITED_TIMEOUT_S
    while True:
        answer = reader.answer_to(moment, quiet_s=PAUSE_S / 2)
        awaited = [delay for delay, text in answer if AWAITED[kind].match(text.strip())]
        if awaited or time.time() >= deadline:
            return (answer[0][0] if answer else None), (awaited[0] if awaited else None)
        time.sleep(0.1)


def questionnaire_round(desk, reader, binary, main_title, args):
    """Opens the questionnaire, walks it and closes it; the delay to the first
    word after each key, by key kind."""
    delays = {}
    program = desk.start_program(binary, *args)
    desktop.wait_for_active_window(main_title)
    time.sleep(PAUSE_S)

    def timed(key, kind, window=None):
        moment = time.time()
        desktop.key(key)
        if window:
            desktop.wait_for_active_window(window)
        delays.setdefault(kind, []).append(delays_after(reader, moment, kind))

    timed("space", "open", "Ermittlung des Quillons")
    for key, kind in ROUND_KEYS:
        timed(key, kind)
    timed("Escape", "close", main_title)
    desktop.stop(program)
    return delays


def latency_table(desk, reader, quillon, baseline):
    path = os.path.join(desk.work, "LATENZ.dat")
    import tst_screenreader
    tst_screenreader.team_file(path, [1] * 32)  # every list "teilweise", as in the baseline
    runs = {"ours": (quillon, "Ermittlung des Quillons Orvane", [path]), "baseline": (baseline, BASELINE_TITLE, [])}
    delays = {"ours": {}, "baseline": {}}
    for round_number in range(ROUNDS):
        # Alternating which goes first, so that neither always meets a
        # reader that has just warmed up.
        order = ["ours", "baseline"] if round_number % 2 == 0 else ["baseline", "ours"]
        for which in order:
            binary, title, args = runs[which]
            for kind, values in questionnaire_round(desk, reader, binary, title, args).items():
                delays[which].setdefault(kind, []).extend(values)
    load = " ".join(open("/proc/loadavg").read().split()[:3])
    over = []
    # Only the words a key is for are judged: the baseline's first word after
    # a key is often its selection chatter ("Text unselected"), which comes
    # sooner than any statement and which ours no longer says. The first
    # word is printed for comparison.
    for measure, title, judged in ((0, "Orca's first word", False),
                                   (1, "the words awaited (statement number, answer, the member's button)", True)):
        print("\nLatency to %s, medians over %d rounds, load average %s:" % (title, ROUNDS, load))
        print("| key kind | ours | baseline | ratio | not said (ours/baseline) |")
        print("|---|---|---|---|---|")
        for kind in ("open", "Down/Up", "Tab", "close"):
            samples = {which: [pair[measure] for pair in delays[which].get(kind, [])] for which in delays}
            ours = [d for d in samples["ours"] if d is not None]
            base = [d for d in samples["baseline"] if d is not None]
            missing = "%d/%d" % (samples["ours"].count(None), samples["baseline"].count(None))
            if not ours or not base:
                print("| %s | – | – | – | %s |" % (kind, missing))
                if judged and not ours:
                    over.append((title, kind))
                continue
            ratio = statistics.median(ours) / statistics.median(base)
            print("| %s | %.2f s | %.2f s | %.2f | %s |" % (kind, statistics.median(ours), statistics.median(base),
                                                          ratio, missing))
            if judged and ratio > RATIO_TARGET:
                over.append((title, kind))
    for title, kind in over:
        print("Above %.1f times the baseline (or not said), to %s: %s" % (RATIO_TARGET, title, kind))
    return over


def scores_spoken(speech, opened, closed):
    said = " ".join(text for moment, text in speech if opened <= moment < closed)
    return all(pole in said for pole in ("Dauer", "Nähe", "Wechsel", "Distanz"))


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    desktop.in_session()
    import orca
    keyboard = orca.Keyboard()
    with desktop.Desktop() as desk:
        reader = orca.Orca(desk)
        reader.start()
        session = Session(desk, keyboard, sys.argv[1:3])
        try:
            session.survey()
            session.evaluation()
            speech = reader.speech()
            slow = latency_table(desk, reader, session.quillon, sys.argv[3])
        except Exception:
            desk.print_logs()
            raise
        finally:
            reader.stop()
            if len(sys.argv) == 5 and os.path.exists(reader.speech_path):
                shutil.copyfile(reader.speech_path, sys.argv[4])

    lines, silences = orca.transcript(keyboard.presses, speech)
    print("What Orca said (seconds since the first key; keys in brackets):")
    print("\n".join(lines))
    # The last key ends Verrant: after it there is nothing left to speak of.
    silent = [(key, delay) for key, delay in silences[:-1] if delay is None or delay > SILENCE_LIMIT_S]
    print("\nKeys: %d; silent for more than %.1f s after: %d" % (len(silences), SILENCE_LIMIT_S, len(silent)))
    for key, delay in silent:
        print("  [%s] %s" % (key, "nothing before the next key" if delay is None else "%.2f s" % delay))
    unscored = [caption for opened, closed, caption in session.charts
                if not scores_spoken(speech, opened, closed)]
    for caption in unscored:
        print("Scores not spoken on opening: %s" % caption)
    return 1 if silent or unscored or slow else 0


if __name__ == "__main__":
    sys.exit(main())
