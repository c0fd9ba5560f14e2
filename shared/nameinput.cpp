#include "nameinput.h"

#include "membername.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace nameinput {

namespace {

// Any script to Latin letters, then Latin letters to their plain forms:
// ICU's maintained rules, the same a reader would apply ("Ł" is "L").
constexpr const char *kToPlainLetters = "Any-Latin; Latin-ASCII";

// Building the transliterator reads ICU's rule tables: once per thread.
icu::Transliterator *PlainLettersTransliterator()
{
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(kToPlainLetters), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transliterator.get();
}

icu::UnicodeString ToIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString FromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Only letters and digits count as a replacement: a transliteration to
// punctuation ("→" to "->") would put something into the name the user
// never meant.
bool AllLettersOrDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The characters of `text` as a reader sees them (grapheme clusters).
QStringList Characters(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (boundaries.toNextBoundary() != -1) {
        const qsizetype end = boundaries.position();
        characters << text.mid(start, end - start);
        start = end;
    }
    return characters;
}

QString Quoted(const QString &text) { return QStringLiteral("„%1“").arg(text); }

// "„a“", "„a“ und „b“", "„a“, „b“ und „c“".
QString GermanList(const QStringList &items)
{
    if (items.size() <= 1)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + items.last();
}

// The end of each sentence: what the file cannot do, for one character or
// for several.
QString CannotStore(qsizetype characters)
{
    return characters == 1 ? QStringLiteral(" – die Datei kann es nicht speichern.")
                           : QStringLiteral(" – die Datei kann diese Zeichen nicht speichern.");
}

// Adds `change` unless the same character was noted already.
bool AddOnce(QList<Change> &notes, const Change &change)
{
    if (notes.contains(change))
        return false;
    notes << change;
    return true;
}

}  // namespace

QString PlainLetters(const QString &character)
{
    icu::Transliterator *transliterator = PlainLettersTransliterator();
    if (!transliterator)
        return {};
    icu::UnicodeString text = ToIcu(character);
    transliterator->transliterate(text);
    const QString letters = FromIcu(text);
    return AllLettersOrDigits(letters) && teamGLOBAL::FitsCodePage(letters) ? letters : QString();
}

QString FoldedName(const QString &name)
{
    // The German spellings first: ICU would make "ä" plain "a", while
    // people write "ae" for it.
    static const QList<std::pair<QString, QString>> kGermanSpellings{
        {QStringLiteral("ß"), QStringLiteral("ss")},
        {QStringLiteral("ä"), QStringLiteral("ae")},
        {QStringLiteral("ö"), QStringLiteral("oe")},
        {QStringLiteral("ü"), QStringLiteral("ue")},
    };
    QString folded = name.normalized(QString::NormalizationForm_C).toCaseFolded();
    for (const auto &[letter, spelling] : kGermanSpellings)
        folded.replace(letter, spelling);
    QString plain;
    for (const QString &character : Characters(folded)) {
        const bool ascii =
            std::all_of(character.cbegin(), character.cend(), [](QChar c) { return c.unicode() < 0x80; });
        const QString letters = ascii ? character : PlainLetters(character);
        plain += letters.isEmpty() ? character : letters.toCaseFolded();
    }
    return plain.simplified();
}

FittedName FitToCodePage(const QString &typed)
{
    FittedName fitted;
    for (const QString &character : Characters(typed.normalized(QString::NormalizationForm_C))) {
        if (teamGLOBAL::FitsCodePage(character)) {
            fitted.text += character;
            continue;
        }
        const QString kept = PlainLetters(character);
        fitted.text += kept;
        fitted.changes << Change{character, kept};
    }
    return fitted;
}

bool ChangeNotes::add(const QList<Change> &changes)
{
    bool added = false;
    for (const Change &change : changes)
        added = AddOnce(change.kept.isEmpty() ? m_leftOut : m_replaced, change) || added;
    return added;
}

bool ChangeNotes::addLimitReached()
{
    const bool added = !m_limitReached;
    m_limitReached = true;
    return added;
}

QString ChangeNotes::text() const
{
    QStringList lines;
    if (!m_replaced.isEmpty())
        lines << ReplacedSentence(m_replaced);
    if (!m_leftOut.isEmpty())
        lines << LeftOutSentence(m_leftOut);
    if (m_limitReached)
        lines << LimitSentence();
    return lines.join(QLatin1Char('\n'));
}

QString ReplacedSentence(const QList<Change> &replaced)
{
    QStringList pairs;
    for (const Change &change : replaced)
        pairs << (pairs.isEmpty() ? QStringLiteral("%1 wurde durch %2 ersetzt") : QStringLiteral("%1 durch %2"))
                     .arg(Quoted(change.typed), Quoted(change.kept));
    return GermanList(pairs) + CannotStore(replaced.size());
}

QString LeftOutSentence(const QList<Change> &leftOut)
{
    QStringList characters;
    for (const Change &change : leftOut)
        characters << Quoted(change.typed);
    const QString verb =
        leftOut.size() == 1 ? QStringLiteral(" wurde weggelassen") : QStringLiteral(" wurden weggelassen");
    return GermanList(characters) + verb + CannotStore(leftOut.size());
}

QString LimitSentence()
{
    return QStringLiteral("Ein Name hat höchstens %1 Zeichen – mehr kann die Datei nicht speichern.")
        .arg(teamGLOBAL::kNameCapacity);
}

}  // namespace nameinput
