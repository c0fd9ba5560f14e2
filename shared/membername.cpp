#include "membername.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace teamGLOBAL {

namespace {

constexpr const char *kCodePage = "windows-1252";

// One converter each way for the whole program: opening a converter costs
// far more than converting a name with it. cp1252 is one byte per
// character, so no state carries from one use to the next; the converters'
// error counts do, and are therefore never asked. (resetState() would close
// the underlying converter rather than reset it.) thread_local keeps this
// right should a tool ever convert from more than one thread.
QStringDecoder &Decoder()
{
    thread_local QStringDecoder decoder(kCodePage);
    return decoder;
}

QStringEncoder &Encoder()
{
    thread_local QStringEncoder encoder(kCodePage);
    return encoder;
}

// The length in UTF-16 units of the character starting at `i`.
qsizetype CharacterLength(const QString &text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

QString MemberCaption(int member) { return QStringLiteral("Teammitglied %1").arg(member); }

namespace {
bool namesHidden = false;
}  // namespace

void SetNamesHidden(bool hidden) { namesHidden = hidden; }
bool NamesHidden() { return namesHidden; }

void HideNames(TTeamData &team)
{
    for (int m = 1; m <= kMaxMembers; ++m)
        SetMemberName(team.member(m), MemberCaption(m));
}

QString MemberName(const TTeamMember &member)
{
    const int length = std::min<int>(member.nameLength, kNameCapacity);
    return Decoder()(QByteArrayView(member.nameChars.data(), length));
}

bool ActsOnText(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString ShownText(const QString &text)
{
    // By whole characters: some formatting characters (the language tags)
    // take two UTF-16 units, and become one U+FFFD.
    QString shown;
    shown.reserve(text.size());
    for (const uint character : text.toUcs4()) {
        if (ActsOnText(character))
            shown.append(QChar::ReplacementCharacter);
        else
            shown.append(QStringView(QChar::fromUcs4(character)));
    }
    return shown;
}

QString ShownMemberName(const TTeamMember &member) { return ShownText(MemberName(member)); }

QString NameOrNone(const QString &shownName)
{
    return shownName.trimmed().isEmpty() ? QStringLiteral("(ohne Namen)") : shownName;
}

QString CaptionWithName(int member, const QString &shownName)
{
    const QString name = NameOrNone(shownName);
    return MemberCaption(member) + QLatin1Char(' ')
        + (name.startsWith(QLatin1Char('(')) ? name : QStringLiteral("(%1)").arg(name));
}

bool FitsCodePage(const QString &text)
{
    // A character belongs to cp1252 when it survives the trip there and back;
    // the converter substitutes everything else.
    const QByteArray bytes = Encoder()(text);
    return bytes.size() == text.size() && QString(Decoder()(bytes)) == text;
}

QString FirstCharacterOutsideCodePage(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); i += CharacterLength(text, i)) {
        const QString character = text.mid(i, CharacterLength(text, i));
        if (!FitsCodePage(character))
            return character;
    }
    return {};
}

void SetMemberName(TTeamMember &member, const QString &name)
{
    QString kept;
    for (const QChar c : name) {
        if (kept.size() == kNameCapacity)
            break;
        if (FitsCodePage(QString(c)))
            kept.append(c);
    }
    const QByteArray bytes = Encoder()(kept);
    member.nameLength = std::uint8_t(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), member.nameChars.begin());
}

bool CodePageAvailable() { return QStringDecoder(kCodePage).isValid() && QStringEncoder(kCodePage).isValid(); }

QString CodePageProblem()
{
    if (CodePageAvailable())
        return {};
    return QStringLiteral("Qt kann die Zeichenkodierung %1 nicht umwandeln (Qt ohne ICU?).")
        .arg(QLatin1String(kCodePage));
}

}  // namespace teamGLOBAL
