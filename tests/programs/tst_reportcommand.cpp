// "verrant --scores" and "verrant --report" as typed in a terminal without a
// display: the CSV table read back by a CSV reader and compared with the
// chart's scoring, the reports landing where asked, and every failure told.
#include "files.h"
#include "scoring.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "teamtable.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstring>
#include <optional>

#include <unistd.h>

using namespace verranttest;

namespace {

using Run = testsupport::ProgramRun;

// Starts the program with the given folder as the place its relative file names refer to, which is
// why the tests can pass "eins.dat" and expect that same spelling back. The result holds the exit
// status, standard output as raw bytes and standard error as a list of lines, so a test can check
// the byte order mark before it decodes anything.
Run Verrant(const QString &folder, const QStringList &arguments)
{
    return testsupport::RunWithoutDisplay(QStringLiteral(VERRANT_PROGRAM), folder, arguments);
}

// A CSV reader as spreadsheets read: records end at CR LF (or LF) outside
// quotes; a quoted field may hold separators, line breaks and doubled
// quotes. Nothing when a quote is left open or stray text follows a quote.
std::optional<QList<QStringList>> ReadCsv(const QString &text, QChar separator)
{
    // The reader walks the text once with two flags. While quoted is set, separators and line ends
    // are plain content; afterQuote marks the gap between a closing quote and the next separator
    // or line end, where no other text may stand. A field is stored at its separator or line end,
    // a record at its line feed.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool afterQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                // A doubled quote stands for one quote inside the field, so one is added and the
                // second is stepped over. Without the extra step the second quote would be taken
                // for the closing one. For example, "say ""hi""" reads as say "hi".
                field += c;
                ++i;
            } else {
                quoted = false;
                // The field's text stays in field until a separator or line end stores it; the
                // flag is needed because the closed field may be empty and would otherwise look
                // like one not yet begun.
                afterQuote = true;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !afterQuote) {
            // A quote opens a quoted field only at the field's start. One in the middle of an
            // unquoted field, as in a"b, falls through to the last branch and is kept as a plain
            // character.
            quoted = true;
        } else if (c == separator) {
            record << field;
            field.clear();
            afterQuote = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // Only a carriage return directly before a line feed is dropped here; the line feed
            // then ends the record. Inside quotes the first branch has already taken both
            // characters, so a line break in a quoted field keeps its CR LF.
            continue;
        } else if (c == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            afterQuote = false;
        } else if (afterQuote) {
            // Text after a closing quote makes the whole table invalid instead of being joined to
            // the field, so a quote the program forgot to double is noticed.
            return std::nullopt;
        } else {
            field += c;
        }
    }
    // Reaching the end with an open quote, a begun field or stored fields means that the last
    // record was cut off. Empty text passes and gives a list without records.
    if (quoted || !field.isEmpty() || !record.isEmpty())
        return std::nullopt;  // the last record must end with a line end
    return records;
}

// The rows the scoring gives for the team in `path`: members, then the team.
QList<QStringList> ScoredRows(const QString &path, const QString &asGiven, const TableTeam &team)
{
    // An undecodable file yields no rows at all, so the comparison in the calling test fails on
    // missing rows and does not compare against zeros.
    QList<QStringList> rows;
    teamGLOBAL::TTeamData read{};
    if (!teamGLOBAL::DecodeTeamRecord(testsupport::FileBytes(path), read))
        return rows;
    const int count = int(team.members.size());
    int answered = 0;
    // One pass more than there are members: the extra pass builds the team's row. With three
    // members the loop runs from 1 to 4, and pass 4 asks the scoring for member 0, which stands
    // for the whole team.
    for (int member = 1; member <= count + 1; ++member) {
        const bool isTeam = member > count;
        const chart::Scores scores = chart::ScoresOf(read, isTeam ? 0 : member);
        QStringList row{asGiven, isTeam ? QStringLiteral("Gesamtteam") : QString::number(member),
                        isTeam ? QString() : team.members[member - 1].name};
        for (const std::uint16_t score : scores)
            row << QString::number(score);
        // The team's row shows the sum of its members' answered counts. That works only because
        // the row comes last: by then answered has been added up over each member.
        row << QString::number(isTeam ? answered : team.answered(member));
        if (!isTeam)
            answered += team.answered(member);
        rows << row;
    }
    return rows;
}

// The table teams saved in `folder`; their names as given on the command line.
QStringList SaveTable(const QString &folder)
{
    // Only teams that were really saved are named, in table order. A caller that needs them all
    // compares the size of this list with the size of the table.
    QStringList names;
    for (const TableTeam &team : TeamTable())
        if (SaveTableTeam(team, folder + QLatin1Char('/') + team.fileName))
            names << team.fileName;
    return names;
}

// Begins with the colon that follows the file's name, so tests put "verrant: " and the name in
// front and compare the start of a line. The reason the program appends varies with the failure
// and is left out of the comparison.
const QString kUnreadable = QStringLiteral(": Datei lässt sich nicht öffnen");

// The German line for an output of `mode` that this run has already written
// for `dataFile`.
QString AlreadyWritten(const QString &output, const QString &mode, const QString &dataFile)
{
    // Every mode other than --report is worded as a picture, so this helper fits --report and
    // --export; handouts have a wording of their own in their test.
    const QString what =
        mode == QStringLiteral("--report") ? QStringLiteral("Der Bericht") : QStringLiteral("Die Grafik");
    // All three texts go into one arg() call, which fills the places in a single pass. With
    // chained calls, a file name holding something like "%2" would itself be filled in.
    return QStringLiteral("verrant: %1: %2 lässt sich nicht speichern: Diese Datei hat derselbe Aufruf schon für "
                          "„%3“ geschrieben; sie wird nicht ersetzt.")
        .arg(output, what, dataFile);
}

// The text of a PDF (pdftotext, from poppler-utils).
QString PdfText(const QString &pdf)
{
    QProcess text;
    // The final "-" sends the text to standard output, so no text file appears in the folder under
    // test, where some tests count the files.
    text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf, "-"});
    // A tool that cannot be started, takes too long or reports an error gives empty text. A search
    // for expected words then fails, but a check that something is absent would pass, so callers
    // should first look for words that must be there.
    if (!text.waitForFinished(30000) || text.exitCode() != 0)
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The formatting characters (Unicode's Cf: bidi overrides, isolates, marks,
// zero-width characters, the byte order mark) in `text`, as code points.
QStringList FormattingCharacters(const QString &text)
{
    // The found characters are returned instead of a plain yes or no, so a failed comparison with
    // an empty list prints which ones slipped through, for example "U+202e" for a right-to-left
    // override.
    QStringList found;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Format)
            found << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return found;
}

// The one file in `folder` whose name ends with `suffix`.
QString OnlyFileEndingWith(const QString &folder, const QString &suffix)
{
    // Searching by the ending spares the caller from knowing the first part of the name, which
    // matters when the data file's name holds special characters. No match and several matches
    // both give an empty path.
    const QStringList found = QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.constFirst()) : QString();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot once for each
// row of the slot with the same name plus "_data". The tests that run the program each build a
// fresh temporary folder, so they share no files and can be run singly.
class tst_reportcommand : public QObject {
    Q_OBJECT
private slots:
    // Declared first so that a broken reader shows up before the tests that rely on ReadCsv.
    void csvReaderReadsWhatSpreadsheetsWrite_data();
    void csvReaderReadsWhatSpreadsheetsWrite();
    void scoresTableHoldsTheChartsScores();
    void scoresGoOnPastUnreadableFiles_data();
    void scoresGoOnPastUnreadableFiles();
    void reportsLandWhereAsked_data();
    void reportsLandWhereAsked();
    void helpNamesTheGroupedReportsAndTheLimit();
    void combinedScoresEndWithTheWholeTeam();
    void noOutputOfARunReplacesAnother_data();
    void noOutputOfARunReplacesAnother();
    void tableCellsCannotAttackTheReader();
    void fileNamesCannotTurnTheTextAround_data();
    void fileNamesCannotTurnTheTextAround();
    void labelsCannotTurnTheTextAround();
    void hardLinkCountsOnce();
    void reportFolderThatIsADeviceSaysWhy_data();
    void reportFolderThatIsADeviceSaysWhy();
    void answersTableHoldsEachStatementsAnswer();
    void handoutsHoldOneMemberEach();
    void handoutsOfOneNameAreNotReplaced_data();
    void handoutsOfOneNameAreNotReplaced();
    void anonymousOutputsCarryNoName_data();
    void anonymousOutputsCarryNoName();
    void comparisonFromTheCommandLine_data();
    void comparisonFromTheCommandLine();
};

// The reader must be right before it judges the program.
void tst_reportcommand::csvReaderReadsWhatSpreadsheetsWrite_data()
{
    // The column records matters only where valid is true; the invalid rows carry an empty list as
    // a filler.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<QStringList>>("records");
    // The second line, "c;", must give two fields: the separator stores "c" and the line end
    // stores the empty field after it.
    QTest::newRow("plain") << "a;b\r\nc;\r\n" << true << QList<QStringList>{{"a", "b"}, {"c", ""}};
    QTest::newRow("quoted separator, quote and line break")
        << "\"x;y\";\"say \"\"hi\"\"\";\"1\r\n2\"\r\n"
        << true << QList<QStringList>{{"x;y", "say \"hi\"", "1\r\n2"}};
    // The open quote swallows the separator and the line end as content, so the reader reaches the
    // end of the text still inside the field.
    QTest::newRow("quote left open") << "\"abc;d\r\n" << false << QList<QStringList>{};
    QTest::newRow("text after a closing quote") << "\"a\"b;c\r\n" << false << QList<QStringList>{};
    QTest::newRow("no line end at the end") << "a;b" << false << QList<QStringList>{};
}

void tst_reportcommand::csvReaderReadsWhatSpreadsheetsWrite()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<QStringList>, records);
    const auto read = ReadCsv(text, QLatin1Char(';'));
    // Whether there is a result is compared first, because reading the value of an empty optional
    // is undefined.
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, records);
}

// Saves the whole table of teams, has one run print all of them, and compares the parsed output
// with rows worked out by ScoredRows from the same files. The whole list is compared at once, so a
// missing, extra or misplaced row fails as well as a wrong score.
void tst_reportcommand::scoresTableHoldsTheChartsScores()
{
    QTemporaryDir dir;
    const QStringList files = SaveTable(dir.path());
    QCOMPARE(files.size(), TeamTable().size());
    const Run run = Verrant(dir.path(), QStringList{"--scores"} + files);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QStringList());

    // UTF-8 with a byte order mark, so spreadsheets do not take it for
    // their own code page; lines end in CR LF.
    QVERIFY(run.out.startsWith("\xEF\xBB\xBF"));
    // The mark's three bytes are cut off before decoding, so the first header cell is compared as
    // plain "Datei".
    const QString text = QString::fromUtf8(run.out.mid(3));
    // Equal counts mean that each line feed has a carriage return in front of it; a single bare
    // line feed would make the right side larger.
    QCOMPARE(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
    const auto records = ReadCsv(text, QLatin1Char(';'));
    QVERIFY2(records, qPrintable(text));

    QList<QStringList> expected{
        {"Datei", "Teammitglied", "Name", "Dauer", "Nähe", "Wechsel", "Distanz", "Beantwortet"}};
    // The same index picks the file and its team. This holds only because the size check above has
    // shown that no team was left out of the list; a gap would shift all later pairs.
    for (qsizetype i = 0; i < files.size(); ++i)
        expected += ScoredRows(dir.filePath(files[i]), files[i], TeamTable()[i]);
    QCOMPARE(*records, expected);
    // The names that need it are quoted, the others are not.
    QVERIFY(text.contains(QStringLiteral(";\"Zoë; Müller\";")));
    // The name holds two quotes, so the field is wrapped in quotes and each inner one is doubled.
    // This is checked on the raw text because ReadCsv would give the same name for other ways of
    // writing it.
    QVERIFY(text.contains(QStringLiteral(";\"Anna \"\"Anni\"\" Lena\";")));
    // Letters outside ASCII are no reason to quote; this name holds neither separator, quote nor
    // line break and stands bare between its separators.
    QVERIFY(text.contains(QStringLiteral(";Jürgen Weiß;")));
}

// The files eins.dat and zwei.dat come from the table, kaputt.dat is written by the test and
// fehlt.dat does not exist. The readable ones stand between the others, so a run that stopped at
// the first failure would lose rows.
void tst_reportcommand::scoresGoOnPastUnreadableFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("readable");
    QTest::addColumn<QStringList>("errors");  // each line starts so
    QTest::newRow("damaged, missing and good")
        << QStringList{"kaputt.dat", "eins.dat", "fehlt.dat", "zwei.dat"} << QStringList{"eins.dat", "zwei.dat"}
        << QStringList{"verrant: kaputt.dat" + kUnreadable, "verrant: fehlt.dat" + kUnreadable};
    // The path leads through eins.dat as if it were a folder, so opening it fails although
    // eins.dat itself is fine. The table must then be the header alone, which is still valid CSV.
    QTest::newRow("only unreadable ones: the header alone")
        << QStringList{"eins.dat/x.dat"} << QStringList{} << QStringList{"verrant: eins.dat/x.dat" + kUnreadable};
}

// One unreadable file turns the exit status to 1 but must not cost the rows of the others. The
// error lines are compared in the order of the arguments, and their number must match exactly.
void tst_reportcommand::scoresGoOnPastUnreadableFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, readable);
    QFETCH(QStringList, errors);
    QTemporaryDir dir;
    SaveTable(dir.path());
    // A hundred bytes are too few for a team: by the offsets in AnswerInBytes, the first member's
    // answers alone run from byte 48 to byte 175.
    QVERIFY(testsupport::WriteFile(dir.filePath("kaputt.dat"), QByteArray(100, '\x02')));

    const Run run = Verrant(dir.path(), QStringList{"--scores"} + files);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err.size(), errors.size());
    for (qsizetype i = 0; i < errors.size(); ++i)  // the reason follows
        QVERIFY2(run.err[i].startsWith(errors[i]), qPrintable(run.err[i]));
    const auto records = ReadCsv(QString::fromUtf8(run.out.mid(3)), QLatin1Char(';'));
    QVERIFY(records);
    // A file has one row for each member and one for the team, so repeated names in a row are
    // folded into one. The loop starts at 1 to pass over the header. What remains is the order in
    // which files appear in the table.
    QStringList filesInTable;
    for (qsizetype i = 1; i < records->size(); ++i)
        if (filesInTable.isEmpty() || filesInTable.constLast() != records->at(i).constFirst())
            filesInTable << records->at(i).constFirst();
    QCOMPARE(filesInTable, readable);
}

// Each row is a command line with all that it must lead to. The column written is used twice: as
// the exact lines of standard output, in order, and as the list of PDFs to open. The column
// holding runs parallel to it and needs one entry for each written file.
void tst_reportcommand::reportsLandWhereAsked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("holding");  // a member's name in each written report
    QTest::addColumn<QStringList>("errors");   // each line starts so
    const QString unwritable = QStringLiteral(": Der Bericht lässt sich nicht speichern: ");
    const QString eins = QStringLiteral("Jürgen Weiß");      // eins.dat
    const QString a = QStringLiteral("Anna \"Anni\" Lena");  // a/TEAM.dat
    const QString b = QStringLiteral("Zoë; Müller");         // b/TEAM.dat
    // Without -o a report goes beside its data file, and the ending .dat gives way to
    // "-Bericht.pdf". The paths stay relative, as they were typed.
    QTest::newRow("beside each file") << QStringList{"--report", "eins.dat", "a/TEAM.dat"} << 0
                                      << QStringList{"eins-Bericht.pdf", "a/TEAM-Bericht.pdf"} << QStringList{eins, a}
                                      << QStringList{};
    QTest::newRow("into a new folder") << QStringList{"--report", "eins.dat", "-o", "berichte/neu"} << 0
                                       << QStringList{"berichte/neu/eins-Bericht.pdf"} << QStringList{eins}
                                       << QStringList{};
    // The folder's name is put in front only where two files would otherwise get the same report
    // name: a/TEAM.dat and b/TEAM.dat become a-TEAM and b-TEAM, while eins.dat keeps its short
    // name.
    QTest::newRow("same names from two folders keep apart")
        << QStringList{"--report", "a/TEAM.dat", "b/TEAM.dat", "eins.dat", "-o", "out"} << 0
        << QStringList{"out/a-TEAM-Bericht.pdf", "out/b-TEAM-Bericht.pdf", "out/eins-Bericht.pdf"}
        << QStringList{a, b, eins} << QStringList{};
    QTest::newRow("damaged and missing files told, the others done")
        << QStringList{"--report", "kaputt.dat", "eins.dat", "fehlt.dat"} << 1 << QStringList{"eins-Bericht.pdf"}
        << QStringList{eins} << QStringList{"verrant: kaputt.dat" + kUnreadable, "verrant: fehlt.dat" + kUnreadable};
    // The test has made a folder called zwei-Bericht.pdf, so the first report cannot be saved. The
    // second must still be written, and the status is 1.
    QTest::newRow("report's place taken by a folder")
        << QStringList{"--report", "zwei.dat", "eins.dat"} << 1 << QStringList{"eins-Bericht.pdf"} << QStringList{eins}
        << QStringList{"verrant: zwei-Bericht.pdf" + unwritable};
    // The output folder would have to lie inside a regular file. It fails once for the whole run,
    // so one line is expected and no report.
    QTest::newRow("folder under a regular file")
        << QStringList{"--report", "eins.dat", "-o", "eins.dat/out"} << 1 << QStringList{} << QStringList{}
        << QStringList{"verrant: eins.dat/out: Der Ordner lässt sich nicht anlegen"};

    // Several files as one team, and two surveys compared: one report each.
    const QString help = QStringLiteral("Hilfe: verrant --help");
    // With --combine, -o names the report itself here and its missing folder is made on the way.
    // The holding text is a heading that gives the number of files, so it shows that all three
    // were taken in.
    QTest::newRow("one team of three files, into a new folder")
        << QStringList{"--report", "--combine", "eins.dat", "a/TEAM.dat", "b/TEAM.dat", "-o", "berichte/team.pdf"} << 0
        << QStringList{"berichte/team.pdf"} << QStringList{"ein Team aus 3 Dateien"} << QStringList{};
    // Without -o the combined report is named after the first file given and lies beside it,
    // although it holds the members of both.
    QTest::newRow("one team, beside the first file")
        << QStringList{"--report", "--combine", "a/TEAM.dat", "eins.dat"} << 0
        << QStringList{"a/TEAM-kombiniert-Bericht.pdf"} << QStringList{eins} << QStringList{};
    // Unlike a comparison, a combined report is still made from the files that can be read; the
    // status of 1 tells that one was left out.
    QTest::newRow("one team past a damaged file")
        << QStringList{"--report", "--combine", "kaputt.dat", "eins.dat", "-o", "team.pdf"} << 1
        << QStringList{"team.pdf"} << QStringList{eins} << QStringList{"verrant: kaputt.dat" + kUnreadable};
    QTest::newRow("two surveys compared, named by the trainer")
        << QStringList{"--report", "--compare", "a/TEAM.dat", "b/TEAM.dat", "--label", "März;Oktober", "-o", "v.pdf"}
        << 0 << QStringList{"v.pdf"} << QStringList{"Früher: März"} << QStringList{};
    // A comparison takes its place and name from the second file, the later survey: eins.dat with
    // a/TEAM.dat gives a/TEAM-Vergleich.pdf.
    QTest::newRow("comparison beside the later file")
        << QStringList{"--report", "--compare", "eins.dat", "a/TEAM.dat"} << 0 << QStringList{"a/TEAM-Vergleich.pdf"}
        << QStringList{"Vergleich zweier Ermittlungen"} << QStringList{};
    // One survey cannot be compared alone, so two lines are expected: the unreadable file, then
    // the reason why there is no report. The status is 1 because the command line itself was
    // right.
    QTest::newRow("comparison with one readable file")
        << QStringList{"--report", "--compare", "kaputt.dat", "eins.dat"} << 1 << QStringList{} << QStringList{}
        << QStringList{"verrant: kaputt.dat" + kUnreadable,
                       "verrant: Für einen Vergleich braucht es zwei lesbare Dateien"};
    // From here on come mostly mistakes in the command line. They end with status 2, write nothing
    // and, apart from the labels that are not two, are followed by the line pointing to the help.
    QTest::newRow("comparison of one file")
        << QStringList{"--report", "--compare", "eins.dat"} << 2 << QStringList{} << QStringList{}
        << QStringList{"verrant: --compare braucht genau zwei DATEIen", help};
    QTest::newRow("comparison of three files")
        << QStringList{"--report", "--compare", "eins.dat", "a/TEAM.dat", "b/TEAM.dat"} << 2 << QStringList{}
        << QStringList{} << QStringList{"verrant: --compare braucht genau zwei DATEIen", help};
    QTest::newRow("one team of pictures")
        << QStringList{"--export", "--combine", "eins.dat"} << 2 << QStringList{} << QStringList{}
        << QStringList{"verrant: --combine gilt nur mit --report oder --scores", help};
    QTest::newRow("labels without a comparison")
        << QStringList{"--report", "eins.dat", "--label", "März;Oktober"} << 2 << QStringList{} << QStringList{}
        << QStringList{"verrant: --label gilt nur mit --compare", help};
    QTest::newRow("labels that are not two")
        << QStringList{"--report", "--compare", "eins.dat", "a/TEAM.dat", "--label", "März"} << 2 << QStringList{}
        << QStringList{} << QStringList{"verrant: --label braucht zwei Namen"};
}

// The members of two files as one team: the usual rows, then one row with
// the average over all three members and all answers given.
void tst_reportcommand::combinedScoresEndWithTheWholeTeam()
{
    QTemporaryDir dir;
    const TableTeam &one = TeamTable()[0];
    const TableTeam &two = TeamTable()[1];
    QVERIFY(SaveTableTeam(one, dir.filePath("eins.dat")));
    QVERIFY(SaveTableTeam(two, dir.filePath("zwei.dat")));
    const Run run = Verrant(dir.path(), {"--scores", "--combine", "eins.dat", "zwei.dat"});
    QCOMPARE(run.status, 0);
    const auto records = ReadCsv(QString::fromUtf8(run.out).mid(1), QLatin1Char(';'));
    QVERIFY(records);
    // With one member in the first team and two in the second this is 1 + 2 + 3 + 1 = 7 rows.
    QCOMPARE(records->size(), 1 + (1 + 1) + (2 + 1) + 1);  // header, each file with its team, the whole team
    std::array<int, 4> sums{};
    int answered = 0;
    for (const TableTeam *team : {&one, &two})
        for (int m = 1; m <= int(team->members.size()); ++m) {
            // The four sums are added up from the table's own figures and not through the scoring,
            // so the averages are checked independently of ScoresOf.
            for (std::size_t d = 0; d < sums.size(); ++d)
                sums[d] += team->members[m - 1].sums[d];
            answered += team->answered(m);
        }
    QStringList expected{"eins.dat + zwei.dat", "Gesamtteam", ""};
    // The three members of both files are averaged as one team, not as the mean of two team
    // values. Integer division drops the remainder: a sum of 20 gives 6. The number 3 must follow
    // if the first two table teams change size.
    for (const int sum : sums)
        expected << QString::number(sum / 3);
    // Unlike the scores, the answered count is a total over all members and is not divided.
    expected << QString::number(answered);
    QCOMPARE(records->constLast(), expected);
}

// The help names the new forms and the largest team a combined report takes.
void tst_reportcommand::helpNamesTheGroupedReportsAndTheLimit()
{
    QTemporaryDir dir;
    const Run run = Verrant(dir.path(), {"--help"});
    QCOMPARE(run.status, 0);
    // simplified() turns line breaks and runs of blanks into single blanks, so a phrase is found
    // even where the help wraps or indents it.
    const QString help = QString::fromUtf8(run.out).simplified();
    for (const char *part : {"--report --combine DATEI...", "--report --compare FRÜHER.dat SPÄTER.dat",
                             "--label <FRÜHER;SPÄTER>", "Team (höchstens 12)", "Mehr Teammitglieder werden abgelehnt"})
        QVERIFY2(help.contains(QString::fromUtf8(part)), part);
}

// Builds the same set of files for each row: the table's teams, two files called TEAM.dat in
// different folders, a damaged file and a folder standing where one report should go. A row uses
// only some of them, and changing one affects the names and texts that other rows expect.
void tst_reportcommand::reportsLandWhereAsked()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, written);
    QFETCH(QStringList, holding);
    QFETCH(QStringList, errors);
    QTemporaryDir dir;
    SaveTable(dir.path());
    QVERIFY(QDir(dir.path()).mkpath("a"));
    QVERIFY(QDir(dir.path()).mkpath("b"));
    QVERIFY(SaveTableTeam(TeamTable()[1], dir.filePath("a/TEAM.dat")));
    QVERIFY(SaveTableTeam(TeamTable()[2], dir.filePath("b/TEAM.dat")));
    QVERIFY(testsupport::WriteFile(dir.filePath("kaputt.dat"), QByteArray(100, '\x02')));
    QVERIFY(QDir(dir.path()).mkdir("zwei-Bericht.pdf"));

    const Run run = Verrant(dir.path(), arguments);
    QCOMPARE(run.status, status);
    // Standard output must name the written reports and nothing else, one a line, so that a script
    // can use the list; failures belong on standard error.
    QCOMPARE(QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), written);
    QCOMPARE(run.err.size(), errors.size());
    for (qsizetype i = 0; i < errors.size(); ++i)
        QVERIFY2(run.err[i].startsWith(errors[i]), qPrintable(run.err[i]));
    // Each report is the one of its own team.
    for (qsizetype i = 0; i < written.size(); ++i) {
        // Opening each PDF shows that it holds the right team. Names alone would not reveal two
        // reports of the same name that had been swapped between folders.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", dir.filePath(written[i]), "-"});
        QVERIFY2(text.waitForFinished(30000) && text.exitCode() == 0, "pdftotext (poppler-utils) failed");
        QVERIFY2(QString::fromUtf8(text.readAllStandardOutput()).contains(holding[i]), qPrintable(written[i]));
    }
    // Checked after each row: the folder in the report's way must still be a folder and not have
    // been replaced by a file.
    QVERIFY(QFileInfo(dir.filePath("zwei-Bericht.pdf")).isDir());
}

using Refusal = std::pair<QString, QString>;  // the output, the data file it was written for

void tst_reportcommand::noOutputOfARunReplacesAnother_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("written");  // standard output, in order
    QTest::addColumn<QStringList>("holding");  // reports: a member's name of the team written first
    QTest::addColumn<QList<Refusal>>("refused");
    QTest::addColumn<QStringList>("absent");                    // names that must not exist afterwards
    const QString eins = QStringLiteral("Jürgen Weiß");         // a/x, c/TEAM.bak, c-TEAM.dat
    const QString zwei = QStringLiteral("Anna \"Anni\" Lena");  // b/x, d
    const QString drei = QStringLiteral("Zoë; Müller");         // c/TEAM.dat
    // Both folders a/x and b/x are called x, so the second x-TEAM is refused. c/TEAM.dat takes
    // c-TEAM; then c/TEAM.bak, which has the same stem and folder, and c-TEAM.dat, whose own stem
    // is already c-TEAM, both run into it. Each refusal names the file that came first, so
    // c/TEAM.dat appears twice.
    QTest::newRow("the same names from many folders into one")
        << QStringList{"--report",   "a/x/TEAM.dat", "b/x/TEAM.dat", "c/TEAM.dat", "c/TEAM.bak",
                       "d/TEAM.dat", "c-TEAM.dat",   "-o",           "out"}
        << QStringList{"out/x-TEAM-Bericht.pdf", "out/c-TEAM-Bericht.pdf", "out/d-TEAM-Bericht.pdf"}
        << QStringList{eins, drei, zwei}
        << QList<Refusal>{{"out/x-TEAM-Bericht.pdf", "a/x/TEAM.dat"},
                          {"out/c-TEAM-Bericht.pdf", "c/TEAM.dat"},
                          {"out/c-TEAM-Bericht.pdf", "c/TEAM.dat"}}
        << QStringList{};
    // Only the stem goes into the report's name, so TEAM.dat and TEAM.bak lead to the same file.
    // The first one given wins.
    QTest::newRow("two files with one stem, beside them")
        << QStringList{"--report", "c/TEAM.dat", "c/TEAM.bak"} << QStringList{"c/TEAM-Bericht.pdf"} << QStringList{drei}
        << QList<Refusal>{{"c/TEAM-Bericht.pdf", "c/TEAM.dat"}} << QStringList{};
    QTest::newRow("one file given twice")
        << QStringList{"--report", "c/TEAM.dat", "c/TEAM.dat"} << QStringList{"c/TEAM-Bericht.pdf"} << QStringList{drei}
        << QList<Refusal>{{"c/TEAM-Bericht.pdf", "c/TEAM.dat"}} << QStringList{};
    // The two outputs are spelled differently but are the same place, so comparing the texts of
    // the paths would not be enough. The refusal shows the later output as it was typed and the
    // earlier data file as that one was typed.
    QTest::newRow("one folder under two names")
        << QStringList{"--report", "c/TEAM.dat", "./c/../c/TEAM.bak"} << QStringList{"c/TEAM-Bericht.pdf"}
        << QStringList{drei} << QList<Refusal>{{"./c/../c/TEAM-Bericht.pdf", "c/TEAM.dat"}} << QStringList{};
    // Here the second path reaches folder c through a symbolic link, so even a tidied path would
    // still look different.
    QTest::newRow("one folder through a link")
        << QStringList{"--report", "c/TEAM.dat", "link/TEAM.bak"} << QStringList{"c/TEAM-Bericht.pdf"}
        << QStringList{drei} << QList<Refusal>{{"link/TEAM-Bericht.pdf", "c/TEAM.dat"}} << QStringList{};
    QTest::newRow("different names all written")
        << QStringList{"--report", "c/TEAM.dat", "d/TEAM.dat", "c-TEAM.dat"}
        << QStringList{"c/TEAM-Bericht.pdf", "d/TEAM-Bericht.pdf", "c-TEAM-Bericht.pdf"}
        << QStringList{drei, zwei, eins} << QList<Refusal>{} << QStringList{};
    // The unreadable files are reported, but the folder for the output must not be left behind
    // empty. Checking "neu" covers "neu/tief" as well.
    QTest::newRow("no folder made when no file can be read")
        << QStringList{"--report", "fehlt.dat", "kaputt.dat", "-o", "neu/tief"} << QStringList{} << QStringList{}
        << QList<Refusal>{} << QStringList{"neu"};
    // There is one picture for each member and one for the team. c/TEAM.dat has three members and
    // gives four files; c/TEAM.bak has one member, so its two pictures meet TEAM1.jpg and
    // TEAM-gesamt.jpg and both are refused.
    QTest::newRow("pictures of two files with one stem")
        << QStringList{"--export", "c/TEAM.dat", "c-TEAM.dat", "c/TEAM.bak"}
        << QStringList{"c/TEAM1.jpg",       "c/TEAM2.jpg", "c/TEAM3.jpg",
                       "c/TEAM-gesamt.jpg", "c-TEAM1.jpg", "c-TEAM-gesamt.jpg"}
        << QStringList{} << QList<Refusal>{{"c/TEAM1.jpg", "c/TEAM.dat"}, {"c/TEAM-gesamt.jpg", "c/TEAM.dat"}}
        << QStringList{};
}

// Whatever names a run is given, nothing it has written is replaced later
// in the same run: the later output is refused in German, the run ends
// with status 1, and the earlier file still holds its own team.
void tst_reportcommand::noOutputOfARunReplacesAnother()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, written);
    QFETCH(QStringList, holding);
    QFETCH(QList<Refusal>, refused);
    QFETCH(QStringList, absent);
    QTemporaryDir dir;
    // The number is the team's place in the table and decides which name the reports hold; the
    // names in the data rows above depend on it.
    const QList<std::pair<const char *, int>> files{{"a/x/TEAM.dat", 0}, {"b/x/TEAM.dat", 1}, {"c/TEAM.dat", 2},
                                                    {"c/TEAM.bak", 0},   {"d/TEAM.dat", 1},   {"c-TEAM.dat", 0}};
    for (const auto &[file, team] : files) {
        const QString path = dir.filePath(QString::fromUtf8(file));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(SaveTableTeam(TeamTable()[team], path));
    }
    QVERIFY(QFile::link(dir.filePath("c"), dir.filePath("link")));
    QVERIFY(testsupport::WriteFile(dir.filePath("kaputt.dat"), QByteArray(100, '\x02')));

    const Run run = Verrant(dir.path(), arguments);
    // A run that wrote nothing counts as failed too. This covers the row whose files cannot be
    // read, where no refusal is expected.
    const bool anyFailed = !refused.isEmpty() || written.isEmpty();
    QCOMPARE(run.status, anyFailed ? 1 : 0);
    QCOMPARE(QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), written);
    QStringList refusals;
    for (const auto &[output, dataFile] : refused)
        refusals << AlreadyWritten(output, arguments.constFirst(), dataFile);
    QStringList errors = run.err;
    // Lines about unreadable files are taken out, so that what is left must be exactly the
    // refusals, in order. Any other unexpected line still fails the comparison.
    errors.removeIf([](const QString &line) { return line.contains(kUnreadable); });
    QCOMPARE(errors, refusals);
    // The loop goes by holding and not by written, because the row with pictures has no PDF text
    // to look into and leaves holding empty.
    for (qsizetype i = 0; i < holding.size(); ++i)
        QVERIFY2(PdfText(dir.filePath(written[i])).contains(holding[i]), qPrintable(written[i]));
    for (const QString &name : absent)
        QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
}

// Names in the table can neither run as formulas in a spreadsheet nor steer
// the terminal: read back as a spreadsheet imports the file (quoted fields,
// the apostrophe kept as text), each such cell starts with the apostrophe
// and every control character is U+FFFD; the bytes hold no control
// character but the line ends.
void tst_reportcommand::tableCellsCannotAttackTheReader()
{
    QTemporaryDir dir;
    using testsupport::TeamRecord;
    QVERIFY(TeamRecord()
                .setCount(3)
                .setName(1, "=cmd|' /C calc'!A0")
                .setName(2, "+49 170 1234567")
                .setName(3, "-Anna")
                .writeTo(dir.filePath("formeln.dat")));
    QVERIFY(TeamRecord()
                .setCount(3)
                .setName(1, "@SUMME(A1)")
                .setName(2, "\tTab")
                .setName(3, "\rWagen")
                .writeTo(dir.filePath("mehr.dat")));
    // The names are split into two literals because a hex escape takes in all hex digits that
    // follow it: the E of "Eve" and the b at the end would otherwise become part of the escape
    // before them.
    QVERIFY(TeamRecord()
                .setCount(2)
                .setName(1,
                         "\x1b]0;Titel\x07"
                         "Eve")
                .setName(2,
                         "Bo\x7f\x81\x90"
                         "b")
                .writeTo(dir.filePath("=1+1.dat")));
    QVERIFY(TeamRecord().setCount(1).setName(1, "Ida").writeTo(dir.filePath("\tliste.dat")));

    const Run run = Verrant(dir.path(), {"--scores", "formeln.dat", "mehr.dat", "=1+1.dat", "\tliste.dat"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QStringList());
    const QString text = QString::fromUtf8(run.out.mid(3));
    // Checked on the raw text before parsing, because ReadCsv drops the carriage returns of line
    // ends and would hide where they stood.
    for (const QChar c : text)
        QVERIFY2(c.category() != QChar::Other_Control || c == QLatin1Char('\r') || c == QLatin1Char('\n'),
                 qPrintable(QString::number(c.unicode(), 16)));
    const auto records = ReadCsv(text, QLatin1Char(';'));
    QVERIFY2(records, qPrintable(text));
    QStringList names;
    QStringList files;
    for (qsizetype i = 1; i < records->size(); ++i) {
        if (records->at(i).at(1) == QStringLiteral("Gesamtteam"))
            continue;
        // Team rows carry no name and were skipped, so files and names run in parallel with one
        // entry for each member: 3 + 3 + 2 + 1 = 9.
        files << records->at(i).at(0);
        names << records->at(i).at(2);
    }
    const QChar shown = QChar::ReplacementCharacter;
    const QStringList expected{
        "'=cmd|' /C calc'!A0",
        "'+49 170 1234567",
        "'-Anna",
        "'@SUMME(A1)",
        // A name's control characters are gone before it reaches a cell.
        QStringLiteral("%1Tab").arg(shown),
        QStringLiteral("%1Wagen").arg(shown),
        QStringLiteral("%1]0;Titel%1Eve").arg(shown),
        QStringLiteral("Bo%1%1%1b").arg(shown),
        "Ida",
    };
    QCOMPARE(names, expected);
    QCOMPARE(files.at(files.size() - 2), QStringLiteral("'=1+1.dat"));
    // A file name's tab leads to both measures, the apostrophe and the replacement character,
    // whereas the member's name "\tTab" above shows the replacement character alone.
    QCOMPARE(files.constLast(), QStringLiteral("'%1liste.dat").arg(shown));
    // The scores stay numbers a spreadsheet can sum.
    for (qsizetype i = 1; i < records->size(); ++i) {
        // Column 3 is the first score. An apostrophe in front of it would make the conversion
        // fail, so this shows that the protection is kept to the text cells. Team rows are checked
        // too.
        bool number = false;
        records->at(i).at(3).toInt(&number);
        QVERIFY(number);
    }
}

// A file's name that holds a character acting on the text around it (a
// right-to-left override would print "Team\u202Etxt.dat" as "Teamtad.txt")
// shows that character as U+FFFD in the report's pages, in the table's file
// column and in the lines on the terminal; the file itself is read under its
// real name, also one starting with a byte order mark.
void tst_reportcommand::fileNamesCannotTurnTheTextAround_data()
{
    // The column file is the real name on the disk and on the command line, shown is what a reader
    // may see: the same name with one character exchanged, so its length stays the same.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    const QChar replaced = QChar::ReplacementCharacter;
    QTest::newRow("right-to-left override")
        << QStringLiteral("Team\u202Etxt.dat") << QStringLiteral("Team%1txt.dat").arg(replaced);
    QTest::newRow("isolate left open") << QStringLiteral("Team\u2067Nord.dat")
                                       << QStringLiteral("Team%1Nord.dat").arg(replaced);
    QTest::newRow("zero width space") << QStringLiteral("Te\u200Bam.dat") << QStringLiteral("Te%1am.dat").arg(replaced);
    QTest::newRow("byte order mark in front")
        << QStringLiteral("\uFEFFTEAM.dat") << QStringLiteral("%1TEAM.dat").arg(replaced);
}

// The same file goes through --scores and --report. Each time the test looks for the shown name
// and for left-over formatting characters, since either check alone could pass on a name that was
// dropped or only partly changed.
void tst_reportcommand::fileNamesCannotTurnTheTextAround()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(testsupport::TeamRecord().setCount(2).setName(1, "Ann").setName(2, "Bo").writeTo(dir.filePath(file)));

    const Run scores = Verrant(dir.path(), {"--scores", file});
    QCOMPARE(scores.err, QStringList());
    QCOMPARE(scores.status, 0);
    QVERIFY(scores.out.startsWith("\xef\xbb\xbf"));  // the table's own mark for spreadsheets
    // The table's own mark at the start is itself a formatting character, so it is cut off before
    // the search; any other one is then an error.
    const QString table = QString::fromUtf8(scores.out.mid(3));
    QCOMPARE(FormattingCharacters(table), QStringList());
    const auto records = ReadCsv(table, QLatin1Char(';'));
    // Four records are the header, two members and the team; each row after the header repeats the
    // file's name.
    QVERIFY2(records && records->size() == 4, qPrintable(table));
    for (qsizetype i = 1; i < records->size(); ++i)
        QCOMPARE(records->at(i).at(0), shown);

    const Run report = Verrant(dir.path(), {"--report", file});
    QCOMPARE(report.err, QStringList());
    QCOMPARE(report.status, 0);
    QCOMPARE(FormattingCharacters(QString::fromUtf8(report.out)), QStringList());
    // The report's name comes from the data file's name, so it is looked up by its ending and not
    // spelled out for each kind of special character.
    const QString pdf = OnlyFileEndingWith(dir.path(), QStringLiteral("-Bericht.pdf"));
    QVERIFY2(!pdf.isEmpty(), qPrintable(QDir(dir.path()).entryList().join(QLatin1Char(' '))));
    const QString text = PdfText(pdf);
    // This comes before the search for formatting characters, which empty text from a failed
    // PdfText would pass.
    QVERIFY2(text.contains(shown), qPrintable(text));
    QCOMPARE(FormattingCharacters(text), QStringList());
}

// The names --label gives the two surveys show the same way.
void tst_reportcommand::labelsCannotTurnTheTextAround()
{
    QTemporaryDir dir;
    QVERIFY(testsupport::TeamRecord().setCount(2).setName(1, "Ann").setName(2, "Bo").writeTo(dir.filePath("a.dat")));
    QVERIFY(testsupport::TeamRecord().setCount(2).setName(1, "Ann").setName(2, "Bo").writeTo(dir.filePath("b.dat")));
    // The semicolon parts the two labels, and each half holds a formatting character of its own,
    // so both must be handled and not just the first.
    const Run run = Verrant(
        dir.path(),
        {"--report", "--compare", "a.dat", "b.dat", "--label", QStringLiteral("M\u00E4r\u202Ez;Ok\u200Btober")});
    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.status, 0);
    const QString text = PdfText(dir.filePath("b-Vergleich.pdf"));
    const QChar replaced = QChar::ReplacementCharacter;
    QVERIFY2(text.contains(QStringLiteral("M\u00E4r%1z").arg(replaced)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Ok%1tober").arg(replaced)), qPrintable(text));
    QCOMPARE(FormattingCharacters(text), QStringList());
}

// A hard link to a team file is the same survey: the combined report counts
// its members once, and a comparison with it is refused.
void tst_reportcommand::hardLinkCountsOnce()
{
    QTemporaryDir dir;
    QVERIFY(testsupport::TeamRecord().setCount(3).setName(1, "Ann").setName(2, "Bo").setName(3, "Cy").writeTo(
        dir.filePath("team.dat")));
    // The system's link() makes a second name for the same file, while QFile::link would make a
    // symbolic link. Neither path text nor link target then shows that the two are one file.
    QCOMPARE(::link(QFile::encodeName(dir.filePath("team.dat")).constData(),
                    QFile::encodeName(dir.filePath("zweitname.dat")).constData()),
             0);

    // The second name is left out and reported, but the report is still made from the first; hence
    // status 1 together with a readable x.pdf.
    const Run combined = Verrant(dir.path(), {"--report", "--combine", "team.dat", "zweitname.dat", "-o", "x.pdf"});
    QCOMPARE(combined.status, 1);
    QCOMPARE(combined.err.size(), 1);
    QVERIFY2(combined.err[0].startsWith("verrant: zweitname.dat: ")
                 && combined.err[0].contains("schon einmal angegeben"),
             qPrintable(combined.err[0]));
    const QString text = PdfText(dir.filePath("x.pdf"));
    // The line break after the 3 belongs to the check: without it, a count such as 30 would also
    // match. So the text must not be simplified here.
    QVERIFY2(text.contains("Anzahl der Teammitglieder: 3\n"), qPrintable(text));
    QVERIFY2(!text.contains("zweitname.dat"), qPrintable(text));

    // With only one real file there is nothing to compare, so the run ends with status 2 and
    // writes no report, where the combined one went on.
    const Run compared = Verrant(dir.path(), {"--report", "--compare", "team.dat", "zweitname.dat"});
    QCOMPARE(compared.status, 2);
    QCOMPARE(compared.err.size(), 1);
    QVERIFY2(compared.err[0].contains("nicht mit sich selbst vergleichen"), qPrintable(compared.err[0]));
    QVERIFY(!QFileInfo::exists(dir.filePath("zweitname-Vergleich.pdf")));
}

// "-o" naming a device: the line says what is in the way, for each kind of
// report, and nothing is written.
void tst_reportcommand::reportFolderThatIsADeviceSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--report") << QStringList{"--report", "team.dat", "-o", "/dev/null"};
    QTest::newRow("--report --combine") << QStringList{"--report", "--combine", "team.dat", "-o", "/dev/null"};
    QTest::newRow("--report --compare") << QStringList{"--report",   "--compare", "team.dat",
                                                       "andere.dat", "-o",        "/dev/null"};
}

// All three kinds of report must give the very same line, so one expected text serves each row.
void tst_reportcommand::reportFolderThatIsADeviceSaysWhy()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(testsupport::TeamRecord().setCount(1).setName(1, "Ann").writeTo(dir.filePath("team.dat")));
    QVERIFY(testsupport::TeamRecord().setCount(1).setName(1, "Ann").writeTo(dir.filePath("andere.dat")));
    const Run run = Verrant(dir.path(), arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err,
             QStringList{"verrant: /dev/null: Der Ordner lässt sich nicht anlegen: „/dev/null“ ist eine "
                         "Gerätedatei, kein Ordner."});
    // QDir lists names in alphabetical order, so andere.dat stands first. Only the two data files
    // may be there: a report written beside them as a way out would fail here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"andere.dat", "team.dat"}));
}

// Statement n's slot, as the questionnaire's catalogue fixes it (statement
// 4 in slot 1, statement 5 in slot 32, ...).
constexpr std::array<int, 32> kSlotOfStatement{6,  8,  30, 1,  32, 2,  7,  12, 5,  9,  3,  4,  10, 11, 13, 14,
                                               15, 20, 16, 17, 18, 31, 24, 19, 29, 21, 22, 23, 28, 25, 27, 26};

// Answer k of member i, read from the file's bytes at 176·i − 128 + 4·(k − 1).
qint32 AnswerInBytes(const QByteArray &bytes, int member, int slot)
{
    qint32 answer = 0;
    // The bytes are copied because the offset need not be aligned for a qint32. For member 2 and
    // slot 3 it is 176 * 2 - 128 + 4 * 2 = 232. There is no check of the range, so member must not
    // exceed the count in the file.
    std::memcpy(&answer, bytes.constData() + 176 * member - 128 + 4 * (slot - 1), sizeof answer);
    return answer;
}

// Each member's row holds, in statement n's column, the answer in the slot
// of statement n, as the file's bytes say; open answers empty; the header
// names every statement; a name that would start a formula is plain text.
void tst_reportcommand::answersTableHoldsEachStatementsAnswer()
{
    QTemporaryDir dir;
    QStringList files = SaveTable(dir.path());
    // A team with just two given answers: slot 1 holds 2 and slot 32 holds 0. A zero must stay
    // apart from an open answer, which the checks at the end rely on.
    QVERIFY(testsupport::TeamRecord()
                .setCount(1)
                .setAnswers(1, testsupport::AnswersAt({{1, 2}, {32, 0}}))
                .setName(1, "=SUMME(A1)")
                .setDone(1, 1)
                .writeTo(dir.filePath("formel.dat")));
    files << "formel.dat";
    const Run run = Verrant(dir.path(), QStringList{"--answers"} + files);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QStringList());
    QVERIFY(run.out.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(run.out.mid(3));
    const auto records = ReadCsv(text, QLatin1Char(';'));
    QVERIFY2(records, qPrintable(text));

    QStringList header{"Datei", "Teammitglied", "Name"};
    for (int n = 1; n <= 32; ++n)
        header << QStringLiteral("%1. %2").arg(n).arg(teamGLOBAL::StatementText(n));
    QCOMPARE(records->constFirst(), header);
    // The row counter runs on across all files. This table has no team rows, so the members of the
    // files follow each other without a gap.
    int row = 1;
    for (const QString &file : std::as_const(files)) {
        const QByteArray bytes = testsupport::FileBytes(dir.filePath(file));
        // The first byte of the file is the number of members; it is read as unsigned so that a
        // large value cannot turn negative.
        for (int m = 1; m <= int(quint8(bytes[0])); ++m, ++row) {
            QVERIFY(row < records->size());
            const QStringList &record = records->at(row);
            QCOMPARE(record.size(), 3 + 32);
            QCOMPARE(record[0], file);
            QCOMPARE(record[1], QString::number(m));
            for (int n = 1; n <= 32; ++n) {
                const qint32 answer = AnswerInBytes(bytes, m, kSlotOfStatement[std::size_t(n - 1)]);
                // The first three columns are file, member and name, so statement n stands at
                // index 2 + n. A negative answer is an open one and gives an empty cell, while 0
                // is written as "0".
                QCOMPARE(record[2 + n], answer < 0 ? QString() : QString::number(answer));
            }
        }
    }
    // After the last member the counter must equal the number of records, which rules out extra
    // rows at the end of the table.
    QCOMPARE(row, records->size());
    QCOMPARE(records->constLast()[2], QStringLiteral("'=SUMME(A1)"));
    // Statement 4 is in slot 1, statement 5 in slot 32.
    QCOMPARE(records->constLast()[2 + 4], QStringLiteral("2"));
    QCOMPARE(records->constLast()[2 + 5], QStringLiteral("0"));

    // With -o the same bytes go to the file.
    const Run toFile = Verrant(dir.path(), QStringList{"--answers", "-o", "antworten.csv"} + files);
    QCOMPARE(toFile.status, 0);
    // The comparison is made on bytes, so the file must have the mark and the line ends as well as
    // the same cells.
    QCOMPARE(testsupport::FileBytes(dir.filePath("antworten.csv")), run.out);
}

// A team of three: each handout names its own member only and gives that
// member's scores with the answered count, and the guide's words on the
// four values, taken from the guide itself.
void tst_reportcommand::handoutsHoldOneMemberEach()
{
    QTemporaryDir dir;
    // The names are chosen for the file names they lead to: one with a blank, which becomes an
    // underscore, and one with a slash, which is dropped because it would part folders.
    const QStringList names{"Jürgen Groß", "Anna", "Zoë/Müller"};
    const QList<std::array<int, 4>> sums{{4, 9, 12, 3}, {11, 3, 6, 13}, {16, 0, 8, 2}};
    testsupport::TeamRecord record;
    record.setCount(3);
    for (int m = 1; m <= 3; ++m)
        record.setAnswers(m, testsupport::AnswersWithSums(sums[m - 1])).setNameFromText(m, names[m - 1]).setDone(m, 1);
    record.setAnswer(2, 2, -1);  // Anna left one statement open (a Nähe slot that held 0 or more)
    QVERIFY(record.writeTo(dir.filePath("team.dat")));
    const Run run = Verrant(dir.path(), {"--handouts", "team.dat", "-o", "zettel"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QStringList());
    const QStringList expectedFiles{"zettel/team-1-Jürgen_Groß.pdf", "zettel/team-2-Anna.pdf",
                                    "zettel/team-3-ZoëMüller.pdf"};
    QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts), expectedFiles);
    QCOMPARE(QDir(dir.filePath("zettel")).entryList(QDir::Files).size(), 3);

    QFile guideFile(QStringLiteral(QUILLON_GUIDE));
    QVERIFY(guideFile.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(guideFile.readAll()).simplified().remove(QStringLiteral("**"));
    // Cuts out the guide's text between the start of the entry on Nähe and the entry on Distanz.
    // Line breaks and bold marks were removed before, so that it can be compared with the PDF's
    // simplified text.
    const QString meaning = guide.section(QStringLiteral("- Nähe – "), 1).section(QStringLiteral("- Distanz"), 0, 0);
    // If the guide's headings change, the cut gives empty text, and each handout would seem to
    // contain it; this stops the test instead.
    QVERIFY(!meaning.isEmpty());

    teamGLOBAL::TTeamData read{};
    QVERIFY(teamGLOBAL::DecodeTeamRecord(testsupport::FileBytes(dir.filePath("team.dat")), read));
    for (int m = 1; m <= 3; ++m) {
        const QString text = PdfText(dir.filePath(expectedFiles[m - 1])).simplified();
        QVERIFY2(text.contains(QStringLiteral("Ihr Ergebnis: ") + names[m - 1]), qPrintable(text));
        // The names of the other two members must be absent. This works only while none of the
        // three names is contained in what another member's handout rightly says.
        for (int other = 1; other <= 3; ++other)
            if (other != m)
                QVERIFY2(!text.contains(names[other - 1]), qPrintable(names[other - 1] + ": " + text));
        // The expected scores come from the saved file and not from the sums above, because the
        // answer taken from Anna may have changed one of hers.
        const chart::Scores scores = chart::ScoresOf(read, m);
        const int answered = m == 2 ? 31 : 32;
        QVERIFY2(text.contains(QStringLiteral("Dauer %1 · Nähe %2 · Wechsel %3 · Distanz %4 · Beantwortet: %5 von 32")
                                   .arg(scores[0])
                                   .arg(scores[1])
                                   .arg(scores[2])
                                   .arg(scores[3])
                                   .arg(answered)),
                 qPrintable(text));
        // The sentence on open statements must appear exactly where it applies: in the handout of
        // member 2, who has 31 answers, and not in the other two.
        QCOMPARE(text.contains(QStringLiteral("Offene Aussagen zählen wie „eher nicht“")), answered < 32);
        // No other member's scores: only one line of scores in the handout.
        QCOMPARE(text.count(QStringLiteral("Beantwortet: ")), 1);
        QVERIFY2(text.contains(meaning.trimmed()), qPrintable(meaning + "\n" + text));
        QVERIFY(text.contains(QStringLiteral("So lesen Sie Ihre Raute")));
    }
}

void tst_reportcommand::handoutsOfOneNameAreNotReplaced_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("said");  // in each refusal
    const QString alreadyWritten =
        QStringLiteral("Der Handzettel lässt sich nicht speichern: Diese Datei hat derselbe Aufruf schon");

    QTest::newRow("two members of one name") << QStringList{"Anna", "Anna"} << QStringList{"--handouts", "t.dat"}
                                             << QStringList{"t-1-Anna.pdf", "t-2-Anna.pdf"} << 0 << alreadyWritten;
    // The second spelling leads to the same two handouts, so each is refused by itself and two
    // lines are expected for a team of two.
    QTest::newRow("the same file twice") << QStringList{"Anna", "Ben"}
                                         << QStringList{"--handouts", "t.dat", "./t.dat", "-o", "aus"}
                                         << QStringList{"aus/t-1-Anna.pdf", "aus/t-2-Ben.pdf"} << 2 << alreadyWritten;
    // Both names become "AB" once the slash is gone; the member's number in front still keeps the
    // files apart, so nothing is refused.
    QTest::newRow("names that lose their slashes alike")
        << QStringList{"A/B", "AB"} << QStringList{"--handouts", "t.dat"} << QStringList{"t-1-AB.pdf", "t-2-AB.pdf"}
        << 0 << alreadyWritten;
    // A team without members is a failure with a message of its own, counted in refused like the
    // others. The folder "aus" must not be made for it.
    QTest::newRow("a team of no one") << QStringList{} << QStringList{"--handouts", "t.dat", "-o", "aus"}
                                      << QStringList{} << 1 << "verrant: t.dat: Die Datei enthält kein Teammitglied";
}

// Handouts are told apart by their member's number, so members of one name
// get two files; what leads to a file the run has written is refused, and
// a file without members is said, not passed over.
void tst_reportcommand::handoutsOfOneNameAreNotReplaced()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, written);
    QFETCH(int, refused);
    QFETCH(QString, said);
    QTemporaryDir dir;
    testsupport::TeamRecord record;
    record.setCount(int(names.size()));
    for (int m = 1; m <= int(names.size()); ++m)
        record.setAnswers(m, testsupport::AllAnswers(1)).setNameFromText(m, names[m - 1]).setDone(m, 1);
    QVERIFY(record.writeTo(dir.filePath("t.dat")));
    const Run run = Verrant(dir.path(), arguments);
    // In these rows each failure gives exactly one line, so the same number decides both the
    // status and the number of lines.
    QCOMPARE(run.status, refused > 0 ? 1 : 0);
    QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts), written);
    QCOMPARE(run.err.size(), refused);
    for (const QString &line : run.err)
        QVERIFY2(line.contains(said), qPrintable(line));
    // Nothing written, no folder made.
    if (written.isEmpty())
        QVERIFY(!QFileInfo::exists(dir.filePath("aus")));
    for (const QString &file : written)
        QVERIFY(PdfText(dir.filePath(file)).contains(QStringLiteral("Handzettel für")));
}

// The rows cover the forms of output that could carry a name. Where a row uses -o, its output goes
// to "out", the folder the test reads back; the others print their table on standard output.
void tst_reportcommand::anonymousOutputsCarryNoName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");  // how the outputs name member 2 instead
    QTest::newRow("reports") << QStringList{"--report", "a.dat", "b.dat", "-o", "out"}
                             << QStringLiteral("Teammitglied 2");
    QTest::newRow("combined report") << QStringList{"--report", "--combine", "a.dat", "b.dat", "-o", "out"}
                                     << QStringLiteral("Teammitglied 2");
    QTest::newRow("scores table") << QStringList{"--scores", "a.dat", "b.dat"} << QStringLiteral("Teammitglied 2");
    QTest::newRow("scores file") << QStringList{"--scores", "--combine", "a.dat", "b.dat", "-o", "out/t.csv"}
                                 << QStringLiteral("Teammitglied 2");
    QTest::newRow("answers table") << QStringList{"--answers", "a.dat", "b.dat"} << QStringLiteral("Teammitglied 2");
    QTest::newRow("handouts") << QStringList{"--handouts", "a.dat", "b.dat", "-o", "out"}
                              << QStringLiteral("Teammitglied 2");
}

// With --anonym no output of any kind (its text, its file names, what the
// terminal is told) holds a member's name; without it the same run does, so
// the names are there to be left out.
void tst_reportcommand::anonymousOutputsCarryNoName()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, caption);
    const QStringList names{"Jürgen Groß", "Annabell", "Zoë Müller", "Kilian"};
    // Joins all that a run gives away: standard output, error lines, and the names and contents of
    // the files in "out". File names count as well, because a handout is normally named after its
    // member. PDFs are read as text, other files as UTF-8.
    const auto everythingSaid = [](const QString &folder, const Run &run) {
        QString said = QString::fromUtf8(run.out) + run.err.join(QLatin1Char('\n'));
        QDir out(folder + QStringLiteral("/out"));
        for (const QString &file : out.entryList(QDir::Files)) {
            said += QLatin1Char('\n') + file + QLatin1Char('\n');
            said += file.endsWith(QStringLiteral(".pdf"))
                ? PdfText(out.filePath(file))
                : QString::fromUtf8(testsupport::FileBytes(out.filePath(file)));
        }
        return said;
    };
    for (const bool anonymous : {false, true}) {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        // The number is the place of the file's first member in names: a.dat takes entries 0 and
        // 1, b.dat takes 2 and 3, so the four names are spread over both files.
        for (const auto &[file, first] : {std::pair{"a.dat", 0}, std::pair{"b.dat", 2}}) {
            testsupport::TeamRecord record;
            record.setCount(2);
            for (int m = 1; m <= 2; ++m)
                record.setAnswers(m, testsupport::AnswersWithSums({4 * m, 3, 6, 2 * m}))
                    .setNameFromText(m, names[first + m - 1])
                    .setDone(m, 1);
            QVERIFY(record.writeTo(dir.filePath(QString::fromLatin1(file))));
        }
        const Run run = Verrant(dir.path(), anonymous ? arguments + QStringList{"--anonym"} : arguments);
        QCOMPARE(run.status, 0);
        const QString said = everythingSaid(dir.path(), run);
        for (const QString &name : names) {
            // Only the first word is looked for, because the rest may be joined differently: in a
            // handout's file name an underscore takes the place of the blank.
            const QString firstWord = name.section(QLatin1Char(' '), 0, 0);
            // One line checks both directions: the plain run must show the name, the anonymous one
            // must not. Without the plain run, a test that looked in the wrong place would pass.
            QVERIFY2(said.contains(firstWord) != anonymous,
                     qPrintable(name + (anonymous ? " shown: " : " missing: ") + said));
        }
        if (anonymous)
            QVERIFY2(said.contains(caption), qPrintable(said));
    }
}

// The column extra holds what is added to the same command line. It also decides the later
// member's name in the test, so a new row with extra arguments gets "J. Gross".
void tst_reportcommand::comparisonFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("Groß and Gross by their writing")
        << QStringList{} << 2
        << QStringList{"13 von 32", "32 von 32", "Offene Aussagen zählen wie „eher nicht“",
                       "Nach der Schreibweise zugeordnet", "Jürgen Groß = Jürgen Gross"};
    // The pair is written as the earlier name, an equals sign and the later name. The pages must
    // then say that the pairing was made by hand and not by the writing of the names.
    QTest::newRow("Groß and J. Gross by hand")
        << QStringList{"--pair", "Jürgen Groß=J. Gross"} << 2
        << QStringList{"13 von 32", "Von Hand zugeordnet: Jürgen Groß = J. Gross"};
}

// "verrant --report --compare" of an incomplete January and a complete May:
// both counts, the warning and the pairing on the pages.
void tst_reportcommand::comparisonFromTheCommandLine()
{
    QFETCH(QStringList, extra);
    QFETCH(int, pages);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    QList<int> thirteen;
    // The first 13 answers are given and the other 19 are open, which is where "13 von 32" on the
    // pages comes from.
    for (int k = 1; k <= 32; ++k)
        thirteen << (k <= 13 ? 2 : -1);
    QVERIFY(testsupport::TeamRecord()
                .setCount(1)
                .setAnswers(1, thirteen)
                .setNameFromText(1, "Jürgen Groß")
                .setDone(1, 1)
                .writeTo(dir.filePath("januar.dat")));
    const QString laterName = extra.isEmpty() ? QStringLiteral("Jürgen Gross") : QStringLiteral("J. Gross");
    QVERIFY(testsupport::TeamRecord()
                .setCount(1)
                .setAnswers(1, testsupport::AllAnswers(2))
                .setNameFromText(1, laterName)
                .setDone(1, 1)
                .writeTo(dir.filePath("mai.dat")));
    const Run run =
        Verrant(dir.path(), QStringList{"--report", "--compare", "januar.dat", "mai.dat", "-o", "v.pdf"} + extra);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QStringList());
    const QString text = PdfText(dir.filePath("v.pdf")).simplified();
    // The page footers are counted to get the number of pages, so the words "Seite " must not be
    // used elsewhere in the report.
    QCOMPARE(text.count(QStringLiteral("Seite ")), pages);
    for (const QString &words : said)
        QVERIFY2(text.contains(words), qPrintable(words + "\n" + text));
    // These words would introduce a member found in only one of the surveys. Their absence shows
    // that the two names were really taken for one person.
    QVERIFY(!text.contains(QStringLiteral("Nur in der")));
}

// Supplies main() and runs the slots of the class. The .moc file included after it is needed
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_reportcommand)
#include "tst_reportcommand.moc"
