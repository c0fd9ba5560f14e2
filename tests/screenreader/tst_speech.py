#!/usr/bin/python3
"""What the screen reader Orca says after each key, for the real Quillon and
Verrant: a table of (key → the words spoken first, in order). Orca runs on
the real accessibility bus; its speech is stamped by the synthesiser (see
orca.py), so every row also has the delay to its first word.

    tst_speech.py <folder with quillon> <folder with verrant> [--german]

Exits with 77 (skipped) only when the accessibility bus cannot start here.
"""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import orca  # noqa: E402
from tst_screenreader import team_file, MAIN_TITLE, QUESTIONNAIRE_TITLE, VERRANT_TITLE  # noqa: E402

QUILLON = VERRANT = None
# --german: Orca in German, and only the rows for it.
GERMAN = False

# Statements 7 and 18 open (slots 7 and 20), every other one "teilweise".
WITH_OPEN = [-1 if slot in (7, 20) else 1 for slot in range(1, 33)]
ALL_ANSWERED = [1] * 32
# Orca reads a window that has just become active a moment later than its
# keys; the first key after a window appears waits this long.
WINDOW_SETTLE_S = 1.5
# The reader has said all about a key once it was quiet this long after
# the last expected words; it may pause longer on a loaded machine before
# it says them.
QUIET_S = 1.0
LONG_QUIET_S = 3.0
SILENCE_S = 5.0
GIVE_UP_S = 15.0
# Orca listens before it has loaded everything it speaks with.
ORCA_WARM_UP_S = 3

# Every row: a key (or keys), and the texts that must be spoken after it, in
# this order (None: keys that only lead on to the next row, unchecked);
# "first" means the speech starts with the first of them.
# Forbidden: what must not be heard after that key. Once: what is said at
# most once. Orca runs with LANG=C.UTF-8, so its own words are English.
QUESTIONNAIRE_ROWS = [
    # (row, key, expected in order, first, forbidden, once)
    ("a finished member's answers: asked first, whole", "space",
     ["alert Bestätigung", "Teammitglied 1, Anna, ist fertig. Die Antworten ansehen und ändern?",
      "Nein push button"], True, ["paren"], []),
    ("Nein: back at her button", "Return", ["Teammitglied 1"], False, [], []),
    ("asked again", "space", ["alert Bestätigung"], True, [], []),
    ("opening names the member", "alt+j",
     ["Ermittlung des Quillons dialog", "Teammitglied 1, Anna, 30 von 32 beantwortet", "1."], True,
     ["Orvane", "middle dot"], ["beantwortet"]),
    ("Tab onto an answered list", "Tab",
     ["2.", "Ich setze mich immer für meine eigenen Interessen ein.", "combo box", "teilweise"], True,
     ["selected", "unselected"], []),
    ("Tab onto the next answered list", "Tab",
     ["3.", "Gefühle sind für mich", "teilweise"], True, ["selected"], []),
    ("Shift+Tab onto an answered list", "shift+Tab",
     ["2.", "Ich setze mich immer", "teilweise"], True, ["selected"], []),
    ("Alt+Down announces the opened list", "alt+Down",
     ["List with 3 items"], True, ["unselected"], []),
    ("Escape closes it, back at the statement", "Escape",
     ["2.", "Ich setze mich immer"], True, [], []),
    ("Alt+O goes to the first open statement", "alt+o",
     ["7.", "Ich stehe gern im Mittelpunkt", "keine Antwort"], True, [], []),
    ("up to statement 1", "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab", None, True, [], []),
    ("Shift+Tab back round to Abbrechen", "shift+Tab", ["Abbrechen push button"], True, [], []),
    ("Alles beantwortet says what is open", "shift+Tab",
     ["Alles beantwortet push button", "Offen, 7, 18"], True, [], []),
    ("the question before taking open statements, whole", "Return",
     ["alert Bestätigung", "Es sind noch 2 Aussagen offen", "7, 18", "Trotzdem abschließen?", "Nein push button"],
     True, [], []),
    ("Nein: back at the first open statement", "Return",
     ["Ermittlung des Quillons dialog", "7.", "keine Antwort"], True, [], []),
    # Typed from paper: the digit's answer, then the next statement; 0 says
    # the list it emptied and stays.
    ("3 answers it, on to the next statement", "3",
     ["notification Aussage 7, in hohem Maße", "8.", "Bevor ich mir", "teilweise"], False, ["colon"], []),
    ("0 there empties the list and stays", "0", ["notification Aussage 8, keine Antwort"], False, ["9."], []),
]

COMPLETE_ROWS = [
    ("a finished member's answers: asked first", "space", None, True, [], []),
    ("opening a complete questionnaire", "alt+j",
     ["Ermittlung des Quillons dialog", "Teammitglied 1, Anna, 32 von 32 beantwortet"], True, ["Orvane"], []),
    ("Alt+O with nothing open", "alt+o", ["Keine offene Aussage"], False, [], []),
    ("Alt+O again, said again", "alt+o", ["Keine offene Aussage"], False, [], []),
    ("back round to Alles beantwortet", "shift+Tab shift+Tab", None, True, [], []),
    ("Alles beantwortet with nothing open: the name", "Return", ["Name von Teammitglied 1"], False, [], []),
    ("a letter the file cannot hold: replaced, and said", "Lstroke", ["notification", "wurde durch", "ersetzt"],
     False, [], []),
]

SAVING_ROWS = [
    ("Beenden asks where to save", "alt+e", ["Speichern unter dialog"], False, [], []),
    ("saved: said before the program ends", "Return", ["notification Die Ermittlung ist gespeichert, TEAM"],
     False, [], []),
]

# Statements 14 and 29 open (slots 11 and 28): both have a semicolon.
WITH_SEMICOLONS_OPEN = [-1 if slot in (11, 28) else 1 for slot in range(1, 33)]

# Orca in German (its own words German, eSpeak NG's German voice): marks a
# reader would name aloud are said as pauses.
GERMAN_ROWS = [
    ("a finished member's answers: asked first, without naming the brackets", "space",
     ["Alarm Bestätigung", "Teammitglied 1, Anna, ist fertig. Die Antworten ansehen und ändern?",
      "Nein Druckknopf"], True, ["Klammer"], []),
    ("opening names the member", "alt+j",
     ["Ermittlung des Quillons Dialog", "Teammitglied 1, Anna, 30 von 32 beantwortet", "1."], True,
     ["Doppelpunkt"], []),
    ("Alt+O: a statement with a semicolon", "alt+o",
     ["14.", "Ich mag es lebhaft, Ungeplantes macht das Leben spannend.", "keine Antwort"], True, ["Semikolon"], []),
    ("Alt+O: the next one", "alt+o",
     ["29.", "Ich verlasse mich nicht auf andere, am Ende ist jeder"], True, ["Semikolon"], []),
    ("Alt+Down announces the opened list", "alt+Down", ["Liste mit 3 Einträgen"], True, [], []),
    ("Escape closes it", "Escape", ["29."], True, [], []),
    ("down to statement 32", "Tab Tab Tab", None, True, [], []),
    ("Tab: Alles beantwortet says what is open", "Tab",
     ["Alles beantwortet", "Offen, 14, 29"], True, ["Doppelpunkt"], []),
]

# The scores as a reader hears them: each with its range.
SCORES_SAID = "Dauer 8 von 16, Nähe 8 von 16, Wechsel 8 von 16, Distanz 8 von 16"

# Captions are said with pauses where the window shows colons and dashes.
VERRANT_ROWS = [
    ("a chart window says its scores once", "space",
     ["Quillon, Auswertung Orvane   Teammitglied, Anna dialog", SCORES_SAID,
      "32 von 32 beantwortet", "Schließen push button"], True, ["colon"], ["Dauer"]),
    ("closed, back at its button", "alt+c", ["Quillon, Auswertung Orvane frame", "Teammitglied 1"], True,
     ["colon"], []),
    ("on to Gesamtteam", "Tab", ["Gesamtteam push button"], True, [], []),
    ("the team chart says its scores once", "space",
     ["Quillon, Auswertung Orvane   Team dialog", SCORES_SAID + ", Durchschnitt von 1 Teammitglied",
      "Alle Fragebögen vollständig"], True, ["colon"], ["Dauer"]),
    ("closed: Schließen says what it does", "alt+c",
     ["Quillon, Auswertung Orvane frame", "Schließen push button", "Beendet die Auswertung"], True, ["colon"], []),
    ("Bericht… asks which report", "alt+b", ["Welcher Bericht soll es sein? dialog", "Dieses Team"], True, [],
     []),
    ("this team: the file is proposed", "Return", ["Speichern unter dialog"], False, [], []),
    ("saved: the confirmation is said, the file and its folder in words", "Return",
     ["alert Quillon", "Auswertung", "Der Bericht ist gespeichert", "Bericht dot pdf im Ordner", "OK push button"],
     True, ["slash", "colon"], []),
    ("OK: back at Bericht…", "Return", ["Quillon, Auswertung Orvane frame", "Bericht", "push button"], True,
     ["Teammitglied 1"], []),
]

# With the pictures saved, closing a chart writes its picture and says so.
PICTURE_ROWS = [
    ("a chart window", "space", ["Quillon, Auswertung Orvane   Teammitglied, Anna dialog"], True, [], []),
    ("closed: the saved picture is said", "alt+c", ["notification Grafik gespeichert, TEAM1 dot jpg"], False,
     ["colon"], []),
]

# Verrant with German Orca: no mark said as a word, the scores with their
# range, Schließen with what it does, the saved picture told.
GERMAN_VERRANT_ROWS = [
    ("a chart window: caption and scores", "space",
     ["Quillon, Auswertung Orvane   Teammitglied, Anna Dialog", SCORES_SAID], True, ["Doppelpunkt"], []),
    ("closed: the saved picture is said", "alt+c", ["Benachrichtigung Grafik gespeichert, TEAM1 Punkt jpg"], False,
     ["Doppelpunkt"], []),
    ("on to Gesamtteam", "Tab", ["Gesamtteam"], True, [], []),
    ("the team chart", "space", ["Quillon, Auswertung Orvane   Team Dialog", SCORES_SAID], True,
     ["Doppelpunkt"], []),
    ("closed: Schließen says what it does", "alt+c",
     ["Quillon, Auswertung Orvane Rahmen", "Schließen", "Beendet die Auswertung"], False, ["Doppelpunkt"], []),
]


class tst_Speech(unittest.TestCase):
    desk = None  # the desktop of the whole run, set by main()
    reader = None

    def setUp(self):
        self.programs = []
        # The German run has rows of its own; the English run all others.
        if GERMAN != self._testMethodName.startswith("test_german"):
            self.skipTest("in the %s run" % ("English" if GERMAN else "German (--german)"))

    def tearDown(self):
        for program in self.programs:
            desktop.stop(program)

    def start(self, binary, answers):
        path = os.path.join(self.desk.work, "TEAM.dat")
        team_file(path, answers)
        program = self.desk.start_program(binary, path)
        self.programs.append(program)
        return program

    def wait_quiet(self):
        """Until the reader has said all it had to say about earlier keys."""
        deadline = time.time() + GIVE_UP_S
        while time.time() < deadline:
            spoken = self.reader.speech()
            if not spoken or time.time() - spoken[-1][0] >= QUIET_S:
                return
            time.sleep(0.05)

    def answer(self, moment, expected):
        """What was said after `moment`: once all that is expected was said
        and the reader fell quiet, or once it stayed quiet for long (a
        loaded machine makes it pause), or said nothing at all."""
        deadline = moment + GIVE_UP_S
        while True:
            spoken = [(when - moment, text) for when, text in self.reader.speech() if when >= moment]
            now = time.time()
            if now >= deadline:
                return spoken
            if not spoken:
                if now - moment >= SILENCE_S:
                    return spoken
            else:
                quiet = now - (moment + spoken[-1][0])
                said = " ".join(text.strip() for _, text in spoken)
                complete = expected is None or all(words in said for words in expected)
                if quiet >= (QUIET_S if complete else LONG_QUIET_S):
                    return spoken
            time.sleep(0.05)

    def check_rows(self, rows):
        for row, keys, expected, first, forbidden, once in rows:
            with self.subTest(row):
                self.wait_quiet()
                moment = time.time()
                desktop.key(*keys.split())
                answer = self.answer(moment, expected)
                said = " ".join(text.strip() for _, text in answer)
                print("[%s] %s\n    %s" % (keys, row, "\n    ".join("%.2f s  %s" % pair for pair in answer)),
                      flush=True)
                if expected is None:
                    continue
                self.assertTrue(answer, "nothing said")
                if first:
                    self.assertTrue(said.startswith(expected[0]), "begins otherwise: %s" % said)
                position = 0
                for words in expected:
                    found = said.find(words, position)
                    self.assertGreaterEqual(found, 0, "%r not said (after position %d): %s" % (words, position, said))
                    position = found + len(words)
                for words in forbidden:
                    self.assertNotIn(words, said)
                for words in once:
                    self.assertEqual(said.count(words), 1, "%r said %d times: %s" % (words, said.count(words), said))

    def test_questionnaire_with_open_statements(self):
        self.start(QUILLON, WITH_OPEN)
        desktop.wait_for_active_window(MAIN_TITLE)
        time.sleep(WINDOW_SETTLE_S)
        self.check_rows(QUESTIONNAIRE_ROWS)

    def test_questionnaire_complete(self):
        self.start(QUILLON, ALL_ANSWERED)
        desktop.wait_for_active_window(MAIN_TITLE)
        time.sleep(WINDOW_SETTLE_S)
        self.check_rows(COMPLETE_ROWS)

    def test_saving(self):
        self.programs.append(self.desk.start_program(QUILLON))
        desktop.wait_for_active_window("Bestätigung")
        desktop.key("Return")  # "Neue Quillon-Ermittlung?" – Ja
        desktop.wait_for_active_window(MAIN_TITLE)
        desktop.type_text("1")
        desktop.key("Tab")
        time.sleep(WINDOW_SETTLE_S)
        self.check_rows(SAVING_ROWS)

    def test_german(self):
        self.start(QUILLON, WITH_SEMICOLONS_OPEN)
        desktop.wait_for_active_window(MAIN_TITLE)
        time.sleep(WINDOW_SETTLE_S)
        self.check_rows(GERMAN_ROWS)

    def start_evaluation(self, pictures):
        self.start(VERRANT, ALL_ANSWERED)
        desktop.wait_for_active_window("Bestätigung")
        desktop.key("alt+j" if pictures else "alt+n")  # save the charts' pictures?
        desktop.wait_for_active_window(VERRANT_TITLE)
        time.sleep(WINDOW_SETTLE_S)

    def test_evaluation(self):
        self.start_evaluation(pictures=False)
        self.check_rows(VERRANT_ROWS)

    def test_saved_picture(self):
        self.start_evaluation(pictures=True)
        self.check_rows(PICTURE_ROWS)
        self.assertTrue(os.path.exists(os.path.join(self.desk.work, "TEAM1.jpg")))

    def test_german_evaluation(self):
        self.start_evaluation(pictures=True)
        self.check_rows(GERMAN_VERRANT_ROWS)


def main():
    global QUILLON, VERRANT, GERMAN
    GERMAN = "--german" in sys.argv
    args = [arg for arg in sys.argv if arg != "--german"]
    if len(args) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    QUILLON = os.path.join(args[1], "quillon")
    VERRANT = os.path.join(args[2], "verrant")
    for program in ("orca", "speech-dispatcher"):
        if not shutil.which(program):
            print("SKIPPED: %s is missing (scripts/install-deps.sh --tests)" % program, flush=True)
            return desktop.SKIPPED
    with desktop.started_or_skipped() as desk:
        reader = orca.Orca(desk, lang="de_DE.UTF-8" if GERMAN else "C.UTF-8")
        reader.start()
        time.sleep(ORCA_WARM_UP_S)
        tst_Speech.desk, tst_Speech.reader = desk, reader
        try:
            program = unittest.main(argv=[args[0]] + args[3:], exit=False, verbosity=2)
        finally:
            reader.stop()
        if not program.result.wasSuccessful():
            desk.print_logs()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
