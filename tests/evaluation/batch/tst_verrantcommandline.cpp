// Verrant's command line: which grouping of several files a run asks for,
// and a comparison that takes exactly the earlier and the later survey.
#include "groupedbatch.h"
#include "teamrecord.h"
#include "verrantcommandline.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Batch = verrant::StartRequest::Batch;
using Grouping = verrant::StartRequest::Grouping;
Q_DECLARE_METATYPE(Batch)
Q_DECLARE_METATYPE(Grouping)

class tst_verrantcommandline : public QObject {
    Q_OBJECT
private slots:
    void readsTheGrouping_data();
    void readsTheGrouping();
    void comparisonOfThreeFilesWritesNothing();
    void readsTheHandoutsTheAnswersAndThePairs_data();
    void readsTheHandoutsTheAnswersAndThePairs();
};

void tst_verrantcommandline::readsTheGrouping_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the run goes on
    QTest::addColumn<QString>("err");
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<QString>("labels");
    const QString twoFiles = QStringLiteral("verrant: --compare braucht genau zwei DATEIen");

    QTest::newRow("report of three files as one team")
        << QStringList{"--report", "--combine", "a.dat", "b.dat", "c.dat"} << -1 << "" << Batch::Report
        << Grouping::Combine << "";
    QTest::newRow("table of two files as one team") << QStringList{"--combine", "--scores", "a.dat", "b.dat"} << -1
                                                    << "" << Batch::Scores << Grouping::Combine << "";
    QTest::newRow("two surveys compared, with names")
        << QStringList{"--report", "--compare", "a.dat", "b.dat", "--label", "März;Oktober"} << -1 << ""
        << Batch::Report << Grouping::Compare << "März;Oktober";
    QTest::newRow("three files compared") << QStringList{"--report", "--compare", "a.dat", "b.dat", "c.dat"} << 2
                                          << twoFiles << Batch::None << Grouping::EachFile << "";
    QTest::newRow("one file compared") << QStringList{"--report", "--compare", "a.dat"} << 2 << twoFiles << Batch::None
                                       << Grouping::EachFile << "";
    QTest::newRow("combined and compared")
        << QStringList{"--report", "--combine", "--compare", "a.dat", "b.dat"} << 2
        << "verrant: --combine und --compare gehen nicht zusammen" << Batch::None << Grouping::EachFile << "";
    QTest::newRow("a compared table") << QStringList{"--scores", "--compare", "a.dat", "b.dat"} << 2
                                      << "verrant: --compare gilt nur mit --report" << Batch::None << Grouping::EachFile
                                      << "";
    QTest::newRow("pictures of one team")
        << QStringList{"--export", "--combine", "a.dat"} << 2
        << "verrant: --combine gilt nur mit --report oder --scores" << Batch::None << Grouping::EachFile << "";
    QTest::newRow("labels without a comparison")
        << QStringList{"--report", "a.dat", "--label", "März;Oktober"} << 2 << "verrant: --label gilt nur mit --compare"
        << Batch::None << Grouping::EachFile << "";
}

void tst_verrantcommandline::readsTheGrouping()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(Batch, batch);
    QFETCH(Grouping, grouping);
    QFETCH(QString, labels);

    verrant::StartRequest request;
    QString printed;
    QString complained;
    const std::optional<int> finished =
        verrant::ReadCommandLine(QStringList{"verrant"} + arguments, &request, &printed, &complained);
    QCOMPARE(finished.value_or(-1), status);
    QCOMPARE(printed, QString());
    if (err.isEmpty())
        QCOMPARE(complained, QString());
    else
        QVERIFY2(complained.startsWith(err) && complained.endsWith("\nHilfe: verrant --help\n"),
                 qPrintable(complained));
    if (!finished) {
        QCOMPARE(request.batch, batch);
        QCOMPARE(request.grouping, grouping);
        QCOMPARE(request.labels, labels);
        QCOMPARE(request.files, arguments.filter(QStringLiteral(".dat")));
    }
}

// Three readable surveys handed to the comparison itself: it would compare
// the first two without a word; it refuses and writes no report.
void tst_verrantcommandline::comparisonOfThreeFilesWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (const char *name : {"jan.dat", "mai.dat", "okt.dat"}) {
        files << dir.filePath(name);
        QVERIFY(testsupport::TeamRecord()
                    .setCount(1)
                    .setAnswers(1, testsupport::AllAnswers(1))
                    .setDone(1, 1)
                    .writeTo(files.constLast()));
    }
    const QString report = dir.filePath("vergleich.pdf");
    QStringList written;
    QStringList failed;
    const int status = verrant::WriteComparisonFile(
        files, report, QString(), [&written](const QString &line) { written << line; },
        [&failed](const QString &line) { failed << line; });
    QCOMPARE(status, 2);
    QCOMPARE(written, QStringList());
    QCOMPARE(failed, QStringList{"verrant: --compare braucht genau zwei DATEIen: FRÜHER.dat SPÄTER.dat"});
    QVERIFY(!QFileInfo::exists(report));

    // The same two files compared: the report is there, so the refusal
    // above is the number of files and nothing else.
    QCOMPARE(
        verrant::WriteComparisonFile(
            files.mid(0, verrant::kComparedFiles), report, QString(), [](const QString &) {}, [](const QString &) {}),
        0);
    QVERIFY(QFileInfo::exists(report));
}

void tst_verrantcommandline::readsTheHandoutsTheAnswersAndThePairs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the run goes on
    QTest::addColumn<QString>("err");
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("pairs");

    QTest::newRow("handouts into a folder") << QStringList{"--handouts", "a.dat", "-o", "zettel"} << -1 << ""
                                            << Batch::Handouts << "zettel" << QStringList{};
    QTest::newRow("answers into a file") << QStringList{"--answers", "a.dat", "b.dat", "-o", "antworten.csv"} << -1
                                         << "" << Batch::Answers << "antworten.csv" << QStringList{};
    QTest::newRow("answers on standard output")
        << QStringList{"--answers", "a.dat"} << -1 << "" << Batch::Answers << "" << QStringList{};
    QTest::newRow("two pairs") << QStringList{"--report", "--compare",     "a.dat",
                                              "b.dat",    "--pair",        "Jürgen Groß=Jürgen Gross",
                                              "--pair",   "anna=Anna Lena"}
                               << -1 << "" << Batch::Report << ""
                               << QStringList{"Jürgen Groß=Jürgen Gross", "anna=Anna Lena"};
    QTest::newRow("a pair without a comparison")
        << QStringList{"--report", "a.dat", "--pair", "a=b"} << 2 << "verrant: --pair gilt nur mit --compare"
        << Batch::None << "" << QStringList{};
    QTest::newRow("a pair of one name") << QStringList{"--report", "--compare", "a.dat", "b.dat", "--pair", "Anna"} << 2
                                        << "verrant: --pair braucht zwei Namen" << Batch::None << "" << QStringList{};
    QTest::newRow("a pair with an empty side")
        << QStringList{"--report", "--compare", "a.dat", "b.dat", "--pair", "Anna= "} << 2
        << "verrant: --pair braucht zwei Namen" << Batch::None << "" << QStringList{};
    QTest::newRow("handouts and answers at once")
        << QStringList{"--handouts", "--answers", "a.dat"} << 2
        << "verrant: --handouts und --answers gehen nicht zusammen" << Batch::None << "" << QStringList{};
    QTest::newRow("handouts without a file")
        << QStringList{"--handouts"} << 2 << "verrant: --handouts braucht mindestens eine DATEI" << Batch::None << ""
        << QStringList{};
    QTest::newRow("pictures with -o") << QStringList{"--export", "a.dat", "-o", "x"} << 2 << "verrant: -o gilt nur mit"
                                      << Batch::None << "" << QStringList{};
}

void tst_verrantcommandline::readsTheHandoutsTheAnswersAndThePairs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(Batch, batch);
    QFETCH(QString, output);
    QFETCH(QStringList, pairs);

    verrant::StartRequest request;
    QString printed;
    QString complained;
    const std::optional<int> finished =
        verrant::ReadCommandLine(QStringList{"verrant"} + arguments, &request, &printed, &complained);
    QCOMPARE(finished.value_or(-1), status);
    QCOMPARE(printed, QString());
    if (err.isEmpty())
        QCOMPARE(complained, QString());
    else
        QVERIFY2(complained.startsWith(err), qPrintable(complained));
    if (finished)
        return;
    QCOMPARE(request.batch, batch);
    QCOMPARE(request.output, output);
    QCOMPARE(request.pairs, pairs);
    QCOMPARE(request.files, arguments.filter(QStringLiteral(".dat")));
    QVERIFY(verrant::PlanStart(QStringList{"verrant"} + arguments).batch);
}

QTEST_MAIN(tst_verrantcommandline)
#include "tst_verrantcommandline.moc"
