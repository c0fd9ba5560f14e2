// The questionnaire on paper: its pages as a reader and a printer get them
// (poppler's tools read and render the PDF), the same statements in the same
// order as the questionnaire window shows, and "Fragebogen drucken…" in the
// main window.
#include "catalogue.h"
#include "paperprint.h"
#include "paperquestionnaire.h"
#include "quillontest.h"
#include "scriptedprompter.h"
#include "teamfiles.h"
#include "viewerstub.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>

using namespace quillontest;
using platform::Button;
using testsupport::ScriptedPrompter;
using testsupport::ViewerStub;

namespace {

// A word as poppler finds it, in points from the page's top left corner.
struct Word {
    int page = 0;  // 1-based
    QRectF box;
    QString text;
};

std::optional<QByteArray> Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QString Normalised(const QString &text) { return text.simplified(); }

QString PdfText(const QString &pdf)
{
    return QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).value_or(QByteArray()));
}

QList<Word> Words(const QString &pdf)
{
    QList<Word> words;
    QXmlStreamReader xml(Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                             .value_or(QByteArray()));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            words.append({page, QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    return words;
}

// pdfinfo's "Pages:" and "Page size:" lines.
QString PdfInfo(const QString &pdf, const QString &field)
{
    const QString info = QString::fromUtf8(Poppler(QStringLiteral("pdfinfo"), {pdf}).value_or(QByteArray()));
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

constexpr int kPictureDpi = 100;
constexpr qreal kPointsPerInch = 72;

QImage PagePicture(const QString &pdf, int page, const QString &folder)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("seite%1").arg(page));
    if (!Poppler(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kPictureDpi), QStringLiteral("-f"), QString::number(page),
                  QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                  pdf, stem}))
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The statements as the questionnaire window shows them, top to bottom,
// each as its label reads ("1. Es fällt mir ...").
QStringList WindowStatements()
{
    Tteam1frm window;
    QList<QLabel *> labels;
    for (QLabel *label : window.findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("Statement")))
            labels << label;
    std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    QStringList shown;
    for (QLabel *label : labels)
        shown << Normalised(label->text());
    return shown;
}

// poppler's box of a word reaches from the font's ascent to its descent:
// for the sans-serif faces used (Arial, Liberation Sans) 1.117 times the
// size, so a box lower than this belongs to text under the smallest size.
constexpr qreal kBoxPerPoint = 1.1;
// The least size any text on the paper may have, whatever the program's
// own constant says.
constexpr qreal kSmallestPoints = 12;

// The centre of the heading of answer `position` ("1 eher nicht") on `page`.
std::optional<QPointF> HeadingCentre(const QList<Word> &words, int page, int position)
{
    const QStringList heading = paper::BoxHeading(position).split(QLatin1Char(' '));
    for (qsizetype i = 0; i + heading.size() <= words.size(); ++i) {
        bool matches = true;
        for (qsizetype k = 0; k < heading.size() && matches; ++k)
            matches = words[i + k].page == page && words[i + k].text == heading[k];
        if (matches)
            return words[i].box.united(words[i + heading.size() - 1].box).center();
    }
    return std::nullopt;
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// How many dark runs a horizontal line crosses from `from` to `to`.
int DarkRuns(const QImage &picture, int y, int from, int to)
{
    int runs = 0;
    bool inRun = false;
    for (int x = from; x <= to; ++x) {
        const bool dark = IsDark(picture.pixel(x, y));
        if (dark && !inRun)
            ++runs;
        inRun = dark;
    }
    return runs;
}

int ToPixels(qreal points) { return qRound(points * kPictureDpi / kPointsPerInch); }

}  // namespace

class tst_paper : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sameOrderAsTheWindow();
    void sheet_data();
    void sheet();
    void oneEmptyBoxPerAnswer();
    void button_data();
    void button();
    void altKeyOffersTheChoice();

private:
    void start(Tteam0frm &window, ScriptedPrompter &prompter);
    // A folder of its own for each test function and row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_paper::init()
{
    ResetState();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_paper::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_paper::start(Tteam0frm &window, ScriptedPrompter &prompter)
{
    prompter.answer(Button::Yes);  // "Neue Quillon-Ermittlung?"
    window.show();
    QTRY_VERIFY(prompter.scriptDone());
}

// Statement n on paper is statement n in the window: the paper's text holds
// the window's labels, numbers and all, one after the other in its order.
void tst_paper::sameOrderAsTheWindow()
{
    const QString pdf = m_dir->filePath(paper::kFileName);
    QString reason;
    QVERIFY2(paper::WriteQuestionnaire(pdf, &reason), qPrintable(reason));
    const QString text = Normalised(PdfText(pdf));
    const QStringList shown = WindowStatements();
    QCOMPARE(shown.size(), teamGLOBAL::kStatements);
    qsizetype from = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY2(shown[i].startsWith(QStringLiteral("%1. ").arg(i + 1)), qPrintable(shown[i]));
        const qsizetype at = text.indexOf(shown[i], from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("on paper not at place %1: %2").arg(i + 1).arg(shown[i])));
        from = at + shown[i].size();
    }
}

void tst_paper::sheet_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<QString>("size");  // as pdfinfo names it

    QTest::newRow("the saved file: A4") << paper::FileLayout() << "595 x 842 pts (A4)";
    // A printer that prints no closer than 20 mm to the edge, and letter paper.
    QPageLayout wide(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter,
                     QMarginsF(20, 20, 20, 20));
    QTest::newRow("a printer with wide margins") << paper::PrinterLayout(wide) << "595 x 842 pts (A4)";
    QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    QTest::newRow("letter paper") << paper::PrinterLayout(letter) << "612 x 792 pts (letter)";
}

// What every sheet must be: its paper, at most two pages, the fields to
// fill in, the headings, all 32 statements, nothing under 12 points and
// nothing that needs colour.
void tst_paper::sheet()
{
    QFETCH(QPageLayout, layout);
    QFETCH(QString, size);
    const QString pdf = m_dir->filePath(QStringLiteral("bogen.pdf"));
    QString reason;
    QVERIFY2(paper::WriteQuestionnaire(pdf, &reason, layout), qPrintable(reason));

    QCOMPARE(PdfInfo(pdf, QStringLiteral("Page size")), size);
    const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    QVERIFY(pages >= 1 && pages <= paper::kMostPages);
    QCOMPARE(PdfInfo(pdf, QStringLiteral("Title")), paper::Title());

    const QString text = Normalised(PdfText(pdf));
    for (const QString &field : {QStringLiteral("Name:"), QStringLiteral("Datum:"), QStringLiteral("Team:")})
        QVERIFY2(text.contains(field), qPrintable(field));
    for (int position = 1; position <= teamGLOBAL::AnswerScale::size; ++position)
        QVERIFY2(text.contains(paper::BoxHeading(position)), qPrintable(paper::BoxHeading(position)));
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
        QVERIFY2(text.contains(QStringLiteral("%1. %2").arg(number).arg(teamGLOBAL::StatementText(number))),
                 qPrintable(teamGLOBAL::StatementText(number)));

    const QList<Word> words = Words(pdf);
    QVERIFY(words.size() > teamGLOBAL::kStatements);
    const auto lowest = std::min_element(words.cbegin(), words.cend(),
                                         [](const Word &a, const Word &b) { return a.box.height() < b.box.height(); });
    QVERIFY2(lowest->box.height() >= kSmallestPoints * kBoxPerPoint,
             qPrintable(QStringLiteral("%1: %2 pt").arg(lowest->text).arg(lowest->box.height())));

    for (int page = 1; page <= pages; ++page) {
        const QImage picture = PagePicture(pdf, page, m_dir->path());
        QVERIFY(!picture.isNull());
        // Black on white: a printer without colour loses nothing.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                QVERIFY2(std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) <= 8,
                         qPrintable(QStringLiteral("colour at %1,%2 of page %3").arg(x).arg(y).arg(page)));
            }
    }
}

// Beside each statement's first line, under each heading, an empty box: a
// line through its middle crosses two edges and a white inside.
void tst_paper::oneEmptyBoxPerAnswer()
{
    const QString pdf = m_dir->filePath(paper::kFileName);
    QString reason;
    QVERIFY2(paper::WriteQuestionnaire(pdf, &reason), qPrintable(reason));
    const QList<Word> words = Words(pdf);
    const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    QList<QImage> pictures;
    for (int page = 1; page <= pages; ++page)
        pictures << PagePicture(pdf, page, m_dir->path());

    int statements = 0;
    for (const Word &word : words) {
        static const QRegularExpression number(QStringLiteral("^(\\d+)\\.$"));
        if (!number.match(word.text).hasMatch())
            continue;
        ++statements;
        const QImage &picture = pictures.at(word.page - 1);
        const int y = ToPixels(word.box.center().y());
        for (int position = 1; position <= teamGLOBAL::AnswerScale::size; ++position) {
            const std::optional<QPointF> heading = HeadingCentre(words, word.page, position);
            QVERIFY2(heading, qPrintable(QStringLiteral("page %1, %2").arg(word.page).arg(position)));
            const int x = ToPixels(heading->x());
            const int reach = ToPixels(word.box.height());  // more than half a box, less than to the next
            const QString where = QStringLiteral("statement %1, answer %2").arg(word.text).arg(position);
            QVERIFY2(!IsDark(picture.pixel(x, y)), qPrintable(where + QStringLiteral(": not empty")));
            QVERIFY2(DarkRuns(picture, y, x - reach, x) == 1, qPrintable(where + QStringLiteral(": no left edge")));
            QVERIFY2(DarkRuns(picture, y, x, x + reach) == 1, qPrintable(where + QStringLiteral(": no right edge")));
        }
    }
    QCOMPARE(statements, teamGLOBAL::kStatements);
}

void tst_paper::button_data()
{
    QTest::addColumn<Button>("choice");   // in the first box
    QTest::addColumn<QString>("chosen");  // in the folder; empty: the dialog cancelled
    QTest::addColumn<Button>("pressed");  // in the box after saving
    QTest::addColumn<QString>("told");    // how the last box starts; empty: no box

    const QString saved = QStringLiteral("Der Fragebogen ist gespeichert:\n");
    const QString refused = QStringLiteral("Der Fragebogen lässt sich nicht speichern:");
    QTest::newRow("cancelled at once") << Button::Cancel << "" << Button::Ok << "";
    QTest::newRow("saved, OK") << Button::Save << "Fragebogen.pdf" << Button::Ok << saved;
    QTest::newRow("saved elsewhere, opened") << Button::Save << "anderswo/Bogen.pdf" << Button::Open << saved;
    QTest::newRow("save dialog cancelled") << Button::Save << "" << Button::Ok << "";
    QTest::newRow("saved into a missing folder") << Button::Save << "fehlt/Fragebogen.pdf" << Button::Ok << refused;
    QTest::newRow("saved under a file") << Button::Save << "Fragebogen.pdf/x.pdf" << Button::Ok << refused;
    // The scripted print dialog prints to a file, as another platform's may.
    QTest::newRow("printed to a file") << Button::Print << "gedruckt.pdf" << Button::Ok << "";
    QTest::newRow("printed into a missing folder") << Button::Print << "fehlt/gedruckt.pdf" << Button::Ok << refused;
    QTest::newRow("print dialog cancelled") << Button::Print << "" << Button::Ok << "";
}

void tst_paper::button()
{
    QFETCH(Button, choice);
    QFETCH(QString, chosen);
    QFETCH(Button, pressed);
    QFETCH(QString, told);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("anderswo")));
    if (chosen.startsWith(QLatin1String("Fragebogen.pdf/")))
        QVERIFY(testsupport::WriteFile(m_dir->filePath(paper::kFileName), "kein Ordner"));
    ScriptedPrompter prompter;
    Tteam0frm window;
    start(window, prompter);
    ViewerStub viewer;

    const QString path = chosen.isEmpty() ? QString() : m_dir->filePath(chosen);
    prompter.answer(choice);
    if (choice == Button::Save)
        prompter.chooseFile(path);
    if (choice == Button::Print)
        prompter.printToFile(path);
    if (told.startsWith(QLatin1String("Der Fragebogen ist")))
        prompter.press(pressed);
    else if (!told.isEmpty())
        prompter.acknowledge();
    paperprint::OfferQuestionnaire(&window, m_dir->path());
    QVERIFY(prompter.scriptDone());
    QVERIFY2(prompter.surprises().isEmpty(), qPrintable(prompter.surprises().join(QLatin1Char('|'))));

    const auto &asked = prompter.asked();
    QCOMPARE(asked.at(1).kind, ScriptedPrompter::Kind::Confirm);
    QCOMPARE(asked.at(1).text, paperprint::ChoiceQuestion());
    QCOMPARE(asked.at(1).buttons, (QList<Button>{Button::Print, Button::Save, Button::Cancel}));
    if (choice == Button::Save) {
        QCOMPARE(asked.at(2).file.fileName, paper::kFileName);
        QCOMPARE(QDir(asked.at(2).file.initialFolder), QDir(m_dir->path()));
        QVERIFY(asked.at(2).file.filter.contains(QStringLiteral("*.pdf")));
    }
    const bool written = !path.isEmpty() && told != QStringLiteral("Der Fragebogen lässt sich nicht speichern:");
    QCOMPARE(QFileInfo(path).isFile(), written);
    if (written)
        QCOMPARE(PdfInfo(path, QStringLiteral("Title")), paper::Title());
    if (told.isEmpty()) {
        QCOMPARE(asked.constLast().kind == ScriptedPrompter::Kind::Inform, false);
    } else {
        QCOMPARE(asked.constLast().kind, ScriptedPrompter::Kind::Inform);
        QVERIFY2(asked.constLast().text.startsWith(told), qPrintable(asked.constLast().text));
        if (written) {
            QCOMPARE(asked.constLast().text, paperprint::SavedText(path));
            QCOMPARE(asked.constLast().buttons, (QList<Button>{Button::Open, Button::Ok}));
        }
    }
    const bool opened = written && pressed == Button::Open;
    QCOMPARE(viewer.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    team0::quitConfirmed = true;
    window.close();
}

// Alt+D presses "Fragebogen drucken…", whose save dialog starts in the
// folder of the last team file.
void tst_paper::altKeyOffersTheChoice()
{
    ScriptedPrompter prompter;
    Tteam0frm window;
    start(window, prompter);
    QCOMPARE(window.button_fragebogen->text(), QStringLiteral("Fragebogen &drucken…"));
    prompter.answer(Button::Save).cancelFile();
    QTest::keySequence(&window, QKeySequence(Qt::ALT | Qt::Key_D));
    QTRY_VERIFY(prompter.scriptDone());  // a mnemonic clicks after a short animation
    QCOMPARE(prompter.asked().at(1).text, paperprint::ChoiceQuestion());
    QCOMPARE(QDir(prompter.asked().at(2).file.initialFolder), QDir(platform::TeamFileFolder()));
    team0::quitConfirmed = true;
    window.close();
}

QTEST_MAIN(tst_paper)
#include "tst_paper.moc"
