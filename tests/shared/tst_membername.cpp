// Member names: cp1252 in the file, Unicode on screen.
#include "files.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace teamGLOBAL;
using testsupport::FileBytes;

// Checks how member names pass between the cp1252 bytes of a team file and the Unicode text on
// screen. Most tests come in pairs: a _data function fills a table, and Qt Test runs the function
// of the same name once per row. Tests that need a record work on the global teamData, which
// init() zeroes before each run. Names are followed through a written file and back, and the
// functions that judge or clean a text are called directly.
class tst_membername : public QObject {
    Q_OBJECT
private slots:
    void init();
    void namesAreCodePage1252_data();
    void namesAreCodePage1252();
    void codePageCheck_data();
    void codePageCheck();
    void damagedLengthByteReadsOnlyTheField();
    void firstCharacterOutsideCodePage_data();
    void firstCharacterOutsideCodePage();
    void shownNamesHoldNoControlCharacter_data();
    void shownNamesHoldNoControlCharacter();
    void memberCaption_data();
    void memberCaption();
    void shownTextHoldsNoFormattingCharacter_data();
    void shownTextHoldsNoFormattingCharacter();

private:
    // One folder for the whole run, deleted with the test object. Each row of namesAreCodePage1252
    // writes names.dat anew in it.
    QTemporaryDir m_dir;
};

void tst_membername::init()
{
    // A failure here makes Qt Test skip the test function, so no row goes on without a folder to
    // write to.
    QVERIFY(m_dir.isValid());
    // teamData outlives a row. Without this, a name left by the row before could make the next one
    // pass.
    std::memset(&teamData, 0, sizeof teamData);
}

void tst_membername::namesAreCodePage1252_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");
    // The stored literal is cut after \xc4 because a hex escape takes every hex digit that
    // follows, and the b of "Äbü" would be read as one.
    QTest::newRow("umlauts, sharp s, euro") << QStringLiteral("Jörg Müßig-Äbü €")
                                            << QByteArray("J\xf6rg M\xfc\xdfig-\xc4"
                                                          "b\xfc \x80");
    QTest::newRow("empty") << QString() << QByteArray();
    // One byte per character: 40 times é is 40 bytes in cp1252, where UTF-8 would need 80.
    QTest::newRow("40 characters fill the field") << QString(40, u'é') << QByteArray(40, char(0xe9));
    QTest::newRow("45 characters keep the first 40")
        << QString(40, u'a') + QStringLiteral("bcdef") << QByteArray(40, 'a');
    // Left out, not replaced: Ł, 李 and Ō vanish and the spaces on both sides of 李 stay, which
    // gives 9 bytes with two spaces in a row.
    QTest::newRow("characters outside cp1252 are left out")
        << QStringLiteral("Łukasz 李 Ōta") << QByteArray("ukasz  ta");
}

void tst_membername::namesAreCodePage1252()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    SetMemberName(teamData.member(2), name);
    const QString path = m_dir.filePath(QStringLiteral("names.dat"));
    QVERIFY(WriteTeamFile(path));
    const QByteArray bytes = FileBytes(path);
    // The field begins with its length byte and the characters follow at field + 1. Member 2 is
    // used so that a wrong distance between members shows up as well.
    const qsizetype field = qsizetype(NameOffset(2));
    // Compared as unsigned bytes, since char may be signed. What lies in the field behind the name
    // is not checked.
    QCOMPARE(quint8(bytes[field]), quint8(stored.size()));
    QCOMPARE(bytes.mid(field + 1, stored.size()), stored);

    // Wiped so that the name compared below can only come from the file.
    std::memset(&teamData, 0, sizeof teamData);
    QVERIFY(ReadTeamFile(path));
    QStringDecoder decode("windows-1252");
    // Expected is what the stored bytes decode to, not the name put in: a 45-character name comes
    // back with 40.
    const QString expected = decode(stored);
    QCOMPARE(MemberName(teamData.member(2)), expected);
}

void tst_membername::codePageCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("plain") << QStringLiteral("Anna") << true;
    QTest::newRow("German") << QStringLiteral("Äöüß") << true;
    // These characters lie in 0x80 to 0x9F, where cp1252 differs from Latin-1, so a check against
    // Latin-1 would refuse them.
    QTest::newRow("euro and dashes") << QStringLiteral("€ – „x“") << true;
    // One missing letter is enough: ó is in cp1252, Ł and ź are not.
    QTest::newRow("Polish") << QStringLiteral("Łódź") << false;
    QTest::newRow("Chinese") << QStringLiteral("李") << false;
    QTest::newRow("emoji") << QStringLiteral("🙂") << false;
    // Encoders often put "?" for what they cannot store, so a check that looks for "?" in the
    // result would wrongly refuse this text.
    QTest::newRow("question mark is real") << QStringLiteral("?") << true;
}

void tst_membername::codePageCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    // Asked first, so that a missing code page fails here and not as a wrong answer about some
    // text.
    QVERIFY(CodePageAvailable());
    QCOMPARE(FitsCodePage(text), fits);
}

void tst_membername::damagedLengthByteReadsOnlyTheField()
{
    TTeamMember member{};
    // The largest value a length byte can hold, far beyond the 40 characters of the field. The
    // reader has to cut it to the field's size.
    member.nameLength = 255;
    std::memset(member.nameChars.data(), 'z', member.nameChars.size());
    member.alignment1 = {'!', '!', '!'};  // must not show up
    QCOMPARE(MemberName(member), QString(40, u'z'));
}

void tst_membername::firstCharacterOutsideCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused");
    QTest::newRow("all fit") << QStringLiteral("Jörg €") << QString();
    // ł comes before Ł in the text, so the small letter is the one reported. An empty result means
    // that everything fits.
    QTest::newRow("Polish L") << QStringLiteral("Paweł Łukasz") << QStringLiteral("ł");
    // The emoji must come back whole, as both of its units and without the a behind it.
    QTest::newRow("emoji, two UTF-16 units") << QStringLiteral("Ann🙂a") << QStringLiteral("🙂");
    QTest::newRow("empty") << QString() << QString();
}

void tst_membername::firstCharacterOutsideCodePage()
{
    QFETCH(QString, text);
    QFETCH(QString, refused);
    QCOMPARE(FirstCharacterOutsideCodePage(text), refused);
}

// Every output shows a name through ShownMemberName: each control
// character a file's bytes decode to (C0, DEL, the C1 range cp1252 leaves
// undefined) becomes U+FFFD, everything else stays as stored.
void tst_membername::shownNamesHoldNoControlCharacter_data()
{
    QTest::addColumn<QByteArray>("stored");  // cp1252
    QTest::addColumn<QString>("shown");
    const QChar replaced = QChar::ReplacementCharacter;
    QTest::newRow("plain, umlauts and the euro sign")
        << QByteArray("J\xfcrgen \x80 Wei\xdf") << QStringLiteral("Jürgen € Weiß");
    // Only ESC and BEL are replaced. The printable rest stays readable but no longer forms a
    // terminal command. arg() fills both %1 with the same character.
    QTest::newRow("terminal title sequence")
        << QByteArray("\x1b]0;pwn\x07") << QStringLiteral("%1]0;pwn%1").arg(replaced);
    QTest::newRow("tab, line feed, carriage return")
        << QByteArray("a\tb\nc\rd") << QStringLiteral("a%1b%1c%1d").arg(replaced);
    // The size 5 is needed because a QByteArray made from a plain literal ends at the first NUL
    // and would hold just "x".
    QTest::newRow("NUL and DEL") << QByteArray("x\0y\x7fz", 5) << QStringLiteral("x%1y%1z").arg(replaced);
    QTest::newRow("bytes cp1252 leaves undefined") << QByteArray("\x81\x8d\x8f\x90\x9d") << QString(5, replaced);
    // cp1252 holds one formatting character: the soft hyphen, which hides.
    QTest::newRow("soft hyphen") << QByteArray("Ann\xad"
                                               "a")
                                 << QStringLiteral("Ann%1a").arg(replaced);
}

void tst_membername::shownNamesHoldNoControlCharacter()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    testsupport::TeamRecord record;
    // The bytes are put into the record as they are. SetMemberName takes Unicode text and would
    // encode it first.
    record.setCount(1).setName(1, stored).load();
    QCOMPARE(ShownMemberName(teamData.member(1)), shown);
    QCOMPARE(ShownText(shown), shown);  // showing twice changes nothing
}

// Every output names a member by number the same way.
void tst_membername::memberCaption_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("caption");
    QTest::newRow("first") << 1 << QStringLiteral("Teammitglied 1");
    // The numbers in the captions are written out, so the row also fails if kMaxTeamSize is no
    // longer 3. The next row does the same for kMaxMembers and 12.
    QTest::newRow("last of a team") << kMaxTeamSize << QStringLiteral("Teammitglied 3");
    QTest::newRow("last of the record") << kMaxMembers << QStringLiteral("Teammitglied 12");
}

void tst_membername::memberCaption()
{
    QFETCH(int, member);
    QFETCH(QString, caption);
    QCOMPARE(MemberCaption(member), caption);
}

// File names and labels pass ShownText too, and they come as Unicode: a
// character that turns the text around it back to front (U+202E), hides
// itself or breaks a line becomes U+FFFD, visibly and one for one; letters
// of right-to-left scripts stay what they are.
void tst_membername::shownTextHoldsNoFormattingCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QChar replaced = QChar::ReplacementCharacter;
    QTest::newRow("right-to-left override")
        << QStringLiteral("Bericht\u202Efdp.exe") << QStringLiteral("Bericht%1fdp.exe").arg(replaced);
    QTest::newRow("embeddings and pop") << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd")
                                        << QStringLiteral("%1a%1b%1c%1d").arg(replaced);
    QTest::newRow("isolates") << QStringLiteral("\u2066x\u2067y\u2068z\u2069")
                              << QStringLiteral("%1x%1y%1z%1").arg(replaced);
    // U+061C lies far from the other two marks, so a check of the U+200x range alone would miss
    // it.
    QTest::newRow("direction marks") << QStringLiteral("a\u200Eb\u200Fc\u061Cd")
                                     << QStringLiteral("a%1b%1c%1d").arg(replaced);
    QTest::newRow("zero-width characters")
        << QStringLiteral("\u200Ba\u200Cb\u200Dc\u2060d") << QStringLiteral("%1a%1b%1c%1d").arg(replaced);
    QTest::newRow("byte order mark in front")
        << QStringLiteral("\uFEFFTEAM.dat") << QStringLiteral("%1TEAM.dat").arg(replaced);
    QTest::newRow("soft hyphen") << QStringLiteral("Ann\u00ADa") << QStringLiteral("Ann%1a").arg(replaced);
    // Unicode files these two under separators, neither control nor format characters, so a test
    // for those two categories would let them through.
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a%1b%1c").arg(replaced);
    // One for one counts characters, not units: the pair becomes a single U+FFFD, and four units
    // shrink to three.
    QTest::newRow("language tag, two UTF-16 units")
        << QStringLiteral("a\U000E0001b") << QStringLiteral("a%1b").arg(replaced);
    QTest::newRow("Hebrew and Arabic letters stay")
        << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627")
        << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627");
    // The emoji is a surrogate pair too, so pairs have to be judged by the character they form and
    // not replaced as such.
    QTest::newRow("no-break space and emoji stay")
        << QStringLiteral("a\u00A0b\U0001F642") << QStringLiteral("a\u00A0b\U0001F642");
}

void tst_membername::shownTextHoldsNoFormattingCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownText(text), shown);
    QCOMPARE(ShownText(shown), shown);  // showing twice changes nothing
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_membername)
#include "tst_membername.moc"
