// Reports over several team files, read back as a reader gets them: one team
// made of three files (3 + 3 + 2 members) and two surveys compared, their
// text by pdftotext and their charts by pdftoppm, against scores the test
// works out from the files' bytes itself.
#include "combinedreport.h"
#include "comparison.h"
#include "files.h"
#include "groupedbatch.h"
#include "handout.h"
#include "pdfprobe.h"
#include "report.h"
#include "teamfileset.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <random>

#include <unistd.h>

using namespace verranttest;
using testsupport::TeamRecord;

namespace {

// A member as the data file's bytes say, read by offsets: the name's length
// byte and its cp1252 characters at 176·i − 172, answer k at
// 176·i − 128 + 4·(k − 1), each adding to dimension (k − 1) mod 4 unless −1.
struct MemberFromBytes {
    // As decoded from the length byte and its characters; compared later with the name the PDF
    // prints.
    QString name;
    // Indexed in the order Dauer, Nähe, Wechsel, Distanz. Eight of the 32 answers go into each
    // sum, so answers of 0 to 2 give at most 16.
    std::array<int, 4> sums{};
    // Answers that are not negative, out of 32. An answer of 0 counts here although it adds
    // nothing to a sum.
    int answered = 0;
};

// Works out the expected values straight from the bytes, so that the tests do not lean on the
// reading code they check. The offsets are read without a check of the length, so the bytes must
// hold a whole record for each member that the first byte announces.
QList<MemberFromBytes> MembersFromBytes(const QByteArray &bytes)
{
    QList<MemberFromBytes> members;
    // The first byte is the member count and is taken as it stands: a file that says five yields
    // five members here, and a caller that wants fewer cuts the list. The cast keeps a count above
    // 127 from turning negative where char is signed.
    for (int i = 1; i <= int(quint8(bytes[0])); ++i) {
        MemberFromBytes member;
        // For member 1 this is offset 4, for member 2 offset 180.
        const int name = 176 * i - 172;
        // Latin-1 and cp1252 agree outside 0x80 to 0x9F, so umlauts such as the ü of Gül come out
        // right; a name with a character from that range would not match.
        member.name = QString::fromLatin1(bytes.mid(name + 1, quint8(bytes[name])));
        for (int k = 1; k <= 32; ++k) {
            qint32 answer = 0;
            // Copied bytewise because a char buffer promises no alignment for a 32-bit read. For
            // member 1, answer 1 lies at bytes 48 to 51 and answer 32 at bytes 172 to 175. The
            // value is taken in the byte order of the machine.
            std::memcpy(&answer, bytes.constData() + 176 * i - 128 + 4 * (k - 1), sizeof answer);
            if (answer >= 0) {
                // Answers 1, 5, 9 up to 29 go to Dauer, 2, 6, 10 up to 30 to Nähe, and so on.
                member.sums[std::size_t((k - 1) % 4)] += answer;
                ++member.answered;
            }
        }
        members << member;
    }
    return members;
}

// The team chart's average: each dimension's sum over all members, divided
// by their number with the remainder dropped.
std::array<int, 4> Average(const QList<MemberFromBytes> &members)
{
    // Sums first and divides once at the end. Dividing each member's score first would lose a
    // remainder per member.
    std::array<int, 4> average{};
    for (const MemberFromBytes &member : members)
        for (std::size_t d = 0; d < average.size(); ++d)
            average[d] += member.sums[d];
    // Whole-number division: two members with 9 and 6 in Nähe give 15 / 2 = 7. The list must not
    // be empty, since its size is the divisor.
    for (int &score : average)
        score /= int(members.size());
    return average;
}

// A team of `names` with answers drawn at random (open ones among them).
TeamRecord RandomTeam(const QStringList &names, unsigned seed)
{
    // A fixed seed gives the same draws on each run with one standard library. The distribution's
    // algorithm is left to the library, so draws may differ elsewhere, which is why tests read the
    // expected scores back from the written file instead of spelling them out.
    std::mt19937 draw(seed);
    // -1 is an open statement, 0 to 2 are the answers that add points.
    std::uniform_int_distribution<int> answer(-1, 2);
    TeamRecord record;
    record.setCount(int(names.size()));
    // Members count from 1 in the record, while the list of names starts at 0, hence names[m - 1]
    // below.
    for (int m = 1; m <= int(names.size()); ++m) {
        QList<int> answers;
        for (int k = 1; k <= 32; ++k)
            answers << answer(draw);
        record.setAnswers(m, answers).setNameFromText(m, names[m - 1]).setDone(m, 1);
    }
    return record;
}

// A team whose members' sums are given (Dauer, Nähe, Wechsel, Distanz).
TeamRecord TeamWithSums(const QStringList &names, const QList<std::array<int, 4>> &sums)
{
    // `sums` runs parallel to `names` and must be at least as long, as it is indexed by the same
    // member number.
    TeamRecord record;
    record.setCount(int(names.size()));
    for (int m = 1; m <= int(names.size()); ++m)
        record.setAnswers(m, testsupport::AnswersWithSums(sums[m - 1])).setNameFromText(m, names[m - 1]).setDone(m, 1);
    return record;
}

// Gives a file the date that a report prints as "Datei vom". Call it after the file is written,
// because writing sets the modification time anew. False when the file cannot be opened or its
// time not set.
bool SetModified(const QString &path, const QDate &day)
{
    // The file time can only be set on an open file, and ReadWrite opens it without emptying it.
    // Noon local time keeps the date well away from midnight.
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime);
}

// Collects what the report writers say, one object for the written paths and one for the failures.
// Lines pile up over several calls, so a test that looks at a second call's lines has to clear
// them first.
struct Lines {
    QStringList lines;
    verrant::LineSink sink()
    {
        // The sink holds a pointer to this object, which therefore has to outlive it and stay
        // where it is.
        return [this](const QString &line) { lines << line; };
    }
};

// With (?m) the anchors hold at the start and end of each line, not just of the text. The pattern
// goes in unescaped, so callers escape dots in file names, and a bare alternative "a|b" would
// split the anchors between its two halves.
QRegularExpression WholeLine(const QString &pattern)
{
    return QRegularExpression(QStringLiteral("(?m)^\\s*") + pattern + QStringLiteral("\\s*$"));
}

// A macro and not a function, because QVERIFY2 returns from where it stands: so a mismatch ends
// the calling test and is reported at its own line. The enclosing function must return void, and
// the arguments may be evaluated more than once, so they should have no side effects.
#define VERIFY_MATCH(text, expression)                                                                                 \
    QVERIFY2((text).contains(expression), qPrintable((expression).pattern() + QStringLiteral("\n") + (text)))

// The three files of one team of eight: "Anna" in two of them.
struct EightInThreeFiles {
    // Deletes the directory with all its files when the object goes, so the team has to live as
    // long as its files or a PDF beside them are read.
    QTemporaryDir dir;
    // Full paths; files[f] belongs to members[f].
    QStringList files;
    QList<QList<MemberFromBytes>> members;  // per file

    // A constructor cannot end a test by QVERIFY's return, so a failed write just stops the loop
    // and leaves `files` shorter than three, which a test can check by its size.
    EightInThreeFiles()
    {
        // Anna in both a.dat and b.dat shows that a combined team does not merge members by name:
        // 3 + 3 + 2 stay eight.
        const QList<QStringList> names{{"Anna", "Ben", "Carl"}, {"Anna", "Dora", "Emil"}, {"Fritz", "Gül"}};
        const QStringList fileNames{"a.dat", "b.dat", "c.dat"};
        for (qsizetype f = 0; f < names.size(); ++f) {
            // The seeds 17, 18 and 19 give the three files different answers, so that a row
            // printed under the wrong file shows up in its scores.
            const QString path = dir.filePath(fileNames[f]);
            if (!RandomTeam(names[f], unsigned(17 + f)).writeTo(path))
                return;
            files << path;
            // Taken from the file on disk and not from the record in memory, so the expected
            // values are those the report writer gets to read.
            members << MembersFromBytes(testsupport::FileBytes(path));
        }
    }
    // All members in file order, then in order within the file, which is also the order of the
    // combined report's member pages.
    QList<MemberFromBytes> all() const
    {
        QList<MemberFromBytes> every;
        for (const auto &file : members)
            every << file;
        return every;
    }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot with a `_data` twin once for each row that
// the twin adds. The tests share no state: each makes its own temporary directory, writes its team
// files there, calls a writer and reads back what came out.
class tst_groupedreports : public QObject {
    Q_OBJECT
private slots:
    void combinedReportNamesEveryMemberWithItsFile();
    void combinedReportLeavesOutAnUnusableFileAndSaysWhy();
    void combinedReportRefusesMoreThanTwelveMembers();
    void combinedTeamTakesTheMembersEachFileShows();
    void combinedScoresAddOneRowForTheWholeTeam();
    void twelveMembersAreToldApartInColourAndInGrey();
    void comparisonTellsBeforeAfterAndDifference_data();
    void comparisonTellsBeforeAfterAndDifference();
    void comparisonDiamondsSitAtTheirScores();
    void comparisonNeedsTwoUsableFiles();
    void oneFileUnderTwoNamesCountsOnce_data();
    void oneFileUnderTwoNamesCountsOnce();
    void combinedTableBeyondTwelveSpeaksOfTheTable();
    void unusableFilesAreNamedVisibly();
    void comparisonNamesEachSidesAnsweredCount_data();
    void comparisonNamesEachSidesAnsweredCount();
    void comparisonPairsNamesAsPeopleWriteThem_data();
    void comparisonPairsNamesAsPeopleWriteThem();
    void comparisonPairsByHand_data();
    void comparisonPairsByHand();
    void longNamesWrapAtTheNormalSize_data();
    void longNamesWrapAtTheNormalSize();
};

// Checks one report three ways: the rows of the table, the legend and the member pages all have to
// carry the same file, number and name that the bytes give.
void tst_groupedreports::combinedReportNamesEveryMemberWithItsFile()
{
    EightInThreeFiles team;
    // Guards the indexing below, since the fixture stops quietly when a file cannot be written.
    QCOMPARE(team.files.size(), 3);
    const QString pdf = team.dir.filePath("bericht.pdf");
    Lines written, failed;
    // Status 0 means that all files went in; a report that had to leave one out is written too,
    // but with status 1.
    QCOMPARE(verrant::WriteCombinedReportFile(team.files, pdf, written.sink(), failed.sink()), 0);
    QCOMPARE(written.lines, QStringList{pdf});
    QVERIFY2(failed.lines.isEmpty(), qPrintable(failed.lines.join('\n')));
    const QList<MemberFromBytes> all = team.all();
    QCOMPARE(all.size(), 8);
    // Page 1 is the team's, then one page follows per member, so nine in all.
    QCOMPARE(PagesOf(pdf), 1 + 8);

    const QString first = PageText(pdf, 1);
    // Without this a missing pdftotext would show up as a puzzling mismatch in the first table
    // row.
    QVERIFY2(!first.isEmpty(), "pdftotext (poppler-utils) found nothing");
    int answered = 0;
    const QStringList fileNames{"a.dat", "b.dat", "c.dat"};
    for (qsizetype f = 0; f < team.members.size(); ++f)
        for (qsizetype m = 0; m < team.members[f].size(); ++m) {
            // Name and scores go into one arg() call, so that a percent sign in a name would not
            // be taken for a further placeholder.
            const MemberFromBytes &member = team.members[f][m];
            // Added up over all three files for the whole team's line, where it stands against 8 ·
            // 32 = 256 statements.
            answered += member.answered;
            // File, number in it, name, the four scores, answered of 32.
            VERIFY_MATCH(first,
                         WholeLine(QStringLiteral("%1\\s+%2\\s+%3\\s+%4\\s+%5 von 32")
                                       .arg(QRegularExpression::escape(fileNames[f]))
                                       .arg(m + 1)
                                       .arg(member.name, Figures(member.sums))
                                       .arg(member.answered)));
            // The legend names the member with its file, too.
            VERIFY_MATCH(first,
                         QRegularExpression(QStringLiteral("%1 %2 %3").arg(fileNames[f]).arg(m + 1).arg(member.name)));
        }
    VERIFY_MATCH(
        first,
        WholeLine(
            QStringLiteral("Gesamtteam\\s+Durchschnitt\\s+%1\\s+%2 von 256").arg(Figures(Average(all))).arg(answered)));
    // A sentence may wrap on the page; simplified() turns line breaks and runs of blanks into
    // single blanks, so it can be found in one piece.
    const QString flat = first.simplified();
    QVERIFY2(flat.contains("Summe der Punkte aller 8 Teammitglieder, ganzzahlig geteilt durch 8"), qPrintable(flat));
    QVERIFY(flat.contains("Dateien: a.dat, b.dat, c.dat"));

    // A page per member: where it comes from, its name and scores.
    int page = 2;
    // The page number runs on across the files: a.dat has pages 2 to 4, b.dat 5 to 7, and Fritz,
    // the first of c.dat, page 8.
    for (qsizetype f = 0; f < team.members.size(); ++f)
        for (qsizetype m = 0; m < team.members[f].size(); ++m, ++page) {
            const MemberFromBytes &member = team.members[f][m];
            const QString text = PageText(pdf, page);
            QVERIFY2(text.trimmed().startsWith(
                         QStringLiteral("%1, Teammitglied %2: %3").arg(fileNames[f]).arg(m + 1).arg(member.name)),
                     qPrintable(text));
            // The same sums as in the table, now with each dimension named, so a swap of two
            // dimensions on the member's page is caught.
            const auto &s = member.sums;
            VERIFY_MATCH(text,
                         QRegularExpression(QStringLiteral("Dauer %1\\s+·\\s+Nähe %2\\s+·\\s+Wechsel %3\\s+·\\s+"
                                                           "Distanz %4\\s+·\\s+Beantwortet: %5 von 32")
                                                .arg(s[0])
                                                .arg(s[1])
                                                .arg(s[2])
                                                .arg(s[3])
                                                .arg(member.answered)));
            QVERIFY(text.contains(QStringLiteral("Seite %1 von 9").arg(page)));
        }
}

// Passes four names of which two can be used: a good file, one that is too short, another good
// one, and the first again.
void tst_groupedreports::combinedReportLeavesOutAnUnusableFileAndSaysWhy()
{
    EightInThreeFiles team;
    const QString shortFile = team.dir.filePath("kurz.dat");
    // The first byte says one member, but that member's answers would end at byte 176, beyond the
    // 100 bytes written.
    QVERIFY(testsupport::WriteFile(shortFile, QByteArray(100, '\1')));
    const QString pdf = team.dir.filePath("bericht.pdf");
    Lines written, failed;
    // Status 1 comes with a report here, made from what was left; the lists below tell what went
    // in and what did not.
    QCOMPARE(verrant::WriteCombinedReportFile({team.files[0], shortFile, team.files[2], team.files[0]}, pdf,
                                              written.sink(), failed.sink()),
             1);
    QCOMPARE(written.lines, QStringList{pdf});
    // One line for each name left out, in the order in which the names were given.
    QCOMPARE(failed.lines.size(), 2);
    QVERIFY2(failed.lines[0].startsWith("verrant: " + shortFile + ": Datei lässt sich nicht öffnen: ")
                 && failed.lines[0].contains("zu kurz für eine Quillon-Ermittlung"),
             qPrintable(failed.lines[0]));
    // Named twice: its members count once.
    QVERIFY2(failed.lines[1].contains("schon einmal angegeben"), qPrintable(failed.lines[1]));
    // Three members of a.dat and two of c.dat. Their 5 · 32 statements are the 160 in the team's
    // line below.
    const QList<MemberFromBytes> used = team.members[0] + team.members[2];
    // Six pages; counting a.dat a second time would give nine.
    QCOMPARE(PagesOf(pdf), 1 + int(used.size()));
    const QString first = PageText(pdf, 1);
    QVERIFY(!first.contains("kurz.dat"));
    VERIFY_MATCH(
        first,
        WholeLine(QStringLiteral("Gesamtteam\\s+Durchschnitt\\s+%1\\s+\\d+ von 160").arg(Figures(Average(used)))));
}

// Tries both sides of the limit: five files of three make 15 and are refused, four make exactly 12
// and pass.
void tst_groupedreports::combinedReportRefusesMoreThanTwelveMembers()
{
    QTemporaryDir dir;
    QStringList files;
    for (int f = 1; f <= 5; ++f) {
        files << dir.filePath(QStringLiteral("team%1.dat").arg(f));
        QVERIFY(RandomTeam({"A", "B", "C"}, unsigned(f)).writeTo(files.constLast()));
    }
    const QString pdf = dir.filePath("bericht.pdf");
    Lines written, failed;
    // The same status as for a file left out, but here no report comes with it, so the status
    // alone does not tell the two apart.
    QCOMPARE(verrant::WriteCombinedReportFile(files, pdf, written.sink(), failed.sink()), 1);
    QVERIFY(written.lines.isEmpty());
    QCOMPARE(failed.lines.size(), 1);
    QVERIFY2(failed.lines[0].contains("15 Teammitglieder") && failed.lines[0].contains("höchstens 12"),
             qPrintable(failed.lines[0]));
    // A refusal must not leave an empty or half-made PDF behind.
    QVERIFY(!QFile::exists(pdf));
    // Four of them are twelve: taken.
    QCOMPARE(verrant::WriteCombinedReportFile(files.mid(0, 4), pdf, written.sink(), failed.sink()), 0);
    // The team's page and twelve members. The lines collected by the refused call are still in
    // `written` and `failed`, so they are not compared again.
    QCOMPARE(PagesOf(pdf), 13);
}

// A file whose count says five (room for twelve, but no Quillon writes
// more than three) gives its members 1 to 3, as every view of it does.
void tst_groupedreports::combinedTeamTakesTheMembersEachFileShows()
{
    QTemporaryDir dir;
    const QString five = dir.filePath("fuenf.dat");
    QVERIFY(RandomTeam({"A", "B", "C", "D", "E"}, 3).writeTo(five));
    const QString two = dir.filePath("zwei.dat");
    QVERIFY(RandomTeam({"F", "G"}, 4).writeTo(two));
    // MembersFromBytes follows the count byte and returns all five, so D and E are cut off here to
    // match what the report should take.
    QList<MemberFromBytes> shown = MembersFromBytes(testsupport::FileBytes(five)).mid(0, 3);
    shown << MembersFromBytes(testsupport::FileBytes(two));
    const QString pdf = dir.filePath("team.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteCombinedReportFile({five, two}, pdf, written.sink(), failed.sink()), 0);
    // Three members from the first file and two from the second, each with a page after the
    // team's.
    QCOMPARE(PagesOf(pdf), 1 + 5);
    const QString first = PageText(pdf, 1);
    // No table row for a fourth member of this file, whatever its count says.
    QVERIFY(!first.contains(QRegularExpression("fuenf\\.dat\\s+4\\s")));
    // The average over five members, with 5 · 32 = 160 statements; had D and E gone in, the line
    // would say 224.
    VERIFY_MATCH(
        first,
        WholeLine(QStringLiteral("Gesamtteam\\s+Durchschnitt\\s+%1\\s+\\d+ von 160").arg(Figures(Average(shown)))));
}

// Checks the table's shape and its last line, worked out from the bytes; the other rows are only
// counted.
void tst_groupedreports::combinedScoresAddOneRowForTheWholeTeam()
{
    EightInThreeFiles team;
    QString table;
    Lines failed;
    // The text is appended because the sink may be called more than once for one table.
    QCOMPARE(verrant::WriteCombinedScoresTable(
                 team.files, [&table](const QString &text) { table += text; }, failed.sink()),
             0);
    // Splitting leaves an empty piece after the last line end, and SkipEmptyParts drops it so that
    // the count below fits.
    const QStringList lines = table.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Header, 8 members and 3 teams, then the whole team.
    QCOMPARE(lines.size(), 1 + 8 + 3 + 1);
    const QList<MemberFromBytes> all = team.all();
    int answered = 0;
    for (const MemberFromBytes &member : all)
        answered += member.answered;
    QStringList average;
    for (const int score : Average(all))
        average << QString::number(score);
    // The line names the files by their full paths joined with " + ", unlike the PDF, which prints
    // bare file names. The empty field between the two semicolons is the place of a member's name,
    // which a team does not have.
    QCOMPARE(lines.constLast(),
             team.files.join(" + ") + ";Gesamtteam;;" + average.join(';') + ';' + QString::number(answered));
}

// In the chart each of twelve members' colours lies on its own corners, and
// in grey (a copy on a black-and-white printer) every legend sample still
// differs from every other by its line style or marker.
void tst_groupedreports::twelveMembersAreToldApartInColourAndInGrey()
{
    QTemporaryDir dir;
    QStringList files;
    QList<std::array<int, 4>> sums;
    for (int f = 0; f < 4; ++f) {
        QList<std::array<int, 4>> teamSums;
        for (int m = 0; m < 3; ++m) {
            // Over the twelve members Dauer runs from 4 to 15, Nähe from 15 down to 4, Wechsel
            // from 2 to 13 and Distanz from 14 down to 3. No two members share a corner, so none
            // is hidden under another one's line.
            const int i = 3 * f + m;  // 0..11: every member's corners in places of their own
            teamSums.append({4 + i, 15 - i, 2 + i, 14 - i});
        }
        files << dir.filePath(QStringLiteral("team%1.dat").arg(f + 1));
        QVERIFY(TeamWithSums({"A", "B", "C"}, teamSums).writeTo(files.constLast()));
        // Appends the three entries one by one, so sums[m - 1] belongs to the member numbered m
        // over all files.
        sums << teamSums;
    }
    const QString pdf = dir.filePath("zwoelf.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteCombinedReportFile(files, pdf, written.sink(), failed.sink()), 0);
    const QImage page = PagePicture(pdf, 1, dir.path());
    QVERIFY2(!page.isNull(), "pdftoppm (poppler-utils) gave no picture");
    const auto chart = FindChart(page);
    QVERIFY(chart);

    // Room for the renderer's smoothing, which mixes a line's colour with what lies beside it.
    constexpr int kColourSpread = 40;
    // Whether any pixel in a small square around a point has nearly the given colour; one is
    // enough, as a dashed line or a marker need not cover the corner's exact pixel.
    auto colourNear = [&](const QPoint &at, const QColor &colour) {
        // Neighbouring members' corners lie one point apart. With 0.4 of a point to each side the
        // squares do not overlap, so a corner one point off is not taken for the right one.
        const int radius = int(chart->unit * 0.4);
        for (int y = at.y() - radius; y <= at.y() + radius; ++y)
            for (int x = at.x() - radius; x <= at.x() + radius; ++x)
                if (Difference(page.pixelColor(x, y), colour) <= kColourSpread)
                    return true;
        return false;
    };
    for (int m = 1; m <= 12; ++m) {
        const auto &s = sums[m - 1];
        // Numbered from 1 through the whole combined team, not anew in each file.
        const QColor colour = verrant::MemberColour(m);
        const QPointF unit(chart->unit, chart->unit);
        // Up, left, down, right, in the order of the scores; y grows downwards in a picture, so
        // Dauer is subtracted. Member 1 with 4, 15, 2, 14 has its corners 4 points above the
        // centre, 15 to its left, 2 below and 14 to its right.
        const QList<QPoint> corners{
            chart->centre + QPoint(0, -qRound(s[0] * unit.y())), chart->centre + QPoint(-qRound(s[1] * unit.x()), 0),
            chart->centre + QPoint(0, qRound(s[2] * unit.y())), chart->centre + QPoint(qRound(s[3] * unit.x()), 0)};
        for (const QPoint &corner : corners)
            QVERIFY2(colourNear(corner, colour),
                     qPrintable(QStringLiteral("member %1 at %2,%3").arg(m).arg(corner.x()).arg(corner.y())));
    }

    // The legend's samples, each found by its colour, then looked at in grey.
    QList<QList<int>> profiles;
    for (int m = 1; m <= 12; ++m) {
        // No grey page is passed, so the sample is both found and measured on the colour page.
        const auto profile = GreySampleProfile(page, *chart, verrant::MemberColour(m));
        QVERIFY2(profile, qPrintable(QStringLiteral("sample of member %1").arg(m)));
        profiles << *profile;
    }
    // Each pair once, 12 · 11 / 2 = 66 comparisons. Distance from one neighbour alone would not
    // show that two members far apart in the list look different.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            const int difference = ProfileDifference(profiles[a], profiles[b]);
            QVERIFY2(
                difference >= kClearlyDifferentProfiles,
                qPrintable(QStringLiteral("members %1 and %2 differ by %3").arg(a + 1).arg(b + 1).arg(difference)));
        }
}

// Without labels the surveys are named by their files' dates; with "März;Oktober" the part before
// the semicolon names the earlier one.
void tst_groupedreports::comparisonTellsBeforeAfterAndDifference_data()
{
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("earlierLabel");
    QTest::addColumn<QString>("laterLabel");
    QTest::newRow("dated by the files") << ""
                                        << "09.03.2026"
                                        << "12.10.2026";
    QTest::newRow("named by the trainer") << "März;Oktober"
                                          << "März"
                                          << "Oktober";
}

// Ben is Benedikt in the later survey: not matched, each listed as found in
// one survey only; Anna and Carl compared on pages of their own.
void tst_groupedreports::comparisonTellsBeforeAfterAndDifference()
{
    QFETCH(QString, labels);
    QFETCH(QString, earlierLabel);
    QFETCH(QString, laterLabel);
    QTemporaryDir dir;
    const QString earlier = dir.filePath("vorher.dat");
    const QString later = dir.filePath("nachher.dat");
    // The later file lists the people in another order, so pairing by position instead of by name
    // would put Anna beside Carl.
    QVERIFY(RandomTeam({"Anna", "Ben", "Carl"}, 5).writeTo(earlier));
    QVERIFY(RandomTeam({"Carl", "Benedikt", "Anna"}, 6).writeTo(later));
    // Set only now, as writing the file would replace it. Both rows use these dates, since "Datei
    // vom" stands beside a label given by hand too.
    QVERIFY(SetModified(earlier, QDate(2026, 3, 9)));
    QVERIFY(SetModified(later, QDate(2026, 10, 12)));
    const QList<MemberFromBytes> before = MembersFromBytes(testsupport::FileBytes(earlier));
    const QList<MemberFromBytes> after = MembersFromBytes(testsupport::FileBytes(later));

    const QString pdf = dir.filePath("vergleich.pdf");
    Lines written, failed;
    // People found in one survey only are no failure: the status stays 0 and Ben and Benedikt are
    // reported on the page.
    QCOMPARE(verrant::WriteComparisonFile({earlier, later}, pdf, labels, written.sink(), failed.sink()), 0);
    QCOMPARE(written.lines, QStringList{pdf});
    // The team's page, then Anna's and Carl's; an unmatched member gets no page.
    QCOMPARE(PagesOf(pdf), 3);

    // Looks for one table line per dimension with the earlier score, the later one and the change.
    // A mismatch returns from this lambda only; the test is marked as failed but goes on.
    auto checkTable = [&](const QString &text, const std::array<int, 4> &was, const std::array<int, 4> &is) {
        const QStringList dimensions{"Dauer", "Nähe", "Wechsel", "Distanz"};
        for (std::size_t d = 0; d < 4; ++d) {
            const int change = is[d] - was[d];
            // The plus is escaped because the text becomes part of a regular expression. A fall is
            // printed with the minus sign "−", not a hyphen: 7 before and 2 after gives "−5", and
            // no change gives a bare 0.
            const QString sign = change > 0 ? QStringLiteral("\\+%1").arg(change)
                : change < 0                ? QStringLiteral("−%1").arg(-change)
                                            : QStringLiteral("0");
            VERIFY_MATCH(
                text,
                WholeLine(
                    QStringLiteral("%1\\s+%2\\s+%3\\s+%4").arg(dimensions[int(d)]).arg(was[d]).arg(is[d]).arg(sign)));
        }
    };
    const QString first = PageText(pdf, 1);
    // The change is that of the two averages after their remainders were dropped. With two members
    // whose sums come to 15 and then 5, it is 2 − 7 = −5.
    checkTable(first, Average(before), Average(after));
    const QString flat = first.simplified();
    QVERIFY2(flat.contains(QStringLiteral("Früher: %1 (vorher.dat, Datei vom 09.03.2026)").arg(earlierLabel)),
             qPrintable(flat));
    QVERIFY2(flat.contains(QStringLiteral("Später: %1 (nachher.dat, Datei vom 12.10.2026)").arg(laterLabel)),
             qPrintable(flat));
    // The number is the member's place in the survey named, so both say 2 although they are taken
    // for different people.
    QVERIFY2(flat.contains("Nur in der früheren Ermittlung: Ben (Teammitglied 2)"), qPrintable(flat));
    QVERIFY2(flat.contains("Nur in der späteren Ermittlung: Benedikt (Teammitglied 2)"), qPrintable(flat));

    // Anna: member 1 before, member 3 after; Carl: 3 before, 1 after.
    const QList<std::pair<int, int>> pairs{{0, 2}, {2, 0}};
    // Member pages follow the order of the earlier survey: Anna on page 2, Carl on page 3.
    for (int i = 0; i < int(pairs.size()); ++i) {
        // Places counted from 0, first in the earlier list, then in the later one; the page prints
        // them counted from 1.
        const auto [was, is] = pairs[i];
        const QString text = PageText(pdf, 2 + i);
        QVERIFY2(text.trimmed().startsWith("Vergleich: " + before[was].name), qPrintable(text));
        checkTable(text, before[was].sums, after[is].sums);
        QVERIFY2(text.simplified().contains(
                     QStringLiteral("Früher: Teammitglied %1. Später: Teammitglied %2.").arg(was + 1).arg(is + 1)),
                 qPrintable(text));
    }
}

// Measures the drawn corners themselves, where the test before it reads the numbers in the text.
void tst_groupedreports::comparisonDiamondsSitAtTheirScores()
{
    QTemporaryDir dir;
    const QString earlier = dir.filePath("vorher.dat");
    const QString later = dir.filePath("nachher.dat");
    // Chosen so that on each axis the earlier and the later corner lie at least 4 points apart,
    // for both members and for the averages. Swapped diamonds or colours therefore cannot pass.
    QVERIFY(TeamWithSums({"Anna", "Ben"}, {{4, 9, 12, 3}, {6, 6, 9, 4}}).writeTo(earlier));
    QVERIFY(TeamWithSums({"Anna", "Ben"}, {{11, 3, 6, 13}, {13, 2, 4, 12}}).writeTo(later));
    const QList<MemberFromBytes> before = MembersFromBytes(testsupport::FileBytes(earlier));
    const QList<MemberFromBytes> after = MembersFromBytes(testsupport::FileBytes(later));
    const QString pdf = dir.filePath("vergleich.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteComparisonFile({earlier, later}, pdf, QString(), written.sink(), failed.sink()), 0);
    QCOMPARE(PagesOf(pdf), 3);

    // The diamonds are made from empty scores because only their colours are wanted; asking the
    // report's own code keeps the test right when a colour changes.
    const QColor earlierColour = verrant::EarlierDiamond({}).colour;
    const QColor laterColour = verrant::LaterDiamond(verrant::LayOutChart({}, 0), {}).colour;
    // One pair per page. The team's averages are 5, 7, 10, 3 before and 12, 2, 5, 12 after, the
    // latter with 5 / 2 = 2 in Nähe and 25 / 2 = 12 in Distanz.
    const QList<std::pair<std::array<int, 4>, std::array<int, 4>>> pages{{Average(before), Average(after)},
                                                                         {before[0].sums, after[0].sums},
                                                                         {before[1].sums, after[1].sums}};
    for (int p = 0; p < int(pages.size()); ++p) {
        const QImage page = PagePicture(pdf, p + 1, dir.path());
        QVERIFY2(!page.isNull(), "pdftoppm (poppler-utils) gave no picture");
        const auto chart = FindChart(page);
        QVERIFY(chart);
        // A diamond's edges run from one half axis to the next and meet the axes only at its
        // corners, so the farthest pixel of its colour along an axis marks the score.
        CompareCorners(ReachAlongAxes(page, *chart, earlierColour), pages[p].first,
                       QStringLiteral("page %1, earlier (dashed)").arg(p + 1));
        CompareCorners(ReachAlongAxes(page, *chart, laterColour), pages[p].second,
                       QStringLiteral("page %1, later (solid)").arg(p + 1));
    }
}

void tst_groupedreports::comparisonNeedsTwoUsableFiles()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("gut.dat");
    QVERIFY(RandomTeam({"Anna"}, 1).writeTo(good));
    // Only a path; the file is never made.
    const QString missing = dir.filePath("fehlt.dat");
    const QString pdf = dir.filePath("vergleich.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteComparisonFile({missing, good}, pdf, QString(), written.sink(), failed.sink()), 1);
    QVERIFY(written.lines.isEmpty());
    // First the reason for the file itself, then that a comparison needs two files.
    QCOMPARE(failed.lines.size(), 2);
    QVERIFY2(failed.lines[0].startsWith("verrant: " + missing + ": Datei lässt sich nicht öffnen: "),
             qPrintable(failed.lines[0]));
    QVERIFY2(failed.lines[1].contains("zwei lesbare Dateien"), qPrintable(failed.lines[1]));
    QVERIFY(!QFile::exists(pdf));
    // Labels that are not two are refused before anything is read.
    failed.lines.clear();
    // The same file twice would also be refused with status 2, so it is the mention of --label
    // that shows the labels to be looked at first.
    QCOMPARE(verrant::WriteComparisonFile({good, good}, pdf, "nur eins", written.sink(), failed.sink()), 2);
    QVERIFY2(failed.lines.value(0).contains("--label"), qPrintable(failed.lines.join('\n')));
}

// The second name of a file already read, however it leads there (the
// same spelling, another spelling, a symbolic link, a hard link, which no
// path tells apart), is left out with a word, and a comparison of a survey
// with itself is refused before anything is read or written. A copy is
// another file.
void tst_groupedreports::oneFileUnderTwoNamesCountsOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("sameFile");
    // `how` says by which route the second name is made, `sameFile` whether it leads to the file
    // already read.
    QTest::newRow("same name twice") << QStringLiteral("same") << true;
    QTest::newRow("another spelling") << QStringLiteral("spelling") << true;
    QTest::newRow("symbolic link") << QStringLiteral("symlink") << true;
    QTest::newRow("hard link") << QStringLiteral("hardlink") << true;
    QTest::newRow("a copy") << QStringLiteral("copy") << false;
}

// Follows one pair of names through the reading of files, the combined report and the comparison,
// which treat a repeated file differently: the report goes on without it, the comparison refuses.
void tst_groupedreports::oneFileUnderTwoNamesCountsOnce()
{
    QFETCH(QString, how);
    QFETCH(bool, sameFile);
    QTemporaryDir dir;
    const QString first = dir.filePath("team.dat");
    QVERIFY(RandomTeam({"Anna", "Bea", "Carl"}, 7).writeTo(first));
    // Stays as it is for "same". The other branches assign the new name inside the call that makes
    // the link or copy, so `second` always names what the calls below get.
    QString second = first;
    if (how == QStringLiteral("spelling"))
        second = dir.path() + QStringLiteral("/./team.dat");
    else if (how == QStringLiteral("symlink"))
        QVERIFY(QFile::link(first, second = dir.filePath("verknüpft.dat")));
    else if (how == QStringLiteral("hardlink"))
        QCOMPARE(::link(QFile::encodeName(first).constData(),
                        QFile::encodeName(second = dir.filePath("zweiter-name.dat")).constData()),
                 0);
    else if (how == QStringLiteral("copy"))
        QVERIFY(QFile::copy(first, second = dir.filePath("kopie.dat")));

    const verrant::TeamFileSet set = verrant::ReadTeamFiles({first, second});
    // The first name keeps the file and the second goes to the unusable ones with its reason; a
    // copy with equal content counts as a team of its own.
    QCOMPARE(set.usable.size(), sameFile ? 1 : 2);
    QCOMPARE(set.unusable.size(), sameFile ? 1 : 0);
    if (sameFile) {
        QCOMPARE(set.unusable[0].path, second);
        QVERIFY2(set.unusable[0].reason.contains("schon einmal angegeben"), qPrintable(set.unusable[0].reason));
    }
    QCOMPARE(verrant::SameFile(first, second), sameFile);

    // The combined report: one page per member counted, after the team's.
    const QString pdf = dir.filePath("bericht.pdf");
    Lines written, failed;
    // A repeated name gives status 1, yet the report is written from the first one.
    QCOMPARE(verrant::WriteCombinedReportFile({first, second}, pdf, written.sink(), failed.sink()), sameFile ? 1 : 0);
    QCOMPARE(written.lines, QStringList{pdf});
    QCOMPARE(failed.lines.size(), sameFile ? 1 : 0);
    // Four pages when the file counts once, seven when the copy brings its three members as well.
    QCOMPARE(PagesOf(pdf), 1 + (sameFile ? 3 : 6));

    const QString comparison = dir.filePath("vergleich.pdf");
    // The combined report's lines are still in both lists and would be counted with the
    // comparison's.
    written.lines.clear();
    failed.lines.clear();
    // 2 and not 1: nothing is made at all. A copy compares with its original like any two surveys.
    QCOMPARE(verrant::WriteComparisonFile({first, second}, comparison, QString(), written.sink(), failed.sink()),
             sameFile ? 2 : 0);
    if (sameFile) {
        QCOMPARE(failed.lines, QStringList{"verrant: " + verrant::SelfComparison(first, second)});
        QVERIFY2(failed.lines[0].contains("nicht mit sich selbst vergleichen"), qPrintable(failed.lines[0]));
        QVERIFY(!QFile::exists(comparison));
    } else {
        QCOMPARE(failed.lines, QStringList());
        QVERIFY(QFile::exists(comparison));
    }
}

// The table's line for the whole combined team takes twelve members as the
// combined report does; beyond, the refusal speaks of the table, and the
// files' own lines are in it.
void tst_groupedreports::combinedTableBeyondTwelveSpeaksOfTheTable()
{
    QTemporaryDir dir;
    QStringList files;
    for (int f = 1; f <= 5; ++f) {
        files << dir.filePath(QStringLiteral("team%1.dat").arg(f));
        QVERIFY(RandomTeam({"A", "B", "C"}, unsigned(f)).writeTo(files.constLast()));
    }
    QString table;
    Lines failed;
    // Status 1 although the table is written: only the line for the whole team is refused, and
    // each file's own lines still come out.
    QCOMPARE(verrant::WriteCombinedScoresTable(
                 files, [&table](const QString &text) { table += text; }, failed.sink()),
             1);
    QCOMPARE(failed.lines.size(), 1);
    const QString refusal = failed.lines[0];
    QVERIFY2(refusal.contains("15 Teammitglieder") && refusal.contains("höchstens 12") && refusal.contains("Tabelle"),
             qPrintable(refusal));
    // The user asked for a table, so the refusal must not speak of a report or a chart.
    QVERIFY2(!refusal.contains("Bericht") && !refusal.contains("Diagramm"), qPrintable(refusal));
    // 1 + 5 · (3 + 1) = 21 line ends; a line for the whole team would make it 22.
    QCOMPARE(table.count("\r\n"), 1 + 5 * 4);  // the header, then members and team of each file
    // The report's refusal keeps its own reason.
    QVERIFY(verrant::TooManyMembersMessage(15, verrant::CombinedOutput::Report).contains("Diagramm"));
}

// The window's box that lists the files left out shows their names as
// every output does: a right-to-left override cannot turn the box's text.
void tst_groupedreports::unusableFilesAreNamedVisibly()
{
    // U+202E reverses the direction of the text after it, so a file name could show another ending
    // than it has. It has to come out as the replacement character U+FFFD, with the rest of the
    // path unchanged.
    const QString text = verrant::UnusableFilesText({{QStringLiteral("/tmp/Team\u202Etxt.dat"), "Grund."}});
    QVERIFY2(text.contains(QStringLiteral("/tmp/Team\uFFFDtxt.dat\nGrund.")), qPrintable(text));
    QVERIFY(!text.contains(QChar(0x202E)));
}

// Answers for the first `answered` statement slots, the rest left open.
QList<int> FirstAnswered(int answered)
{
    // Each answered slot gets 1 and so counts one point. With 13 answered the sums are 4, 3, 3, 3,
    // since the slots go round the four dimensions.
    QList<int> answers;
    for (int k = 1; k <= 32; ++k)
        answers << (k <= answered ? 1 : -1);
    return answers;
}

// `answered` runs parallel to `names`, each entry from 0 to 32.
TeamRecord TeamAnswering(const QStringList &names, const QList<int> &answered)
{
    TeamRecord record;
    record.setCount(int(names.size()));
    for (int m = 1; m <= int(names.size()); ++m)
        record.setAnswers(m, FirstAnswered(answered[m - 1])).setNameFromText(m, names[m - 1]).setDone(m, 1);
    return record;
}

// Compared with the page's simplified text, so it has to be written here without line breaks and
// with the same quotation marks as in the report.
const QString kOpenWarning = QStringLiteral("Offene Aussagen zählen wie „eher nicht“ und senken die Punkte");

void tst_groupedreports::comparisonNamesEachSidesAnsweredCount_data()
{
    QTest::addColumn<int>("earlierAnswered");  // Jürgen's; Anna answers everything both times
    QTest::addColumn<int>("laterAnswered");
    // The rows leave statements open on the earlier side, the later side, both and neither, so
    // each sentence is checked both where it belongs and beside a complete survey.
    QTest::newRow("January incomplete, May complete") << 13 << 32;
    QTest::newRow("the later one incomplete") << 32 << 20;
    QTest::newRow("both incomplete") << 5 << 31;
    QTest::newRow("both complete: no warning") << 32 << 32;
}

// Each side's count on the member's page and the team's, and the warning
// on every page where a side has open statements, and only there.
void tst_groupedreports::comparisonNamesEachSidesAnsweredCount()
{
    QFETCH(int, earlierAnswered);
    QFETCH(int, laterAnswered);
    QTemporaryDir dir;
    const QString earlier = dir.filePath("januar.dat");
    const QString later = dir.filePath("mai.dat");
    // Jürgen is first here and second in the later file, so his counts have to follow his name and
    // not his place.
    QVERIFY(TeamAnswering({"Jürgen", "Anna"}, {earlierAnswered, 32}).writeTo(earlier));
    QVERIFY(TeamAnswering({"Anna", "Jürgen"}, {32, laterAnswered}).writeTo(later));
    const QString pdf = dir.filePath("vergleich.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteComparisonFile({earlier, later}, pdf, QString(), written.sink(), failed.sink()), 0);
    QCOMPARE(PagesOf(pdf), 3);

    // What one page should say: the statements answered in each survey and how many there were to
    // answer.
    struct Expected {
        int page;
        int before;
        int after;
        int questions;
    };
    // The team's page adds both members: in the first row 13 + 32 = 45 of 64 before and 32 + 32 =
    // 64 of 64 after.
    const QList<Expected> pages{{1, earlierAnswered + 32, laterAnswered + 32, 64},
                                {2, earlierAnswered, laterAnswered, 32},  // Jürgen, first in the earlier survey
                                {3, 32, 32, 32}};                         // Anna
    for (const Expected &expected : pages) {
        const QString text = PageText(pdf, expected.page);
        VERIFY_MATCH(text,
                     WholeLine(QStringLiteral("Beantwortet\\s+%1 von %3\\s+%2 von %3")
                                   .arg(expected.before)
                                   .arg(expected.after)
                                   .arg(expected.questions)));
        // Comparing with == checks both directions: the warning is there when a side has open
        // statements and absent when both are complete.
        const bool open = expected.before < expected.questions || expected.after < expected.questions;
        QVERIFY2(text.simplified().contains(kOpenWarning) == open, qPrintable(text));
        if (expected.before < expected.questions)
            QVERIFY2(text.simplified().contains(QStringLiteral("In der früheren Ermittlung sind nur %1 von %2 Aussagen "
                                                               "beantwortet")
                                                    .arg(expected.before)
                                                    .arg(expected.questions)),
                     qPrintable(text));
        if (expected.after < expected.questions)
            QVERIFY2(text.simplified().contains(QStringLiteral("In der späteren Ermittlung sind nur %1 von %2 Aussagen "
                                                               "beantwortet")
                                                    .arg(expected.after)
                                                    .arg(expected.questions)),
                     qPrintable(text));
    }
    // The team's page names who left statements open.
    const QString team = PageText(pdf, 1).simplified();
    // Taken from the earlier survey's count; the list names the member with the number answered
    // there.
    if (earlierAnswered < 32)
        QVERIFY2(team.contains(QStringLiteral("offen bei: Jürgen (%1 von 32)").arg(earlierAnswered)), qPrintable(team));
}

void tst_groupedreports::comparisonPairsNamesAsPeopleWriteThem_data()
{
    QTest::addColumn<QStringList>("earlierNames");
    QTest::addColumn<QStringList>("laterNames");
    QTest::addColumn<QStringList>("byWriting");  // "früher = später", in the earlier survey's order
    QTest::addColumn<QStringList>("onlyEarlier");

    QTest::newRow("ß and ss") << QStringList{"Jürgen Groß"} << QStringList{"Jürgen Gross"}
                              << QStringList{"Jürgen Groß = Jürgen Gross"} << QStringList{};
    // Ben matches exactly, so just the pair whose spelling differs is listed as made by writing.
    QTest::newRow("small and capital letters")
        << QStringList{"anna", "Ben"} << QStringList{"Ben", "Anna"} << QStringList{"anna = Anna"} << QStringList{};
    QTest::newRow("umlauts written out") << QStringList{"Jürgen Müller"} << QStringList{"Juergen Mueller"}
                                         << QStringList{"Jürgen Müller = Juergen Mueller"} << QStringList{};
    // The double blank is expected as a single one because the page's text is simplified before
    // the comparison.
    QTest::newRow("accents and blanks") << QStringList{"Renée  Dupont"} << QStringList{"renee dupont"}
                                        << QStringList{"Renée Dupont = renee dupont"} << QStringList{};
    // The exact match takes the later Anna first, so nobody is left for the small "anna", who is
    // member 2 of the earlier survey.
    QTest::newRow("the same name first") << QStringList{"Anna", "anna"} << QStringList{"Anna"} << QStringList{}
                                         << QStringList{"anna (Teammitglied 2)"};
    // Both earlier names fold to the later one and neither equals it exactly. As nothing decides
    // between them, both stay unmatched.
    QTest::newRow("two who fold alike: neither") << QStringList{"anna", "ANNA"} << QStringList{"Anna"} << QStringList{}
                                                 << QStringList{"anna (Teammitglied 1)", "ANNA (Teammitglied 2)"};
    QTest::newRow("another person") << QStringList{"Anna"} << QStringList{"Anne"} << QStringList{}
                                    << QStringList{"Anna (Teammitglied 1)"};
}

// Names paired only where folding leaves exactly one member on each side,
// each pair named on the team's page and on its own.
void tst_groupedreports::comparisonPairsNamesAsPeopleWriteThem()
{
    QFETCH(QStringList, earlierNames);
    QFETCH(QStringList, laterNames);
    QFETCH(QStringList, byWriting);
    QFETCH(QStringList, onlyEarlier);
    QTemporaryDir dir;
    const QString earlier = dir.filePath("vorher.dat");
    const QString later = dir.filePath("nachher.dat");
    QVERIFY(RandomTeam(earlierNames, 3).writeTo(earlier));
    QVERIFY(RandomTeam(laterNames, 4).writeTo(later));
    const QString pdf = dir.filePath("vergleich.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteComparisonFile({earlier, later}, pdf, QString(), written.sink(), failed.sink()), 0);

    // Whoever is not listed as found only in the earlier survey has a partner, by the same name or
    // by folding. "anna" and "Ben" give 2, so three pages; the two who fold alike give 0 and the
    // team's page alone.
    const int matched = int(earlierNames.size() - onlyEarlier.size());
    QCOMPARE(PagesOf(pdf), 1 + matched);
    const QString team = PageText(pdf, 1).simplified();
    // The heading has to be missing when no pair was made by writing, so exact matches are not
    // announced as guesses.
    QCOMPARE(team.contains("Nach der Schreibweise zugeordnet"), !byWriting.isEmpty());
    if (!byWriting.isEmpty())
        QVERIFY2(team.contains(byWriting.join("; ")), qPrintable(team));
    if (onlyEarlier.isEmpty())
        QVERIFY2(!team.contains("Nur in der früheren"), qPrintable(team));
    else
        QVERIFY2(team.contains("Nur in der früheren Ermittlung: " + onlyEarlier.join(", ")), qPrintable(team));

    // Each pair on a page of its own, saying how it was made.
    for (const QString &pair : byWriting) {
        const QStringList names = pair.split(" = ");
        bool found = false;
        // The pair's page is searched for, because pairs with the same name have pages of their
        // own in between.
        for (int page = 2; page <= PagesOf(pdf); ++page) {
            const QString text = PageText(pdf, page).simplified();
            found = found
                || text.contains(QStringLiteral("Zugeordnet nach der Schreibweise: früher „%1“, später „%2“.")
                                     .arg(names[0], names[1]));
        }
        QVERIFY2(found, qPrintable(pair));
    }
}

void tst_groupedreports::comparisonPairsByHand_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");  // on the team's page, or in the refusal

    // Status 0 makes the comparison, 1 refuses pairs that do not fit the surveys, and 2 refuses an
    // argument that is no pair at all.
    QTest::newRow("Hans is Johannes") << QStringList{"Hans=Johannes"} << 0 << "Von Hand zugeordnet: Hans = Johannes";
    QTest::newRow("blanks around the names")
        << QStringList{" Hans = Johannes "} << 0 << "Von Hand zugeordnet: Hans = Johannes";
    // The later Anna goes to Hans although the earlier survey has an Anna too: a pair given by
    // hand is made before names are matched.
    QTest::newRow("the pair before the same name")
        << QStringList{"Hans=Anna"} << 0 << "Von Hand zugeordnet: Hans = Anna";
    QTest::newRow("a name that is not there")
        << QStringList{"Hans=Niemand"} << 1 << "„Niemand“ ist kein Teammitglied der späteren Ermittlung";
    QTest::newRow("a member in two pairs")
        << QStringList{"Hans=Johannes", "Hans=Anna"} << 1 << "„Hans“ steht in zwei Paaren";
    QTest::newRow("not a pair") << QStringList{"Hans"} << 2 << "--pair braucht zwei Namen";
}

void tst_groupedreports::comparisonPairsByHand()
{
    QFETCH(QStringList, pairs);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString earlier = dir.filePath("vorher.dat");
    const QString later = dir.filePath("nachher.dat");
    // Hans comes first in the earlier survey, so the page of his pair is page 2 whichever partner
    // he is given.
    QVERIFY(RandomTeam({"Hans", "Anna"}, 7).writeTo(earlier));
    QVERIFY(RandomTeam({"Anna", "Johannes"}, 8).writeTo(later));
    const QString pdf = dir.filePath("vergleich.pdf");
    Lines written, failed;
    QCOMPARE(verrant::WriteComparisonFile({earlier, later}, pdf, QString(), written.sink(), failed.sink(), pairs),
             status);
    // A refused pair stops the whole comparison: no PDF, and one line that says why.
    if (status != 0) {
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(failed.lines.size(), 1);
        QVERIFY2(failed.lines[0].startsWith("verrant: ") && failed.lines[0].contains(said),
                 qPrintable(failed.lines[0]));
        return;
    }
    const QString team = PageText(pdf, 1).simplified();
    QVERIFY2(team.contains(said), qPrintable(team));
    const QString second = PageText(pdf, 2);
    // The partner's name is cut from the expected text: "Von Hand zugeordnet: Hans = Johannes"
    // leaves "Johannes".
    const QString later2 = said.section(" = ", 1);
    // The page is headed by the name from the later survey, while the sentence below it gives
    // both.
    QVERIFY2(second.trimmed().startsWith("Vergleich: " + later2), qPrintable(second));
    QVERIFY2(
        second.simplified().contains(QStringLiteral("Zugeordnet von Hand: früher „Hans“, später „%1“.").arg(later2)),
        qPrintable(second));
}

// A name of the file's whole 40 characters.
const QString kLongName = QStringLiteral("Anna-Lena Schröder-Müller von Hohenstein");

// Where a report prints member names: the page of its table and legend,
// and the page headed by the long name's member.
enum class NamedReport { Team, Combined, Comparison, Handout };
// Lets the enum travel through the test table, whose cells are handed over as QVariant.
Q_DECLARE_METATYPE(NamedReport)

void tst_groupedreports::longNamesWrapAtTheNormalSize_data()
{
    QTest::addColumn<NamedReport>("kind");
    QTest::addColumn<int>("tablePage");    // the table and legend; 0 for none
    QTest::addColumn<int>("headingPage");  // the page headed by the long name
    QTest::addColumn<int>("printed");      // how often the whole name stands on the table's page
    // The whole name stands twice on the first page, once in the table and once in the legend.
    QTest::newRow("team report") << NamedReport::Team << 1 << 2 << 2;
    QTest::newRow("combined report") << NamedReport::Combined << 1 << 2 << 2;
    QTest::newRow("comparison") << NamedReport::Comparison << 0 << 2 << 0;
    QTest::newRow("handout") << NamedReport::Handout << 0 << 1 << 0;
}

// The name wraps where it must and keeps the size of the short name beside
// it ("Bo") in the table and the legend, and of the heading's first word in
// its page's heading; nothing of it is cut.
void tst_groupedreports::longNamesWrapAtTheNormalSize()
{
    QFETCH(NamedReport, kind);
    QFETCH(int, tablePage);
    QFETCH(int, headingPage);
    QFETCH(int, printed);
    QTemporaryDir dir;
    const QString file = dir.filePath("team.dat");
    QVERIFY(RandomTeam({kLongName, "Bo"}, 9).writeTo(file));
    const QString pdf = dir.filePath("bericht.pdf");
    Lines written, failed;
    QString reason;
    teamGLOBAL::TTeamData team{};
    // Only the team report and the handout are made from this record; the other two writers read
    // the file themselves.
    QVERIFY(teamGLOBAL::ReadUsableTeamRecord(file, team, &reason));
    switch (kind) {
    case NamedReport::Team:
        QVERIFY2(verrant::WriteReport(verrant::MakeTeamReport(team, file, QDate(2026, 3, 9)), pdf, &reason),
                 qPrintable(reason));
        break;
    case NamedReport::Combined:
        QCOMPARE(verrant::WriteCombinedReportFile({file}, pdf, written.sink(), failed.sink()), 0);
        break;
    // The braces give `later` a scope of its own, as a later case label may not jump past its
    // initialisation.
    case NamedReport::Comparison: {
        const QString later = dir.filePath("später.dat");
        QVERIFY(RandomTeam({kLongName, "Bo"}, 10).writeTo(later));
        QCOMPARE(verrant::WriteComparisonFile({file, later}, pdf, QString(), written.sink(), failed.sink()), 0);
        break;
    }
    case NamedReport::Handout:
        // The first handout is that of the first member, who bears the long name.
        QVERIFY2(verrant::WriteHandout(verrant::MakeHandouts(team, file, QDate(2026, 3, 9)).constFirst(), pdf, &reason),
                 qPrintable(reason));
        break;
    }
    // remove() changes the string in place, so it works on a copy of the constant.
    const QString nameWithoutBlanks = QString(kLongName).remove(' ');
    // Finds the pieces of the long name wherever a line break put them. "von" is not looked for,
    // and a word with two of the parts, such as Schröder-Müller, is taken once.
    auto nameWords = [](const QList<PageWord> &words) {
        QList<PageWord> found;
        for (const PageWord &word : words)
            for (const QString part : {"Anna", "Schröder", "Müller", "Hohenstein"})
                if (word.text.contains(part)) {
                    found << word;
                    break;
                }
        return found;
    };
    if (tablePage > 0) {
        const QList<PageWord> words = PageWords(pdf, tablePage);
        // In the order drawn, so that a cell's or entry's second line follows
        // its first.
        const QString text = QString::fromUtf8(Poppler("pdftotext",
                                                       {"-raw", "-enc", "UTF-8", "-f", QString::number(tablePage), "-l",
                                                        QString::number(tablePage), pdf, "-"})
                                                   .value_or(QByteArray()))
                                 .remove(QRegularExpression("\\s"));
        // With all white space gone, a name wrapped over two lines reads as one piece. If a letter
        // were cut, the count would fall short.
        QCOMPARE(text.count(nameWithoutBlanks), printed);
        // "Bo" is too short to need wrapping or shrinking, so its height is the measure of the
        // normal size.
        const QList<PageWord> shortName = WordsNamed(words, "Bo");
        QVERIFY(!shortName.isEmpty());
        const QList<PageWord> longName = nameWords(words);
        // Three words for each time the name is printed, so at least six; a wrap at a hyphen may
        // make more.
        QVERIFY(longName.size() >= 3 * printed);  // Anna-Lena, Schröder-Müller, Hohenstein
        // The height of a word's box stands for its type size; 0.3 points leave room for rounding,
        // not for a smaller type.
        for (const PageWord &word : longName)
            QVERIFY2(std::abs(word.box.height() - shortName.constFirst().box.height()) < 0.3,
                     qPrintable(QStringLiteral("%1: %2 pt against %3 pt")
                                    .arg(word.text)
                                    .arg(word.box.height())
                                    .arg(shortName.constFirst().box.height())));
    }
    // The heading: the name at the heading's size, below its first word.
    const QList<PageWord> words = PageWords(pdf, headingPage);
    QVERIFY(!words.isEmpty());
    // The page's first word belongs to the heading and so gives the heading's size.
    const PageWord first = words.constFirst();
    // Sorts out the name where it stands in smaller type elsewhere on the page and keeps the
    // pieces as tall as the heading's first word.
    QList<PageWord> inHeading;
    for (const PageWord &word : nameWords(words))
        if (std::abs(word.box.height() - first.box.height()) < 0.3)
            inHeading << word;
    // Joined without blanks, in the order in which pdftotext lists the words.
    const QString headingText = [&] {
        QString joined;
        for (const PageWord &word : inHeading)
            joined += word.text;
        return joined;
    }();
    // nameWords leaves "von" out, so it is taken from the expected name as well:
    // "Anna-LenaSchröder-MüllerHohenstein".
    QVERIFY2(headingText.contains(QString(nameWithoutBlanks).remove("von")), qPrintable(headingText));
}

// Supplies main(). The moc file below has to be included because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(tst_groupedreports)
#include "tst_groupedreports.moc"
