// "quillon --fragebogen [-o DATEI.pdf]": the paper questionnaire written
// by the real program without any display, and the places it refuses.
#include "catalogue.h"
#include "files.h"
#include "paperquestionnaire.h"
#include "teamrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The status starts at -1, which is neither the 0 nor the 1 that the tests expect.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Quillon run as from a terminal without a screen, its output as text.
Run Quillon(const QStringList &arguments, const QString &folder)
{
    const testsupport::ProgramRun run =
        testsupport::RunWithoutDisplay(QStringLiteral(QUILLON_PROGRAM), folder, arguments);
    return {run.status, QString::fromUtf8(run.out), run.err.join(QLatin1Char('\n'))};
}

// Runs one of the PDF tools and returns its standard output. The result is empty if the tool does
// not start, needs more than 30 seconds or exits with a non-zero code; the callers' checks then
// fail, since they look for definite text.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds the line of pdfinfo's output that starts with the field's name, so "Pages:   2" gives "2".
// MultilineOption lets ^ and $ match at each line instead of only at the ends of the whole output.
// An absent field gives an empty string.
QString InfoField(const QString &pdf, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(Poppler(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Marks files that were there before the run: it must be gone where the questionnaire replaces a
// file, and intact where the program has no business writing.
const QByteArray kOldBytes = "die alte Datei";

}  // namespace

class tst_papercommand : public QObject {
    Q_OBJECT

private slots:
    void writesTheQuestionnaire_data();
    void writesTheQuestionnaire();
    void refusesWhereItCannotWrite_data();
    void refusesWhereItCannotWrite();
};

// The last row also puts -o before --fragebogen, so the order of the options is covered as well.
void tst_papercommand::writesTheQuestionnaire_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");  // in the folder the program runs in
    QTest::addColumn<QString>("before");   // what is at the name before: "", "file" or "link"

    QTest::newRow("-o names the file") << QStringList{"--fragebogen", "-o", "f.pdf"} << "f.pdf"
                                       << "";
    QTest::newRow("without -o: Fragebogen.pdf here") << QStringList{"--fragebogen"} << paper::kFileName << "";
    QTest::newRow("a file at the name is replaced") << QStringList{"--fragebogen", "-o", "alt.pdf"} << "alt.pdf"
                                                    << "file";
    QTest::newRow("a link at the name is replaced, never followed")
        << QStringList{"-o", "verweis.pdf", "--fragebogen"} << "verweis.pdf"
        << "link";
}

// A4, at most two pages, all statements in their order; the terminal is
// told where the file went.
void tst_papercommand::writesTheQuestionnaire()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(QString, before);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(written);
    const QString target = dir.filePath(QStringLiteral("ziel.txt"));
    if (before == QLatin1String("file"))
        QVERIFY(testsupport::WriteFile(path, kOldBytes));
    if (before == QLatin1String("link")) {
        // The link gets a real target with known bytes, so that writing through the link would
        // show in the target at the end.
        QVERIFY(testsupport::WriteFile(target, kOldBytes));
        QVERIFY(QFile::link(target, path));
    }

    // The program runs inside the temporary folder, so the relative names in the arguments end up
    // there.
    const Run run = Quillon(arguments, dir.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(QStringLiteral("Fragebogen gespeichert: ")), qPrintable(run.out));
    QVERIFY2(run.out.contains(written), qPrintable(run.out));

    const QFileInfo file(path);
    // isFile() follows links and would accept one that points to a file; isSymLink() tells whether
    // the link itself was replaced.
    QVERIFY(file.isFile() && !file.isSymLink());
    QCOMPARE(InfoField(path, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    // An empty field turns into 0, which the lower bound rejects.
    const int pages = InfoField(path, QStringLiteral("Pages")).toInt();
    QVERIFY(pages >= 1 && pages <= paper::kMostPages);
    // simplified() turns line breaks and runs of blanks into single spaces, so a statement wrapped
    // over several lines in the PDF can still be found as one string.
    const QString text = Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    qsizetype from = 0;
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number) {
        // The number is filled in first; it contains no % sign, so the second arg() can only meet
        // the %2 meant for the statement's text.
        const QString statement = QStringLiteral("%1. %2").arg(number).arg(teamGLOBAL::StatementText(number));
        const qsizetype at = text.indexOf(statement, from);
        QVERIFY2(at >= 0, qPrintable(statement));
        // The next search starts behind this hit, which enforces the order: a statement found at
        // 40 and 30 characters long makes the next one be sought from 70 on.
        from = at + statement.size();
    }
    if (before == QLatin1String("link"))
        QCOMPARE(testsupport::FileBytes(target), kOldBytes);
}

// "fehlt" is never created, while "datei" is written as a plain file before every run, so
// "datei/f.pdf" has a file where a folder would be needed.
void tst_papercommand::refusesWhereItCannotWrite_data()
{
    QTest::addColumn<QString>("output");  // -o, in the folder the program runs in
    QTest::addColumn<QString>("there");   // what the test puts there first: "", "fifo", "folder"

    QTest::newRow("a missing folder") << "fehlt/f.pdf"
                                      << "";
    QTest::newRow("below a file") << "datei/f.pdf"
                                  << "";
    QTest::newRow("a FIFO at the name") << "f.pdf"
                                        << "fifo";
    QTest::newRow("a folder at the name") << "f.pdf"
                                          << "folder";
}

// Status 1 with the reason naming the questionnaire; nothing written, and
// what was there stays.
void tst_papercommand::refusesWhereItCannotWrite()
{
    QFETCH(QString, output);
    QFETCH(QString, there);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(testsupport::WriteFile(dir.filePath(QStringLiteral("datei")), kOldBytes));
    const QString path = dir.filePath(output);
    if (there == QLatin1String("fifo"))
        QVERIFY(testsupport::MakeFifo(path));
    if (there == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(output));

    const Run run = Quillon({QStringLiteral("--fragebogen"), QStringLiteral("-o"), output}, dir.path());
    QCOMPARE(run.status, 1);
    // The message about the saved file goes to standard output, so a refusal must leave that
    // empty.
    QCOMPARE(run.out, QString());
    const QString told = QStringLiteral("quillon: %1: Der Fragebogen lässt sich nicht speichern: ").arg(output);
    QVERIFY2(run.err.startsWith(told), qPrintable(run.err));
    // The program runs without a display here, but the reason given must be the failed saving and
    // not the missing screen.
    QVERIFY2(!run.err.contains(QStringLiteral("Bildschirm")), qPrintable(run.err));
    if (there == QLatin1String("fifo"))
        QVERIFY(testsupport::IsFifo(path));
    else if (there == QLatin1String("folder"))
        QVERIFY(QFileInfo(path).isDir());
    else
        QVERIFY(!QFileInfo::exists(path));
    // "datei" is always there, and a FIFO or folder makes it two. The System filter is needed for
    // the FIFO to be listed at all, and Hidden for leftovers whose name starts with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             there.isEmpty() ? 1 : 2);  // no temporary file left behind
}

// Only a QCoreApplication is created, so the test itself needs no display either.
QTEST_GUILESS_MAIN(tst_papercommand)
#include "tst_papercommand.moc"
