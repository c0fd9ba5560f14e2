#!/usr/bin/python3
"""The programs as a screen reader meets them: the real Quillon and Verrant
on a desktop with a window manager and the accessibility bus, driven with
real keys, checked by the events that reach a listener on the bus, the same
events Orca receives.

    tst_screenreader.py <folder with quillon> <folder with verrant>

Exits with 77 (skipped) only when the accessibility bus cannot start here.
"""

import glob
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

QUILLON = VERRANT = None

# A questionnaire that floods the bus leaves a screen reader seconds behind
# the keys; this many events it works through at once.
MAX_OPENING_EVENTS = 150
# The bus is quiet once no event came for this long.
QUIET_S = 1.0
TIMEOUT_S = 60

MAIN_TITLE = "Ermittlung des Quillons Orvane"
QUESTIONNAIRE_TITLE = "Ermittlung des Quillons"
FIRST_STATEMENT = "1. Es fällt mir leicht, mich anderen gegenüber zu öffnen."
SECOND_STATEMENT = "2. Ich setze mich immer für meine eigenen Interessen ein."
TWO_LINE_STATEMENT = "8. Bevor ich mir eine Meinung bilde, gehe ich den Dingen nüchtern und sachlich auf den Grund."
ANSWERS = ("eher nicht", "teilweise", "in hohem Maße")
NO_ANSWER = "keine Antwort"
FOOTER_START = "Quillon "
VERRANT_TITLE = "Quillon: Auswertung Orvane"


def said_as(caption):
    """A window's name on the bus: its caption with the colons as pauses,
    which a reader would otherwise name."""
    return caption.replace(": ", ", ")
NAME_DIALOG_TITLE = " " * 19
NAME_QUESTION = "Name von Teammitglied 1"
INTRODUCTION_START = "Die vorliegende Befragung hat das Ziel"
POLES = ("Dauer", "Nähe", "Wechsel", "Distanz")
# The bytes of one team record, as a data file holds it; a recovery copy
# holds the same record with the name of its survey's file after it.
RECORD_SIZE = 2116


def team_file(path, answers, name="Anna"):
    """A saved survey of one member with these 32 answers (slot order),
    as Quillon writes it."""
    record = bytearray(RECORD_SIZE)
    record[0] = 1
    member = 4
    encoded = name.encode("cp1252")
    record[member] = len(encoded)
    record[member + 1:member + 1 + len(encoded)] = encoded
    for slot, answer in enumerate(answers, start=1):
        struct.pack_into("<i", record, member + 44 + 4 * (slot - 1), answer)
    record[member + 172] = 1
    with open(path, "wb") as data:
        data.write(record)


# Eight statements a dimension, each worth at most 2.
HIGHEST_SCORE = 16


def spoken_scores(answers):
    """The scores of one member's answers as the chart window says them,
    each with its range."""
    sums = [0] * 4
    for slot, answer in enumerate(answers, start=1):
        sums[(slot - 1) % 4] += max(answer, 0)
    return ", ".join("%s %d von %d" % (pole, score, HIGHEST_SCORE) for pole, score in zip(POLES, sums))


class tst_ScreenReader(unittest.TestCase):
    desk = None  # the desktop of the whole run, set by main()

    @classmethod
    def setUpClass(cls):
        import busevents
        cls.events = busevents
        cls.recorder = busevents.Recorder()

    @classmethod
    def tearDownClass(cls):
        cls.recorder.close()

    def setUp(self):
        self.programs = []

    def tearDown(self):
        self.stop_programs()

    def stop_programs(self):
        for program in self.programs:
            desktop.stop(program)
        self.programs.clear()

    def start_quillon(self, *args, state=None):
        program = self.desk.start_program(QUILLON, *args, state=state)
        self.programs.append(program)
        return program

    def new_survey_at_team_size(self, size):
        self.start_quillon()
        desktop.wait_for_active_window("Bestätigung")
        desktop.key("Return")  # "Neue Quillon-Ermittlung?" – Ja
        desktop.wait_for_active_window(MAIN_TITLE)
        desktop.type_text(str(size))
        desktop.key("Tab")
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)

    def continued_survey(self, answers):
        path = os.path.join(self.desk.work, "TEAM.dat")
        team_file(path, answers)
        self.start_quillon(path)
        desktop.wait_for_active_window(MAIN_TITLE)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)

    def start_verrant(self, answers):
        path = os.path.join(self.desk.work, "TEAM.dat")
        team_file(path, answers)
        program = self.desk.start_program(VERRANT, path)
        self.programs.append(program)
        desktop.wait_for_active_window("Bestätigung")
        desktop.key("alt+n")  # no pictures
        desktop.wait_for_active_window(VERRANT_TITLE)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)

    def press_and_settle(self, *keys, window=None):
        """Presses keys, waits for `window` to be active (if given) and for the
        bus to fall quiet; returns the events meanwhile."""
        mark = self.recorder.mark()
        desktop.key(*keys)
        if window:
            desktop.wait_for_active_window(window)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        return self.recorder.since(mark)

    def focused_object(self, program):
        """The control that really has the focus, asked of the program."""
        import pyatspi
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != program:
                continue
            for window in app:
                if window is not None and window.getState().contains(pyatspi.STATE_ACTIVE):
                    return pyatspi.findDescendant(window, lambda o: o.getState().contains(pyatspi.STATE_FOCUSED))
        return None

    def assertLastFocusIsTheFocus(self, program, events, expected_name):
        focused = self.focused_object(program)
        self.assertIsNotNone(focused, "nothing has the focus")
        self.assertEqual(focused.name, expected_name)
        focus = self.events.focus_events(events)
        self.assertTrue(focus, "no focus event")
        self.assertEqual((focus[-1].role, focus[-1].name), (focused.getRoleName(), focused.name),
                         "the reader was told %s" % focus)

    def open_first_questionnaire(self):
        """Presses "Teammitglied 1" (for a member who is done, answering
        "&Ja" to seeing the answers again) and returns the events from the
        questionnaire's opening until the bus is quiet again."""
        mark = self.recorder.mark()
        desktop.key("space")
        desktop.wait_until(lambda: desktop.active_window_title() in (QUESTIONNAIRE_TITLE, "Bestätigung"),
                           TIMEOUT_S, "the questionnaire or the question before it")
        if desktop.active_window_title() == "Bestätigung":
            self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
            mark = self.recorder.mark()
            desktop.key("alt+j")
        desktop.wait_for_active_window(QUESTIONNAIRE_TITLE)
        self.recorder.wait_for(lambda e: e.type == "object:state-changed:focused" and e.detail1 == 1
                               and e.name == FIRST_STATEMENT, TIMEOUT_S, "statement 1 focused", mark)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        return self.recorder.since(mark)

    def questionnaire(self):
        return self.window_of("quillon", QUESTIONNAIRE_TITLE)

    def window_of(self, program, title):
        import pyatspi
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == program:
                for window in app:
                    if window is not None and window.name == title:
                        return window
        self.fail('no window "%s" of %s on the bus' % (title, program))

    # ---- a quiet questionnaire ---------------------------------------------

    def test_questionnaire_opens_quietly(self):
        rows = {
            "new member": None,
            "stored answers": [slot % 4 - 1 for slot in range(1, 33)],
        }
        for row, answers in rows.items():
            with self.subTest(row):
                if answers is None:
                    self.new_survey_at_team_size(1)
                else:
                    self.continued_survey(answers)
                events = self.open_first_questionnaire()
                print("\n%s: %d events on opening: %s" % (row, len(events), self.events.counts(events)))
                self.assertLessEqual(len(events), MAX_OPENING_EVENTS, self.events.counts(events))
                focus = self.events.focus_events(events)
                self.assertEqual(focus[-1].name, FIRST_STATEMENT, focus)
                self.stop_programs()

    # ---- whole statements ------------------------------------------------------

    def test_every_statement_labels_its_list_whole(self):
        import pyatspi
        answers = [-1] * 32
        answers[6 - 1] = 1  # statement 1: "teilweise"
        self.continued_survey(answers)
        self.open_first_questionnaire()
        window = self.questionnaire()

        lists = pyatspi.findAllDescendants(window, lambda o: o.getRole() == pyatspi.ROLE_COMBO_BOX)
        self.assertEqual(len(lists), 32)
        labelled = {}
        for answer_list in lists:
            labels = [target for relation in answer_list.getRelationSet()
                      if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                      for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
            self.assertEqual(len(labels), 1, answer_list.name)
            self.assertEqual(labels[0].name, answer_list.name)
            labelled[labels[0].name] = answer_list
        self.assertIn(TWO_LINE_STATEMENT, labelled)

        # Every label on the page belongs to a list. The footer and the
        # panel that says whose questionnaire it is and how complete are
        # paragraphs: there to read, but no loose labels, which a reader
        # would say on opening in place of the window's description.
        panel = {"Teammitglied 1, Anna", "1 von 32 beantwortet", "Offen: 2–32"}
        for label in pyatspi.findAllDescendants(window, lambda o: o.getRole() == pyatspi.ROLE_LABEL):
            if label.name:
                self.assertIn(label.name, set(labelled), "a text that labels nothing")
        paragraphs = [p.name for p in pyatspi.findAllDescendants(window, lambda o: o.getRole() == pyatspi.ROLE_PARAGRAPH)]
        self.assertTrue([name for name in paragraphs if name.startswith(FOOTER_START)], paragraphs)
        self.assertFalse(panel - set(paragraphs), "not there to read: %s" % (panel - set(paragraphs)))
        self.assertEqual(window.description, "Teammitglied 1, Anna, 1 von 32 beantwortet")

        # What a reader says as the list's value: the answer, or that there
        # is none (an editable list's value is its text field).
        for statement, value in ((FIRST_STATEMENT, ANSWERS[1]), (TWO_LINE_STATEMENT, NO_ANSWER)):
            fields = [child for child in labelled[statement] if child.getRole() == pyatspi.ROLE_TEXT]
            self.assertEqual(len(fields), 1, statement)
            field = fields[0]
            text = field.queryText().getText(0, -1)
            self.assertEqual(text or field.name, value, statement)


    # ---- the scores told ---------------------------------------------------------

    def test_chart_window_tells_its_scores(self):
        import pyatspi
        answers = [(slot * 7) % 4 - 1 for slot in range(1, 33)]
        scores = spoken_scores(answers)
        self.start_verrant(answers)
        # A team of one: its averages are hers, said with what they average.
        answered = "%d von 32 beantwortet" % sum(1 for answer in answers if answer >= 0)
        rows = [("member", "space", VERRANT_TITLE + "   Teammitglied: Anna", scores, answered),
                ("team", "Tab space", VERRANT_TITLE + "   Team", scores + ", Durchschnitt von 1 Teammitglied",
                 answered)]
        for row, keys, caption, said, completeness in rows:
            with self.subTest(row):
                events = self.press_and_settle(*keys.split(), window=caption)
                print("\n%s chart: %d events on opening: %s" % (row, len(events), self.events.counts(events)))
                window = self.window_of("verrant", said_as(caption))
                # Said as the window opens: its caption and its description,
                # the scores once and then how complete the answers are.
                self.assertEqual(window.getRoleName(), "dialog")
                self.assertTrue(window.description.startswith(said + ". "), window.description)
                self.assertEqual(window.description.count(POLES[0]), 1, window.description)
                self.assertIn(completeness, window.description)
                activated = [e.name for e in events if e.type == "window:activate"]
                self.assertEqual(activated[-1:], [said_as(caption)], activated)
                # And there to come back to: Tab reaches the chart with them.
                events = self.press_and_settle("Tab")
                focus = self.events.focus_events(events)
                self.assertTrue(focus, "Tab moved the focus nowhere")
                self.assertEqual(focus[-1].description, said)
                self.press_and_settle("alt+c", window=VERRANT_TITLE)

    def test_chart_window_legend_check_boxes_are_told(self):
        import pyatspi
        self.start_verrant([1] * 32)
        self.press_and_settle("Tab", "space", window=VERRANT_TITLE + "   Team")
        # The mnemonic checks the box and gives it the focus, as a click by
        # key does; the legend's boxes follow it in the Tab order.
        rows = [("all members", "alt+a", "Alle Teammitglieder zeigen"),
                ("legend", "Tab", "Teammitglied 1 (Anna)")]
        for row, key, name in rows:
            with self.subTest(row):
                events = self.press_and_settle(key)
                self.assertLastFocusIsTheFocus("verrant", events, name)
                focused = self.focused_object("verrant")
                self.assertEqual(focused.getRoleName(), "check box")
                self.assertTrue(focused.getState().contains(pyatspi.STATE_CHECKED), name)
        with self.subTest("hidden by its key"):
            events = self.press_and_settle("1")
            told = [(e.name, e.detail1) for e in events if e.type == "object:state-changed:checked"]
            self.assertIn(("Teammitglied 1 (Anna)", 0), told, told)
            self.assertFalse(self.focused_object("verrant").getState().contains(pyatspi.STATE_CHECKED))
        self.press_and_settle("alt+c", window=VERRANT_TITLE)

    # ---- true focus ------------------------------------------------------------

    def test_chart_window_closed_focus_is_told(self):
        self.start_verrant([1] * 32)
        self.press_and_settle("space", window=VERRANT_TITLE + "   Teammitglied: Anna")
        events = self.press_and_settle("alt+c", window=VERRANT_TITLE)
        self.assertLastFocusIsTheFocus("verrant", events, "Teammitglied 1")
        self.press_and_settle("Tab", "space", window=VERRANT_TITLE + "   Team")
        events = self.press_and_settle("alt+c", window=VERRANT_TITLE)
        self.assertLastFocusIsTheFocus("verrant", events, "Schließen")

    def test_message_box_answered_focus_is_told(self):
        with self.subTest("team size refused"):
            self.new_survey_main_window()
            desktop.type_text("7")
            self.press_and_settle("Tab", window="Bestätigung")  # "Bitte eine Zahl zwischen 1 und 3 eingeben"
            events = self.press_and_settle("Return", window=MAIN_TITLE)  # OK
            self.assertLastFocusIsTheFocus("quillon", events, "Anzahl der Teammitglieder")
            self.stop_programs()
        with self.subTest("no name given"):
            self.open_name_dialog()
            self.press_and_settle("Return")  # on to "OK"
            self.press_and_settle("Return", window="Ermittlung Quillon Orvane")  # "Bitte geben Sie Ihren Namen an"
            events = self.press_and_settle("Return", window=NAME_DIALOG_TITLE)
            self.assertLastFocusIsTheFocus("quillon", events, NAME_QUESTION)

    def test_questionnaire_closed_focus_is_told(self):
        self.new_survey_at_team_size(1)
        self.open_first_questionnaire()
        events = self.press_and_settle("Escape", window=MAIN_TITLE)  # "Abbrechen"
        self.assertLastFocusIsTheFocus("quillon", events, "Teammitglied 1")

    def new_survey_main_window(self):
        self.start_quillon()
        desktop.wait_for_active_window("Bestätigung")
        desktop.key("Return")  # "Neue Quillon-Ermittlung?" – Ja
        desktop.wait_for_active_window(MAIN_TITLE)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)

    def open_name_dialog(self):
        """From a new survey of one member to its name dialog, by keys; returns
        the events of the last key."""
        self.new_survey_at_team_size(1)
        self.open_first_questionnaire()
        # Back round from statement 1 past "Abbrechen", which comes last, to
        # "Alles beantwortet"; Enter presses it. Every statement is open:
        # taking them over is asked first, and "&Ja" (Alt+J) goes on.
        self.press_and_settle("shift+Tab", "shift+Tab")
        self.press_and_settle("Return", window="Bestätigung")
        return self.press_and_settle("alt+j", window=NAME_DIALOG_TITLE)

    def test_open_statements_question_back_at_the_first(self):
        # "&Nein", the box's default, goes back to the first open statement,
        # and the screen reader is told so.
        self.new_survey_at_team_size(1)
        self.open_first_questionnaire()
        self.press_and_settle("Down")  # statement 1 answered; 2 is the first open one
        self.press_and_settle("shift+Tab", "shift+Tab")
        self.press_and_settle("Return", window="Bestätigung")
        events = self.press_and_settle("Return", window=QUESTIONNAIRE_TITLE)
        self.assertLastFocusIsTheFocus("quillon", events, SECOND_STATEMENT)

    def test_unfinished_member_button_says_so(self):
        # A member handed in with statements open: the button keeps its name,
        # and its description says how the questionnaire was finished.
        answers = [1] * 32
        for slot in (5, 14, 32):
            answers[slot - 1] = -1
        self.continued_survey(answers)
        focused = self.focused_object("quillon")
        self.assertEqual(focused.name, "Teammitglied 1")
        self.assertIn("mit offenen Aussagen abgeschlossen, 29 von 32 beantwortet", focused.description)

    def test_team_size_taken_focus_is_told(self):
        for key in ("Tab", "Return"):
            with self.subTest(key):
                self.new_survey_main_window()
                desktop.type_text("1")
                events = self.press_and_settle(key)
                self.assertLastFocusIsTheFocus("quillon", events, "Teammitglied 1")
                self.stop_programs()

    # ---- Enter on buttons, window roles ------------------------------------------

    def test_enter_presses_a_focused_button(self):
        # Enter on "Alles beantwortet" takes the answers over: the name dialog.
        events = self.open_name_dialog()
        self.assertLastFocusIsTheFocus("quillon", events, NAME_QUESTION)
        # Enter in the field still moves on, to "OK"; Enter there presses it.
        desktop.type_text("Anna")
        events = self.press_and_settle("Return")
        self.assertLastFocusIsTheFocus("quillon", events, "OK")
        events = self.press_and_settle("Return", window=MAIN_TITLE)
        self.assertLastFocusIsTheFocus("quillon", events, "Teammitglied 1")

    def test_main_windows_are_frames_with_their_captions(self):
        import pyatspi
        self.new_survey_main_window()
        quillon = self.window_of("quillon", MAIN_TITLE)
        self.assertEqual(quillon.getRoleName(), "frame")
        field = pyatspi.findDescendant(quillon, lambda o: o.name == "Anzahl der Teammitglieder"
                                       and o.getRole() == pyatspi.ROLE_TEXT)
        self.assertTrue(field.description.startswith(INTRODUCTION_START), field.description)
        self.stop_programs()
        self.start_verrant([1] * 32)
        self.assertEqual(self.window_of("verrant", said_as(VERRANT_TITLE)).getRoleName(), "frame")

    def test_verrant_team_size_is_read_and_buttons_say_whose(self):
        import pyatspi
        self.start_verrant([1] * 32)
        window = self.window_of("verrant", said_as(VERRANT_TITLE))
        # The team size: a named text that is shown and read, never focused.
        field = pyatspi.findDescendant(window, lambda o: o.name == "Anzahl der Teammitglieder"
                                       and o.getRole() == pyatspi.ROLE_TEXT)
        self.assertIsNotNone(field)
        self.assertEqual(field.queryText().getText(0, -1), "1")
        states = field.getState()
        self.assertTrue(states.contains(pyatspi.STATE_SHOWING))
        self.assertFalse(states.contains(pyatspi.STATE_FOCUSABLE))
        # Qt marks every line edit editable; read-only is what says it is not.
        self.assertTrue(states.contains(pyatspi.STATE_READ_ONLY))
        # The member button says whose view it opens.
        button = pyatspi.findDescendant(window, lambda o: o.name == "Teammitglied 1"
                                        and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual(button.description, "Anna, Grafik noch nicht angesehen")
        # Tab goes round the buttons and never stops on the team size.
        for _ in range(7):
            self.press_and_settle("shift+Tab")
            self.assertNotEqual(self.focused_object("verrant").name, "Anzahl der Teammitglieder")

    # ---- refused characters ------------------------------------------------------

    def wait_for_hint(self, mark, what):
        """Waits for the name field's hint after `mark`, then for quiet: on a
        busy machine a typed character can take longer to arrive than a
        quiet moment lasts."""
        self.recorder.wait_for(lambda e: e.type == "object:property-change:accessible-description" and e.description,
                               TIMEOUT_S, what, mark)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)

    def test_changed_and_refused_characters_are_said(self):
        self.open_name_dialog()
        desktop.type_text("A")
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        # A letter the file cannot hold goes in as its plain letter, and the
        # change is said.
        mark = self.recorder.mark()
        desktop.type_text("Ł")
        self.wait_for_hint(mark, "the replaced letter")
        events = self.recorder.since(mark)
        hints = [e for e in events if e.type == "object:property-change:accessible-description" and e.description]
        self.assertTrue(hints, self.events.counts(events))
        self.assertIn("Ł wurde durch L ersetzt", hints[-1].description)
        self.assertNotIn("„", hints[-1].description)
        self.assertEqual(hints[-1].name, NAME_QUESTION)
        field = self.focused_object("quillon")
        self.assertEqual(field.queryText().getText(0, -1), "AL")
        # A character with no plain letter is never inserted, and is said.
        mark = self.recorder.mark()
        desktop.type_text("😀")
        self.wait_for_hint(mark, "the left-out character")
        events = self.recorder.since(mark)
        self.assertEqual([e for e in events if e.type.startswith("object:text-changed")], [])
        hints = [e for e in events if e.type == "object:property-change:accessible-description" and e.description]
        self.assertTrue(hints, self.events.counts(events))
        self.assertIn("😀 wurde weggelassen", hints[-1].description)
        self.assertNotIn("„", hints[-1].description)
        # The hint stays while the user moves about and goes on typing,
        # until the dialog closes.
        self.press_and_settle("Left")
        self.press_and_settle("Home")
        self.press_and_settle("B")
        field = self.focused_object("quillon")
        self.assertIn("Ł wurde durch L ersetzt", field.description)
        self.assertIn("😀 wurde weggelassen", field.description)
        self.assertEqual(field.queryText().getText(0, -1), "BAL")


    # ---- the team size taken by the press action, kept through a restore ----

    def press(self, program, title, name):
        """Presses a button as a screen reader does: its press action."""
        import pyatspi
        button = pyatspi.findDescendant(self.window_of(program, title),
                                        lambda o: o.name == name and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        self.assertIsNotNone(button, name)
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("Press", names)
        action.doAction(names.index("Press"))

    def heard_box(self, events):
        """The text of the confirmation box now active, as a screen reader
        reads it, once the bus told that it came."""
        import pyatspi
        activated = [e.name for e in events if e.type == "window:activate"]
        self.assertIn("Bestätigung", activated, self.events.counts(events))
        box = self.window_of("quillon", "Bestätigung")
        labels = pyatspi.findAllDescendants(box, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name)
        return " ".join(label.name for label in labels)

    def recovery_copy(self, state):
        """The team record a survey's recovery copy holds."""
        copies = glob.glob(os.path.join(state, "quillon", "recovery-*.dat"))
        self.assertEqual(len(copies), 1, copies)
        with open(copies[0], "rb") as copy:
            return copy.read()[:RECORD_SIZE]

    def test_press_action_takes_the_size_kept_through_a_restore(self):
        # Size 1 typed and "Teammitglied 1" pressed through the bus, which
        # moves no focus: the size is taken all the same.
        program = self.new_survey_program()
        desktop.type_text("1")
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        self.press("quillon", MAIN_TITLE, "Teammitglied 1")
        desktop.wait_for_active_window(QUESTIONNAIRE_TITLE)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        self.press_and_settle("Down")  # statement 1: "eher nicht"
        self.press_and_settle("shift+Tab", "shift+Tab")
        self.press_and_settle("Return", window="Bestätigung")  # 31 statements open
        self.press_and_settle("alt+j", window=NAME_DIALOG_TITLE)
        desktop.type_text("Anna")
        self.press_and_settle("Return")
        self.press_and_settle("Return", window=MAIN_TITLE)
        copy = self.recovery_copy(program.state_folder)
        self.assertEqual(copy[0], 1, "the recovery copy's count")
        self.assertEqual(copy[4:9], b"\x04Anna")

        # Killed, started again: the restore question, heard, names the team.
        desktop.stop(program)
        self.programs.remove(program)
        mark = self.recorder.mark()
        self.start_quillon(state=program.state_folder)
        desktop.wait_for_active_window("Bestätigung")
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        heard = self.heard_box(self.recorder.since(mark))
        self.assertIn("wiederherstellen?", heard)
        self.assertIn("neue Ermittlung", heard)
        self.assertIn("Fertig, 1 von 1 Teammitglied, Teammitglied 1, Anna", heard)
        self.press_and_settle("Return", window=MAIN_TITLE)  # "&Ja", the default

        # Saved where the dialog proposes: the copy's bytes, count included.
        desktop.key("alt+e")
        desktop.wait_until(lambda: desktop.active_window_title() not in (None, MAIN_TITLE), TIMEOUT_S,
                           "the save dialog")
        saved_before = set(self.saved_teams())
        desktop.key("Return")
        desktop.wait_until(lambda: set(self.saved_teams()) - saved_before, TIMEOUT_S, "the saved file")
        (saved,) = set(self.saved_teams()) - saved_before
        desktop.wait_until(lambda: os.path.getsize(saved) == len(copy), TIMEOUT_S, "the whole file")
        with open(saved, "rb") as data:
            self.assertEqual(data.read(), copy)

    def saved_teams(self):
        return [path for path in glob.glob(os.path.join(self.desk.work, "**", "*.dat"), recursive=True)
                if "/state-" not in path]

    def new_survey_program(self):
        program = self.start_quillon()
        desktop.wait_for_active_window("Bestätigung")
        desktop.key("Return")  # "Neue Quillon-Ermittlung?" – Ja
        desktop.wait_for_active_window(MAIN_TITLE)
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        return program

    def test_size_hint_is_heard_at_once(self):
        import pyatspi
        self.new_survey_main_window()
        mark = self.recorder.mark()
        desktop.type_text("4")
        self.recorder.wait_quiet(QUIET_S, TIMEOUT_S)
        # Shown as a notification while the focus stays in the field, which
        # a reader says at once; before, there was none to say.
        shown = [e for e in self.recorder.since(mark) if e.type == "object:state-changed:showing" and e.detail1 == 1]
        self.assertTrue(shown, self.recorder.since(mark))
        hints = pyatspi.findAllDescendants(self.window_of("quillon", MAIN_TITLE),
                                           lambda o: o.getRole() == pyatspi.ROLE_NOTIFICATION
                                           and o.getState().contains(pyatspi.STATE_SHOWING))
        self.assertEqual([hint.name for hint in hints],
                         ["Bitte 1 bis 3 eingeben, für größere Teams eine Datei je drei Personen, "
                          "in Verrant zusammengefasst"])
        self.assertEqual(self.focused_object("quillon").name, "Anzahl der Teammitglieder")

    def test_questions_before_answers_are_shown_or_lost_are_heard(self):
        self.continued_survey([1] * 32)  # Anna, done
        # Her answers are asked for first; "&Nein", the default, shows none.
        events = self.press_and_settle("space", window="Bestätigung")
        self.assertIn("Teammitglied 1, Anna, ist fertig. Die Antworten ansehen und ändern?", self.heard_box(events))
        events = self.press_and_settle("Return", window=MAIN_TITLE)
        self.assertLastFocusIsTheFocus("quillon", events, "Teammitglied 1")
        # "&Ja": her questionnaire. A choice changed, Escape asks; "&Nein"
        # goes back to the statement, which the reader is told.
        self.press_and_settle("space", window="Bestätigung")
        self.press_and_settle("alt+j", window=QUESTIONNAIRE_TITLE)
        self.press_and_settle("Down")
        events = self.press_and_settle("Escape", window="Bestätigung")
        self.assertIn("Die Änderungen verwerfen?", self.heard_box(events))
        events = self.press_and_settle("Return", window=QUESTIONNAIRE_TITLE)
        self.assertLastFocusIsTheFocus("quillon", events, FIRST_STATEMENT)
        self.press_and_settle("Escape", window="Bestätigung")
        self.press_and_settle("alt+j", window=MAIN_TITLE)


    # ---- answers typed from paper --------------------------------------------

    def test_digits_say_the_answer_then_the_next_statement(self):
        # Each digit puts its answer into the text a reader reads, then the
        # next statement has the focus, and the reader is told of it; the
        # count goes along. 0 empties the list, said as no answer, and stays.
        self.new_survey_at_team_size(1)
        self.open_first_questionnaire()
        rows = [("2", ANSWERS[1], "2. "), ("3", ANSWERS[2], "3. "), ("1", ANSWERS[0], "4. ")]
        for answered, (digit, answer, next_statement) in enumerate(rows, start=1):
            with self.subTest(digit):
                events = self.press_and_settle(digit)
                inserted = [i for i, e in enumerate(events) if e.type == "object:text-changed:insert"]
                self.assertTrue(inserted, self.events.counts(events))
                self.assertEqual(events[inserted[-1]].text, answer, events)
                focus = [i for i, e in enumerate(events)
                         if e.type == "object:state-changed:focused" and e.detail1 == 1]
                self.assertTrue(focus, "no focus event")
                self.assertGreater(focus[-1], inserted[-1], "the next statement was told before the answer")
                self.assertTrue(events[focus[-1]].name.startswith(next_statement), events[focus[-1]])
                self.assertLastFocusIsTheFocus("quillon", events, events[focus[-1]].name)
                self.assertIn("%d von 32 beantwortet" % answered, self.questionnaire().description)
        with self.subTest("0"):
            self.press_and_settle("shift+Tab")  # back to statement 3, "eher nicht"
            events = self.press_and_settle("0")
            self.assertTrue([e for e in events if e.type == "object:text-changed:delete"], self.events.counts(events))
            self.assertEqual(self.events.focus_events(events), [], "the focus moved")
            focused = self.focused_object("quillon")
            self.assertTrue(focused.name.startswith("3. "), focused.name)
            import pyatspi
            fields = [child for child in focused if child.getRole() == pyatspi.ROLE_TEXT]
            text = fields[0].queryText().getText(0, -1) if fields else focused.queryText().getText(0, -1)
            self.assertEqual(text, "")
            self.assertIn("2 von 32 beantwortet", self.questionnaire().description)


def main():
    global QUILLON, VERRANT
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    QUILLON = os.path.join(sys.argv[1], "quillon")
    VERRANT = os.path.join(sys.argv[2], "verrant")
    with desktop.started_or_skipped() as desk:
        tst_ScreenReader.desk = desk
        program = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2)
        if not program.result.wasSuccessful():
            desk.print_logs()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
