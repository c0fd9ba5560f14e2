// What the chart window writes beside the chart: the four scores and how
// complete the answers behind them are. Read from the real window, measured
// for room on the page, and read back from the saved picture.
#include "chartrun.h"
#include "chartwindow.h"
#include "scoring.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace verranttest;

namespace {

struct Member {
    QString name;
    QList<int> answers;
};
using Team = QList<Member>;

// Makes `team` the program's team, which the chart window shows.
void PutTeam(const Team &team)
{
    TeamRecord record;
    record.setCount(int(team.size()));
    for (int m = 1; m <= int(team.size()); ++m)
        record.setAnswers(m, team[m - 1].answers).setNameFromText(m, team[m - 1].name);
    record.load();
}

// A member who answered six statements: Dauer 2+2+1 (slots 1, 5, 9), Nähe 2
// (slot 2), Wechsel 1 (slot 3), Distanz 2 (slot 4).
QList<int> SixAnswers() { return AnswersAt({{1, 2}, {5, 2}, {9, 1}, {2, 2}, {3, 1}, {4, 2}}); }

// Complete (Dauer 12, Nähe 4, Wechsel 11, Distanz 9), six answers, none.
Team TeamOfThreeWithBlanks()
{
    return {{QStringLiteral("Anna"), AnswersWithSums({12, 4, 11, 9})},
            {QStringLiteral("Bernd"), SixAnswers()},
            {QString(), AllAnswers(teamGLOBAL::kNotAnswered)}};
}

// The worst the completeness text has to hold: three members with open
// statements and names of the full 40 characters, one of them a single word.
Team LongNames()
{
    return {{QStringLiteral("Maximiliane Wilhelmine von Wittgenstein"), SixAnswers()},
            {QString(40, QLatin1Char('W')), AnswersAt({{7, 1}})},
            {QStringLiteral("Bartholomäus Müller-Lüdenscheidt-Wagner"), AllAnswers(teamGLOBAL::kNotAnswered)}};
}

// The scores the window's diamond was drawn from, read off its corners:
// each edge's first point, Dauer up, Distanz right, Wechsel down, Nähe left.
QString ScoresOfWindow(const Tverrant1frm *window)
{
    using teamGLOBAL::Dimension;
    auto corner = [window](int edge) { return SeriesOf(window, profilechart::kFirstDiamondSeries + edge)->at(0); };
    chart::Scores scores{};
    scores[std::size_t(Dimension::Dauer)] = std::uint16_t(corner(0).y());
    scores[std::size_t(Dimension::Distanz)] = std::uint16_t(corner(1).x());
    scores[std::size_t(Dimension::Wechsel)] = std::uint16_t(-corner(2).y());
    scores[std::size_t(Dimension::Naehe)] = std::uint16_t(-corner(3).x());
    QStringList lines;
    for (const Dimension pole : teamGLOBAL::kDimensionOrder)
        lines << QStringLiteral("%1 %2").arg(teamGLOBAL::DimensionName(pole)).arg(scores[std::size_t(pole)]);
    return lines.join(QLatin1Char('\n'));
}

// A place on the page in the picture "S&chließen" saves: below the caption
// strip, in the picture's device pixels.
QRect PictureRect(const QRect &onPage, qreal ratio)
{
    const QRect shifted = onPage.translated(0, Tverrant1frm::CaptionStripHeight());
    return QRect(QPoint(int(std::lround(shifted.left() * ratio)), int(std::lround(shifted.top() * ratio))),
                 QSize(int(std::lround(shifted.width() * ratio)), int(std::lround(shifted.height() * ratio))));
}

// The text tesseract reads in `part` of a picture, blown up so that small
// type is read reliably; empty when it cannot run.
QString ReadText(const QImage &part, QString *problem)
{
    const QString tesseract = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (tesseract.isEmpty()) {
        *problem = QStringLiteral("tesseract is missing (scripts/install-deps.sh --tests)");
        return {};
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("part.png"));
    const int factor = std::max(1, int(std::lround(4 / part.devicePixelRatio())));
    QImage large = part.scaled(part.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    large.setDevicePixelRatio(1);
    if (!large.save(file)) {
        *problem = QStringLiteral("cannot write %1").arg(file);
        return {};
    }
    QProcess ocr;
    // Tesseract's OpenMP threads wait for each other by spinning: on a busy
    // machine a few of them starve each other and one small picture takes
    // minutes instead of a second. One thread reads it as well.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    ocr.setProcessEnvironment(environment);
    ocr.start(tesseract,
              {file, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("deu"), QStringLiteral("--psm"),
               QStringLiteral("6")});
    if (!ocr.waitForFinished(60000) || ocr.exitCode() != 0) {
        *problem = QString::fromUtf8(ocr.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(ocr.readAllStandardOutput());
}

// The words of a text in order; where the label wraps a line does not
// matter.
QStringList Words(const QString &text) { return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}  // namespace

class tst_chartreading : public QObject {
    Q_OBJECT
private slots:
    void init() { teamGLOBAL::ResetProgramState(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void scoresAndCompletenessShown_data();
    void scoresAndCompletenessShown();
    void textsFitTheirColumn_data();
    void textsFitTheirColumn();
    void textsTakeNoFocus();
    void pictureCarriesTheTexts_data();
    void pictureCarriesTheTexts();
};

void tst_chartreading::scoresAndCompletenessShown_data()
{
    QTest::addColumn<Team>("team");
    QTest::addColumn<int>("view");  // member, 0 = the team
    QTest::addColumn<QString>("scores");
    QTest::addColumn<QString>("completeness");

    const QList<int> none = AllAnswers(teamGLOBAL::kNotAnswered);
    QTest::newRow("nothing answered") << Team{{"Anna", none}} << 1 << "Dauer 0\nNähe 0\nWechsel 0\nDistanz 0"
                                      << "Keine Aussage beantwortet";
    QTest::newRow("\"eher nicht\" everywhere: 0")
        << Team{{"Anna", AllAnswers(0)}} << 1 << "Dauer 0\nNähe 0\nWechsel 0\nDistanz 0"
        << "32 von 32 beantwortet";
    QTest::newRow("\"in hohem Maße\" everywhere: 16")
        << Team{{"Anna", AllAnswers(2)}} << 1 << "Dauer 16\nNähe 16\nWechsel 16\nDistanz 16"
        << "32 von 32 beantwortet";
    QTest::newRow("unequal") << Team{{"Anna", AnswersWithSums({12, 4, 11, 9})}} << 1
                             << "Dauer 12\nNähe 4\nWechsel 11\nDistanz 9"
                             << "32 von 32 beantwortet";
    QTest::newRow("six answers") << TeamOfThreeWithBlanks() << 2 << "Dauer 5\nNähe 2\nWechsel 1\nDistanz 2"
                                 << "6 von 32 beantwortet";
    QTest::newRow("member of three with none")
        << TeamOfThreeWithBlanks() << 3 << "Dauer 0\nNähe 0\nWechsel 0\nDistanz 0"
        << "Keine Aussage beantwortet";
    // (12+5)/3, (4+2)/3, (11+1)/3, (9+2)/3, remainders dropped; the member
    // without answers counts in the divisor.
    QTest::newRow("team of three with blanks")
        << TeamOfThreeWithBlanks() << 0 << "Dauer 5\nNähe 2\nWechsel 4\nDistanz 3\n\nDurchschnitt von 3 Teammitgliedern"
        << "Nicht vollständig beantwortet:\nTeammitglied 2 (Bernd): 6 von 32 beantwortet\n\n"
           "Teammitglied 3: Keine Aussage beantwortet";
    QTest::newRow("complete team of two")
        << Team{{"Anna", AnswersWithSums({7, 16, 0, 1})}, {"Bernd", AnswersWithSums({6, 1, 3, 2})}} << 0
        << "Dauer 6\nNähe 8\nWechsel 1\nDistanz 1\n\nDurchschnitt von 2 Teammitgliedern"
        << "Alle Fragebögen vollständig";
    QTest::newRow("team of one") << Team{{"Anna", AnswersWithSums({3, 4, 5, 6})}} << 0
                                 << "Dauer 3\nNähe 4\nWechsel 5\nDistanz 6\n\nDurchschnitt von 1 Teammitglied"
                                 << "Alle Fragebögen vollständig";
}

void tst_chartreading::scoresAndCompletenessShown()
{
    QFETCH(Team, team);
    QFETCH(int, view);
    QFETCH(QString, scores);
    QFETCH(QString, completeness);
    PutTeam(team);

    QString shownScores, shownCompleteness, computed;
    bool bothVisible = false;
    QVERIFY(RunChart(nullptr, view, [&](Tverrant1frm *w) {
        shownScores = w->scoresLabel->text();
        shownCompleteness = w->completenessLabel->text();
        computed = ScoresOfWindow(w);
        bothVisible = w->scoresLabel->isVisible() && w->completenessLabel->isVisible();
    }));
    QVERIFY(bothVisible);
    QCOMPARE(shownScores, scores);
    QVERIFY2(shownScores.startsWith(computed), qPrintable(computed));
    QCOMPARE(shownCompleteness, completeness);
}

void tst_chartreading::textsFitTheirColumn_data()
{
    QTest::addColumn<Team>("team");
    QTest::addColumn<int>("view");
    QTest::newRow("team with long names") << LongNames() << 0;
    QTest::newRow("member with a name of one long word") << LongNames() << 2;
    QTest::newRow("team of three, 16 everywhere")
        << Team{{"A", AllAnswers(2)}, {"B", AllAnswers(2)}, {"C", AllAnswers(2)}} << 0;
}

// Each text lies in the free column, clear of the chart, the logo and the
// button, and its lines fit: no word runs past the right edge, no line
// below the bottom.
void tst_chartreading::textsFitTheirColumn()
{
    QFETCH(Team, team);
    QFETCH(int, view);
    PutTeam(team);
    QStringList problems;
    QVERIFY(RunChart(nullptr, view, [&](Tverrant1frm *w) {
        const QRect page(QPoint(), Tverrant1frm::DesignSize());
        for (QLabel *label : {w->scoresLabel, w->completenessLabel}) {
            const QRect place = label->geometry();
            const QString name = label->objectName();
            if (!page.contains(place))
                problems << name + QStringLiteral(" leaves the page");
            for (const QWidget *other : std::initializer_list<const QWidget *>{w->Chart1, w->Image2, w->button_ende,
                                                                               w->scoresLabel, w->completenessLabel})
                if (other != label && other->geometry().intersects(place))
                    problems << name + QStringLiteral(" overlaps ") + other->objectName();
            const QFontMetrics metrics(label->font());
            for (const QString &line : label->text().split(QLatin1Char('\n')))
                for (const QString &word : line.split(QLatin1Char(' ')))
                    if (metrics.horizontalAdvance(word) > place.width())
                        problems << name + QStringLiteral(": \"%1\" wider than %2").arg(word).arg(place.width());
            if (label->heightForWidth(place.width()) > place.height())
                problems << name
                        + QStringLiteral(": %1 px of text in %2 px")
                              .arg(label->heightForWidth(place.width()))
                              .arg(place.height());
            // A shortened word still leaves the whole text to a screen reader.
            if (label->accessibleName().contains(QChar(0x2026)))
                problems << name + QStringLiteral(": shortened for a screen reader too");
        }
    }));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

// Tab in the chart window reaches what it reached before, never the texts.
void tst_chartreading::textsTakeNoFocus()
{
    PutTeam(TeamOfThreeWithBlanks());
    QList<QWidget *> focused;
    QVERIFY(RunChart(nullptr, 0, [&](Tverrant1frm *w) {
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focused << QApplication::focusWidget();
        }
        if (focused.contains(w->scoresLabel) || focused.contains(w->completenessLabel))
            focused.clear();
        QCOMPARE(w->scoresLabel->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->completenessLabel->focusPolicy(), Qt::NoFocus);
    }));
    QVERIFY(!focused.isEmpty());
}

void tst_chartreading::pictureCarriesTheTexts_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("member 2") << 2 << "TEAM2.jpg";
    QTest::newRow("team") << 0 << "TEAM-gesamt.jpg";
}

// The saved JPEG is read back as a user would read it: the texts' places in
// it are run through OCR and must say what the window says.
void tst_chartreading::pictureCarriesTheTexts()
{
    QFETCH(int, view);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    PutTeam(TeamOfThreeWithBlanks());

    QRect scoresPlace, completenessPlace;
    QStringList scores, completeness;
    qreal ratio = 1;
    QVERIFY(RunChart(nullptr, view, [&](Tverrant1frm *w) {
        ratio = w->devicePixelRatioF();
        scoresPlace = PictureRect(w->DesignPlace(w->scoresLabel), ratio);
        completenessPlace = PictureRect(w->DesignPlace(w->completenessLabel), ratio);
        scores = Words(w->scoresLabel->text());
        completeness = Words(w->completenessLabel->text());
    }));
    QImage picture;
    QVERIFY(picture.load(dir.filePath(fileName), "JPEG"));
    picture.setDevicePixelRatio(ratio);
    for (const auto &[place, expected] : {std::pair{scoresPlace, scores}, std::pair{completenessPlace, completeness}}) {
        QVERIFY(QRect(QPoint(), picture.size()).contains(place));
        QString problem;
        const QString read = ReadText(picture.copy(place), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(Words(read), expected);
    }
}

QTEST_MAIN(tst_chartreading)
#include "tst_chartreading.moc"
