// The team report as a reader gets it: its text as poppler's pdftotext reads
// it out of the PDF, and its pages as poppler's pdftoppm renders them.
#include "branding.h"
#include "chartrun.h"
#include "chartwindow.h"
#include "files.h"
#include "pdfprobe.h"
#include "report.h"
#include "reportoutput.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "teamtable.h"
#include "verrant1.h"

#include <QChart>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using namespace verranttest;
using teamGLOBAL::TTeamData;

namespace {

const QDate kReportDay(2026, 3, 9);

// The report of one table team, written as the program writes it.
struct WrittenReport {
    QString pdf;
    verrant::TeamReport report;
};

// The team in a data file, read back as the program reads it.
std::optional<teamGLOBAL::TTeamData> SavedTeam(const TableTeam &team, const QString &path)
{
    TTeamData read{};
    if (!SaveTableTeam(team, path) || !teamGLOBAL::DecodeTeamRecord(testsupport::FileBytes(path), read))
        return std::nullopt;
    return read;
}

std::optional<WrittenReport> WriteTableReport(const TableTeam &team, const QString &folder)
{
    const QString data = folder + QLatin1Char('/') + team.fileName;
    const auto read = SavedTeam(team, data);
    if (!read)
        return std::nullopt;
    WrittenReport written{verrant::ReportFileName(data), verrant::MakeTeamReport(*read, data, kReportDay)};
    QString reason;
    if (!verrant::WriteReport(written.report, written.pdf, &reason))
        return std::nullopt;
    return written;
}

}  // namespace

class tst_report : public QObject {
    Q_OBJECT
private slots:
    void textNamesEveryScoreAndAnswerCount_data();
    void textNamesEveryScoreAndAnswerCount();
    void picturesPutEveryCornerAtItsScore_data();
    void picturesPutEveryCornerAtItsScore();
    void chartIsLaidOutAsTheWindowLaysItOut_data();
    void chartIsLaidOutAsTheWindowLaysItOut();
    void memberColoursDifferFromEachOther();
    void memberStylesDifferInLineAndMarker();
    void membersAreToldApartInGrey_data();
    void membersAreToldApartInGrey();
    void reportFileNameFollowsTheDataFile_data();
    void reportFileNameFollowsTheDataFile();
    void unwritablePlaceIsReported_data();
    void unwritablePlaceIsReported();
    void reportOfThreeBuildsNearlyAsFastAsItsText();
};

static void AddTableRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(TeamTable().size()); ++i)
        QTest::newRow(TeamTable()[i].row) << i;
}

void tst_report::textNamesEveryScoreAndAnswerCount_data() { AddTableRows(); }

void tst_report::textNamesEveryScoreAndAnswerCount()
{
    QFETCH(int, index);
    const TableTeam &team = TeamTable()[index];
    QTemporaryDir dir;
    const auto written = WriteTableReport(team, dir.path());
    QVERIFY(written);
    const int members = int(team.members.size());
    QCOMPARE(PagesOf(written->pdf), 1 + members);

    const QString first = PageText(written->pdf, 1);
    QVERIFY2(!first.isEmpty(), "pdftotext (poppler-utils) found nothing");
    for (int m = 1; m <= members; ++m) {
        const TableMember &member = team.members[m - 1];
        // The table's row: view, name, the four scores, answered of 32.
        const QString name =
            member.name.isEmpty() ? QString() : QStringLiteral("\\s+") + QRegularExpression::escape(member.name);
        const QRegularExpression row(QStringLiteral("(?m)^\\s*Teammitglied %1%2\\s+%3\\s+%4 von 32\\s*$")
                                         .arg(m)
                                         .arg(name, Figures(member.sums))
                                         .arg(team.answered(m)));
        QVERIFY2(first.contains(row), qPrintable(row.pattern() + "\n" + first));
        // The legend names the member beside the chart as well.
        if (!member.name.isEmpty())
            QVERIFY2(first.count(member.name) >= 2, qPrintable(member.name));
    }
    int answered = 0;
    for (int m = 1; m <= members; ++m)
        answered += team.answered(m);
    const QRegularExpression teamRow(QStringLiteral("(?m)^\\s*Gesamtteam\\s+Durchschnitt\\s+%1\\s+%2 von %3\\s*$")
                                         .arg(Figures(team.teamScores()))
                                         .arg(answered)
                                         .arg(32 * members));
    QVERIFY2(first.contains(teamRow), qPrintable(teamRow.pattern() + "\n" + first));

    for (int page = 1; page <= 1 + members; ++page) {
        const QString text = page == 1 ? first : PageText(written->pdf, page);
        // Footer: the data file, the day, the page and the publisher.
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("%1\\s+·\\s+09\\.03\\.2026").arg(QRegularExpression::escape(team.fileName)))),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(1 + members)));
        QVERIFY(text.contains(platform::FooterText()));
        if (page == 1)
            continue;
        // A member's page: heading, the chart's title lines as the window
        // has them, and the scores in words.
        const int m = page - 1;
        const TableMember &member = team.members[m - 1];
        const QString heading = member.name.isEmpty() ? QStringLiteral("Teammitglied %1").arg(m)
                                                      : QStringLiteral("Teammitglied %1: %2").arg(m).arg(member.name);
        QVERIFY2(text.trimmed().startsWith(heading), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Quillon-Auswertung")));
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("Name: ?%1\\s*\\n").arg(QRegularExpression::escape(member.name)))),
                 qPrintable(text));
        const auto &s = member.sums;
        const QRegularExpression words(
            QStringLiteral("Dauer %1\\s+·\\s+Nähe %2\\s+·\\s+Wechsel %3\\s+·\\s+Distanz %4\\s+·\\s+"
                           "Beantwortet: %5 von 32")
                .arg(s[0])
                .arg(s[1])
                .arg(s[2])
                .arg(s[3])
                .arg(team.answered(m)));
        QVERIFY2(text.contains(words), qPrintable(text));
    }
}

void tst_report::picturesPutEveryCornerAtItsScore_data() { AddTableRows(); }

void tst_report::picturesPutEveryCornerAtItsScore()
{
    QFETCH(int, index);
    const TableTeam &team = TeamTable()[index];
    QTemporaryDir dir;
    const auto written = WriteTableReport(team, dir.path());
    QVERIFY(written);

    // The team chart: every member who answered anything in its own colour,
    // each corner at that member's score.
    const QImage teamPage = PagePicture(written->pdf, 1, dir.path());
    QVERIFY2(!teamPage.isNull(), "pdftoppm (poppler-utils) gave no picture");
    const auto teamChart = FindChart(teamPage);
    QVERIFY(teamChart);
    for (int m = 1; m <= int(team.members.size()); ++m) {
        const TableMember &member = team.members[m - 1];
        if (member.sums == std::array<int, 4>{})
            continue;  // a single point in the centre, under the cross
        CompareCorners(ReachAlongAxes(teamPage, *teamChart, verrant::MemberColour(m)), member.sums,
                       QStringLiteral("team chart, member %1").arg(m));
    }

    // Each member's page: the window's navy diamond at the member's scores.
    for (int m = 1; m <= int(team.members.size()); ++m) {
        const QImage page = PagePicture(written->pdf, 1 + m, dir.path());
        const auto chart = FindChart(page);
        QVERIFY(chart);
        const std::array<qreal, 4> found = ReachAlongAxes(page, *chart, QColor(0x00, 0x00, 0x80));
        if (team.members[m - 1].sums == std::array<int, 4>{}) {
            for (const qreal reach : found)
                QVERIFY2(reach < 0.45, "a member without answers has no diamond beyond the centre");
            continue;
        }
        CompareCorners(found, team.members[m - 1].sums, QStringLiteral("page of member %1").arg(m));
    }
}

void tst_report::chartIsLaidOutAsTheWindowLaysItOut_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("name");
    QTest::newRow("team view") << 0 << "";
    QTest::newRow("member view") << 1 << "Zoë; Müller";
    QTest::newRow("a name too long for the title's type") << 1 << "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww";
}

// The report's chart and the chart window's, read from the window while it
// is open: the same plot, title lines and pole label boxes.
void tst_report::chartIsLaidOutAsTheWindowLaysItOut()
{
    QFETCH(int, member);
    QFETCH(QString, name);
    const TeamRecord record = TeamRecord().setCount(1).setAnswers(1, AllAnswers(1)).setNameFromText(1, name);
    const verrant::ChartLayout layout = verrant::LayOutChart(record.data(), member);
    record.load();  // the window shows the program's team

    QRectF plot;
    QList<QRectF> labelBoxes;
    QStringList labelTexts;
    QList<std::pair<QString, QPointF>> titleLines;
    QList<int> titleSizes;
    QWidget owner;
    QVERIFY(RunChart(&owner, member, [&](Tverrant1frm *window) {
        plot = SceneOf(window)->plotArea();
        for (const auto &label : SceneOf(window)->PoleLabels()) {
            labelBoxes << label.box;
            labelTexts << label.text;
        }
        for (QGraphicsItem *child : SceneOf(window)->childItems()) {
            const auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(child);
            if (text && text->isVisible() && SceneOf(window)->TitleLines().contains(text->text())) {
                titleLines.append({text->text(), text->pos()});
                titleSizes << text->font().pixelSize();
            }
        }
    }));
    QCOMPARE(layout.plot, plot);
    QCOMPARE(layout.poleLabels.size(), labelBoxes.size());
    for (qsizetype i = 0; i < labelBoxes.size(); ++i) {
        QCOMPARE(layout.poleLabels[i].text, labelTexts[i]);
        QCOMPARE(layout.poleLabels[i].box, labelBoxes[i]);
    }
    QCOMPARE(layout.title.size(), titleLines.size());
    for (qsizetype i = 0; i < titleLines.size(); ++i) {
        QCOMPARE(layout.title[i].text, titleLines[i].first);
        QCOMPARE(layout.title[i].box.topLeft(), titleLines[i].second);
        QCOMPARE(layout.title[i].font.pixelSize(), titleSizes[i]);
    }
}

// In the team chart each member must be told apart from every other member
// and from the team's navy: no two colours close, none of them grey.
void tst_report::memberColoursDifferFromEachOther()
{
    constexpr int kClearlyDifferent = 60;
    const QColor navy(0x00, 0x00, 0x80);
    for (int a = 1; a <= teamGLOBAL::kMaxMembers; ++a) {
        const QColor colour = verrant::MemberColour(a);
        QVERIFY2(Difference(colour, navy) >= kClearlyDifferent, qPrintable(QString::number(a)));
        QVERIFY2(!IsCrossGrey(colour) && !IsCream(colour), qPrintable(QString::number(a)));
        for (int b = a + 1; b <= teamGLOBAL::kMaxMembers; ++b)
            QVERIFY2(Difference(colour, verrant::MemberColour(b)) >= kClearlyDifferent,
                     qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
    }
}

// One style table for every chart with several members: no two members
// share line style and marker, and the members of one file (at most three)
// differ in both.
void tst_report::memberStylesDifferInLineAndMarker()
{
    constexpr int kMembersOfOneFile = 3;
    for (int a = 1; a <= teamGLOBAL::kMaxMembers; ++a) {
        const verrant::MemberStyle first = verrant::MemberStyleOf(a);
        QVERIFY(first.marker != verrant::Marker::None);
        QCOMPARE(first.colour, verrant::MemberColour(a));
        for (int b = a + 1; b <= teamGLOBAL::kMaxMembers; ++b) {
            const verrant::MemberStyle second = verrant::MemberStyleOf(b);
            const QString pair = QStringLiteral("%1 and %2").arg(a).arg(b);
            QVERIFY2(first.line != second.line || first.marker != second.marker, qPrintable(pair));
            if (b <= kMembersOfOneFile)
                QVERIFY2(first.line != second.line && first.marker != second.marker, qPrintable(pair));
        }
    }
}

using Profiles = QList<std::array<int, 4>>;  // per member: Dauer, Nähe, Wechsel, Distanz

void tst_report::membersAreToldApartInGrey_data()
{
    QTest::addColumn<Profiles>("sums");
    QTest::newRow("three different profiles") << Profiles{{4, 9, 12, 3}, {11, 3, 6, 13}, {8, 8, 8, 8}};
    // The same profile three times: only line and marker can tell them apart.
    QTest::newRow("three alike") << Profiles{{10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 10, 10}};
    QTest::newRow("two") << Profiles{{5, 12, 7, 9}, {12, 5, 9, 7}};
}

// The team report printed in grey: each member's legend sample, found by
// its colour, measured on the page as poppler renders it in grey levels,
// differs from every other member's.
void tst_report::membersAreToldApartInGrey()
{
    QFETCH(Profiles, sums);
    QTemporaryDir dir;
    const QString data = dir.filePath("grau.dat");
    testsupport::TeamRecord record;
    record.setCount(int(sums.size()));
    for (int m = 1; m <= int(sums.size()); ++m)
        record.setAnswers(m, testsupport::AnswersWithSums(sums[m - 1]))
            .setNameFromText(m, QStringLiteral("Mitglied %1").arg(m))
            .setDone(m, 1);
    QVERIFY(record.writeTo(data));
    TTeamData read{};
    QVERIFY(teamGLOBAL::DecodeTeamRecord(testsupport::FileBytes(data), read));
    const QString pdf = dir.filePath("grau.pdf");
    QString reason;
    QVERIFY2(verrant::WriteReport(verrant::MakeTeamReport(read, data, kReportDay), pdf, &reason), qPrintable(reason));
    const QImage page = PagePicture(pdf, 1, dir.path());
    const QImage grey = GreyPagePicture(pdf, 1, dir.path());
    QVERIFY2(!page.isNull() && !grey.isNull(), "pdftoppm (poppler-utils) gave no picture");
    QCOMPARE(grey.size(), page.size());
    const auto chart = FindChart(page);
    QVERIFY(chart);
    QList<QList<int>> profiles;
    for (int m = 1; m <= int(sums.size()); ++m) {
        const auto profile = GreySampleProfile(page, *chart, verrant::MemberColour(m), &grey);
        QVERIFY2(profile, qPrintable(QStringLiteral("sample of member %1").arg(m)));
        profiles << *profile;
    }
    for (int a = 0; a < int(profiles.size()); ++a)
        for (int b = a + 1; b < int(profiles.size()); ++b)
            QVERIFY2(ProfileDifference(profiles[a], profiles[b]) >= kClearlyDifferentProfiles,
                     qPrintable(QStringLiteral("members %1 and %2 differ by %3")
                                    .arg(a + 1)
                                    .arg(b + 1)
                                    .arg(ProfileDifference(profiles[a], profiles[b]))));
}

void tst_report::reportFileNameFollowsTheDataFile_data()
{
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("report");
    QTest::newRow("beside the file") << "/a/b/TEAM.dat"
                                     << ""
                                     << "/a/b/TEAM-Bericht.pdf";
    QTest::newRow("no extension: the whole name") << "/a/abc"
                                                  << ""
                                                  << "/a/abc-Bericht.pdf";
    QTest::newRow("into a folder") << "/a/b/TEAM.dat"
                                   << "/x/berichte"
                                   << "/x/berichte/TEAM-Bericht.pdf";
    QTest::newRow("relative") << "team-a/Ü.dat"
                              << "out"
                              << "out/Ü-Bericht.pdf";
}

void tst_report::reportFileNameFollowsTheDataFile()
{
    QFETCH(QString, dataFile);
    QFETCH(QString, folder);
    QFETCH(QString, report);
    QCOMPARE(verrant::ReportFileName(dataFile, folder), report);
}

void tst_report::unwritablePlaceIsReported_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("missing folder") << "fehlt/TEAM-Bericht.pdf";
    QTest::newRow("under a regular file") << "eins.dat/TEAM-Bericht.pdf";
}

// Nothing is left behind and the reason is told; the data file is untouched.
void tst_report::unwritablePlaceIsReported()
{
    QFETCH(QString, place);
    QTemporaryDir dir;
    const TableTeam &team = TeamTable().constFirst();
    const QString data = dir.filePath(team.fileName);
    const auto read = SavedTeam(team, data);
    QVERIFY(read);
    QFile original(data);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    QString reason;
    QVERIFY(!verrant::WriteReport(verrant::MakeTeamReport(*read, data, kReportDay), dir.filePath(place), &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(place)));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
}

// The same number of A4 pages carrying the report's words without its
// charts: every row of the score table and the footer on each page, in the
// same type face, written to a PDF the same way. This is the work any
// report of this team must do (type set, fonts embedded, pages written).
static bool WriteTextPages(const QString &path, const QList<verrant::ScoreRow> &rows, int pages)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter pdf(&file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&pdf);
    QFont font = platform::ArialFont(10);
    font.setPixelSize(pdf.logicalDpiY() * 10 / 72);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            pdf.newPage();
        int y = line;
        for (const verrant::ScoreRow &row : rows) {
            QStringList cells{verrant::ViewName(row), row.name};
            for (const std::uint16_t score : row.scores)
                cells << QString::number(score);
            cells << QStringLiteral("%1 von %2").arg(row.answered).arg(row.questions);
            painter.drawText(0, y += line, cells.join(QStringLiteral("   ")));
        }
        painter.drawText(0, y += line, platform::FooterText());
        painter.drawText(0, y += line, QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    }
    return painter.end();
}

// The report of a team of three against pages with its words alone,
// measured alternately in the same run, so both see the same machine.
void tst_report::reportOfThreeBuildsNearlyAsFastAsItsText()
{
    QTemporaryDir dir;
    const TableTeam &team = TeamTable().constLast();
    const QString data = dir.filePath(team.fileName);
    const auto read = SavedTeam(team, data);
    QVERIFY(read);
    const QString target = dir.filePath(QStringLiteral("bericht.pdf"));
    const QString textOnly = dir.filePath(QStringLiteral("text.pdf"));
    const int pages = 1 + int(team.members.size());

    auto report = [&] {
        QString reason;
        return verrant::WriteReport(verrant::MakeTeamReport(*read, data, kReportDay), target, &reason);
    };
    auto text = [&] { return WriteTextPages(textOnly, verrant::ScoreRows(*read), pages); };
    QVERIFY(report());  // fonts and caches warmed on both sides
    QVERIFY(text());

    constexpr int kRepetitions = 15;
    std::vector<double> reportTimes, textTimes;
    QElapsedTimer clock;
    for (int i = 0; i < kRepetitions; ++i) {
        const bool reportFirst = i % 2 == 0;
        for (const bool isReport : {reportFirst, !reportFirst}) {
            clock.start();
            QVERIFY(isReport ? report() : text());
            (isReport ? reportTimes : textTimes).push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    // The spread: each repetition's own ratio, the middle half of them.
    std::vector<double> pairRatios;
    for (std::size_t i = 0; i < reportTimes.size(); ++i)
        pairRatios.push_back(reportTimes[i] / textTimes[i]);
    std::sort(pairRatios.begin(), pairRatios.end());
    const double ratio = median(reportTimes) / median(textTimes);
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadAverage.open(QIODevice::ReadOnly) ? loadAverage.readAll().trimmed() : "?";
    qInfo("report of %d pages: median %.1f ms; its text alone %.1f ms; ratio %.2f (middle half %.2f .. %.2f); "
          "load %s",
          pages, median(reportTimes), median(textTimes), ratio, pairRatios[pairRatios.size() / 4],
          pairRatios[pairRatios.size() * 3 / 4], load.constData());
    constexpr double kMostTimesItsText = 4;
    QVERIFY2(ratio <= kMostTimesItsText, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(tst_report)
#include "tst_report.moc"
