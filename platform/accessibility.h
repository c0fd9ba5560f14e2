// What screen readers hear from our windows.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace platform {

// Keeps a window that is being built quiet towards screen readers until it
// is shown: a window nobody can see has nothing to announce, yet filling
// its controls (texts, entries, answers) would send a message over the
// accessibility bus for each step, hundreds for a large form, and a screen
// reader works through all of them before it speaks again. The reader
// learns the window as it is once it appears. Events of other windows pass
// as ever. Call it first thing in the window's constructor.
void QuietUntilShown(QWidget *window);

// Shows a main window that is a plain widget to screen readers as what it
// is, an application window (a frame, named by its caption), so that their
// command for the window's title finds it; otherwise it would be a mere
// filler. Call it first thing in the window's constructor, before anything
// asks about the window.
void ExposeAsMainWindow(QWidget *window);

// Text as a screen reader should say it. At their default punctuation level
// readers name some marks aloud (Orca: ";" "Semikolon", ":" "Doppelpunkt",
// "–" "Halbgeviertstrich"), which breaks a sentence: between words they
// become a comma's pause, and a dash between numbers ("29–32") "bis".
// Round brackets ("left paren", "Runde Klammer auf") become pauses too:
// "Teammitglied 1 (Anna) ist fertig" is said "Teammitglied 1, Anna, ist
// fertig". Quotation marks are left out, a hyphen standing alone (a
// list's bullet) is a pause, and an absolute path is said as its file and
// folder: "/home/anna/Workshop/TEAM.dat" is "TEAM.dat im Ordner Workshop",
// and a date and time in words: "18.12.2026 05:28" is "18. Dezember 2026
// 5 Uhr 28".
// Everything a reader is told (names, descriptions, notifications, box
// texts) goes through here; what the window shows stays as it is.
QString ForSpeech(const QString &text);

// Shows a label to screen readers as a paragraph of text rather than as a
// loose label. When a dialog opens, a screen reader says the caption and
// then either every loose label of three words or more or, if there is
// none, the dialog's description. Texts that are shown but make a poor
// opening (a footer, numbers the description already gives) are kept out
// of it this way; they are still there to read with the reader's review
// commands, under their text or accessible name.
void ReadAsParagraph(QLabel *label);

// Shows a label to screen readers as a notification: each time it is shown,
// a screen reader says its text at once, wherever the focus is. (A changed
// description is no way to say news: this Qt sends it in a form Orca
// cannot speak.) Show the label anew for each message.
void ReadAsNotification(QLabel *label);

// Says `text` to screen readers as a notification shown in `place`'s line of
// the window: for a few seconds it stands in the place, then the place comes
// back. For news that nothing else on the screen shows (a file written).
void Announce(QLabel *place, const QString &text);

}  // namespace platform
