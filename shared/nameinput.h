// Member names as the name field takes them: only what the data file can
// hold (cp1252, at most kNameCapacity characters), and the words that tell
// the user what was changed on the way, so that nothing is changed silently.
#pragma once

#include <QList>
#include <QString>

namespace nameinput {

// One character as typed and what the file keeps of it: its plain letters
// ("Ł" becomes "L"), or nothing where it has none (an emoji).
struct Change {
    QString typed;
    QString kept;  // empty: left out

    bool operator==(const Change &) const = default;
};

struct FittedName {
    QString text;           // every character has a place in cp1252
    QList<Change> changes;  // in the order the characters stand
};

// `typed` with each character that cp1252 cannot hold replaced by its plain
// letters, or left out where it has none. Characters cp1252 holds (ä, ß, é)
// stay as they are. A character is what a reader sees as one: an accent
// typed as a combining mark is first joined to its letter, and an emoji with
// its skin tone is one character. The length is not limited here.
FittedName FitToCodePage(const QString &typed);

// The plain letters for one character, from ICU's transliteration to Latin
// and then to ASCII ("Ł" → "L", "ő" → "o", "Ж" → "Z"); empty when it gives
// no letters.
QString PlainLetters(const QString &character);

// A name as people would still call it the same: case folded, "ß" as "ss",
// "ä", "ö", "ü" as "ae", "oe", "ue", every other accent dropped by the same
// transliteration as PlainLetters, blanks trimmed and runs of them one
// blank. "Jürgen Groß", "jürgen  gross" and "Juergen Gross" fold alike.
QString FoldedName(const QString &name);

// What the name dialog says about the name it changed, gathered for as long
// as the dialog is open: every replacement, every character left out, and
// whether the name reached the limit of the file.
class ChangeNotes {
public:
    // True when anything was new to the notes.
    bool add(const QList<Change> &changes);
    bool addLimitReached();
    bool isEmpty() const { return m_replaced.isEmpty() && m_leftOut.isEmpty() && !m_limitReached; }
    // One sentence per kind of change, one per line; empty for none.
    QString text() const;

private:
    QList<Change> m_replaced;
    QList<Change> m_leftOut;
    bool m_limitReached = false;
};

// The sentences of ChangeNotes, for one kind each.
QString ReplacedSentence(const QList<Change> &replaced);
QString LeftOutSentence(const QList<Change> &leftOut);
QString LimitSentence();

}  // namespace nameinput
