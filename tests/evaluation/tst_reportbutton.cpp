// "&Bericht…", "&Drucken…" and Ctrl+P in Verrant's main window: the report
// saved through the save dialog, said where, and opened in a (stand-in)
// viewer, or printed through the print dialog with its margins; dialogs
// answered through the prompt seam; the design's own controls left as they
// were.
#include "pageink.h"
#include "reportoutput.h"
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamtable.h"
#include "verrant.h"
#include "viewerstub.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace verranttest;
using platform::Button;
using testsupport::ScriptedPrompter;

Q_DECLARE_METATYPE(platform::Button)

namespace {

// The PDF's text, or nothing when it is no readable PDF.
QString PdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf, "-"});
    if (!text.waitForFinished(30000) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0)
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

QStringList Lines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.contains(QLatin1Char('\f')))
            lines << line.trimmed();
    lines.sort();
    return lines;
}

// The main window started on the three-member table team at `data`.
struct StartedWindow {
    ScriptedPrompter prompter;
    Tverrantfrm window;
};

bool Start(StartedWindow &started, const QString &data)
{
    started.prompter.chooseFile(data).answer(Button::No);
    started.window.show();
    return QTest::qWaitFor([&] { return started.window.Edit1->text() == QStringLiteral("3"); });
}

const TableTeam &Team() { return TeamTable().constLast(); }

// Every name of the team and its view captions are in the report's text.
bool IsReportOfTeam(const QString &text)
{
    for (const TableMember &member : Team().members)
        if (!member.name.isEmpty() && !text.contains(member.name))
            return false;
    return text.contains(QStringLiteral("Teambericht")) && text.contains(QStringLiteral("Teammitglied 3"));
}

}  // namespace

class tst_reportbutton : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetTeamState(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void buttonSitsInFreeSpaceAndAltBPressesIt();
    void savesTheReportWhereChosen_data();
    void savesTheReportWhereChosen();
    void printsTheSameReportWithItsMargins_data();
    void printsTheSameReportWithItsMargins();
};

void tst_reportbutton::buttonSitsInFreeSpaceAndAltBPressesIt()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));
    Tverrantfrm &w = started.window;

    QPushButton *bericht = w.findChild<QPushButton *>(QStringLiteral("button_bericht"));
    QVERIFY(bericht);
    QCOMPARE(bericht->text(), QStringLiteral("&Bericht…"));
    QVERIFY(bericht->isVisible());
    // Inside the design page and clear of every control of the design.
    QWidget *page = bericht->parentWidget();
    QVERIFY(page->rect().contains(bericht->geometry()));
    const QList<QWidget *> design{w.Label18,     w.Edit1,       w.Button1,    w.Button2, w.Button3,
                                  w.Button13,    w.button_ende, w.Image1,     w.Label3,  w.button_drucken,
                                  w.label_name1, w.label_name2, w.label_name3};
    for (QWidget *control : design) {
        QCOMPARE(control->parentWidget(), page);
        QVERIFY2(!control->geometry().intersects(bericht->geometry()), qPrintable(control->objectName()));
    }
    // Alt+B presses it.
    started.prompter.cancelFile();
    QTest::keySequence(&w, QKeySequence(Qt::ALT | Qt::Key_B));
    QTRY_VERIFY(started.prompter.scriptDone());  // a mnemonic clicks after a short animation
    QCOMPARE(started.prompter.asked().constLast().kind, ScriptedPrompter::Kind::Save);
    w.close();
}

void tst_reportbutton::savesTheReportWhereChosen_data()
{
    QTest::addColumn<QString>("chosen");  // relative to the data file's folder; empty: cancelled
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");  // the information box's start
    QTest::addColumn<Button>("pressed");   // in the box, when it offers a choice
    const QString saved = QStringLiteral("Der Bericht ist gespeichert:\n");
    QTest::newRow("the proposed name, OK") << "drei-Bericht.pdf" << true << saved << Button::Ok;
    QTest::newRow("the proposed name, opened") << "drei-Bericht.pdf" << true << saved << Button::Open;
    QTest::newRow("another folder, opened") << "anderswo/mein Bericht.pdf" << true << saved << Button::Open;
    QTest::newRow("cancelled: nothing") << "" << false << "" << Button::Ok;
    QTest::newRow("a folder that is missing")
        << "fehlt/drei-Bericht.pdf" << false << "Der Bericht lässt sich nicht speichern:" << Button::Ok;
}

void tst_reportbutton::savesTheReportWhereChosen()
{
    QFETCH(QString, chosen);
    QFETCH(bool, written);
    QFETCH(QString, message);
    QFETCH(Button, pressed);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("anderswo")));
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));
    ViewerStub viewer;

    const QString path = chosen.isEmpty() ? QString() : dir.filePath(chosen);
    started.prompter.chooseFile(path);
    if (!message.isEmpty())
        started.prompter.press(pressed);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());

    // The save dialog proposed the report's name in the data file's folder.
    const auto &save = started.prompter.asked()[2];
    QCOMPARE(save.kind, ScriptedPrompter::Kind::Save);
    QCOMPARE(save.file.fileName, QStringLiteral("drei-Bericht.pdf"));
    QCOMPARE(QDir(save.file.initialFolder), QDir(dir.path()));
    QVERIFY(save.file.filter.contains(QStringLiteral("*.pdf")));

    QCOMPARE(started.prompter.texts().size(), message.isEmpty() ? 1 : 2);  // after the graphics question
    if (!message.isEmpty())
        QVERIFY2(started.prompter.texts().constLast().startsWith(message),
                 qPrintable(started.prompter.texts().join(QLatin1Char('|'))));
    QCOMPARE(!path.isEmpty() && QFile::exists(path), written);
    if (written) {
        QVERIFY(IsReportOfTeam(PdfText(path)));
        // The box names the file where it went, and offers to open it.
        const auto &box = started.prompter.asked().constLast();
        QCOMPARE(box.kind, ScriptedPrompter::Kind::Inform);
        QCOMPARE(box.text, message + QDir::toNativeSeparators(path));
        QCOMPARE(box.buttons, (QList<Button>{Button::Open, Button::Ok}));
    }
    const bool opened = written && pressed == Button::Open;
    QCOMPARE(viewer.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    started.window.close();
}

void tst_reportbutton::printsTheSameReportWithItsMargins_data()
{
    QTest::addColumn<QString>("how");  // "Ctrl+P" or the button
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("Ctrl+P to a file, A4") << "Ctrl+P" << true << QPageSize::A4;
    QTest::newRow("Drucken… to a file, Letter") << "Drucken…" << true << QPageSize::Letter;
    QTest::newRow("Drucken…, print dialog cancelled") << "Drucken…" << false << QPageSize::A4;
}

// A print dialog that gives a file (the prompter stands in for one; the
// program's own offers paper only) gets the same pages as the button, 15 mm
// from the paper's edge; no file is proposed for printing.
void tst_reportbutton::printsTheSameReportWithItsMargins()
{
    QFETCH(QString, how);
    QFETCH(bool, printed);
    QFETCH(QPageSize::PageSizeId, paper);
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));

    const QString printout = dir.filePath(QStringLiteral("druck.pdf"));
    const QString saved = dir.filePath(QStringLiteral("gespeichert.pdf"));
    started.prompter.printToFile(printed ? printout : QString(), paper).chooseFile(saved).acknowledge();
    if (how == QStringLiteral("Ctrl+P"))
        QTest::keySequence(&started.window, QKeySequence::Print);
    else
        QTest::mouseClick(started.window.button_drucken, Qt::LeftButton);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());
    const auto &print = started.prompter.asked()[2];
    QCOMPARE(print.kind, ScriptedPrompter::Kind::Print);
    // The file is "Bericht…"'s to propose; printing goes to paper.
    QCOMPARE(print.file.fileName, QString());
    QCOMPARE(started.prompter.asked()[3].file.fileName, QStringLiteral("drei-Bericht.pdf"));
    QCOMPARE(QFile::exists(printout), printed);
    if (!printed) {
        started.window.close();
        return;
    }
    const QString text = PdfText(printout);
    QVERIFY(IsReportOfTeam(text));
    // The paper may differ from the file's A4, which moves lines about; the
    // lines themselves are the same.
    QCOMPARE(Lines(text), Lines(PdfText(saved)));
    QTemporaryDir pictures;
    const QList<QImage> pages = RenderPages(printout, pictures.path());
    QVERIFY(!pages.isEmpty());
    const QString fault = MarginFaultOfPages(pages, verrant::kReportMarginMillimetres);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QSizeF paperSize = QPageSize(paper).size(QPageSize::Millimeter);
    const QSizeF printedSize = InkOf(pages.constFirst())->paper;
    QVERIFY(std::abs(printedSize.width() - paperSize.width()) < 2 * kInkPixelMillimetres);
    QVERIFY(std::abs(printedSize.height() - paperSize.height()) < 2 * kInkPixelMillimetres);
    started.window.close();
}

QTEST_MAIN(tst_reportbutton)
#include "tst_reportbutton.moc"
