// "&Bericht…" and Ctrl+P in Verrant's main window: the report saved through
// the save dialog or printed through the print dialog, both answered
// through the prompt seam; the design's own controls left as they were.
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamtable.h"
#include "verrant.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace verranttest;
using platform::Button;
using testsupport::ScriptedPrompter;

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
    void ctrlPPrintsTheSameReport_data();
    void ctrlPPrintsTheSameReport();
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
    const QList<QWidget *> design{w.Label18,  w.Edit1,       w.Button1, w.Button2, w.Button3,
                                  w.Button13, w.button_ende, w.Image1,  w.Label3};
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
    QTest::addColumn<QString>("message");  // information box, if any
    QTest::newRow("the proposed name") << "drei-Bericht.pdf" << true << "";
    QTest::newRow("another folder") << "anderswo/mein Bericht.pdf" << true << "";
    QTest::newRow("cancelled: nothing") << "" << false << "";
    QTest::newRow("a folder that is missing")
        << "fehlt/drei-Bericht.pdf" << false << "Der Bericht lässt sich nicht speichern:";
}

void tst_reportbutton::savesTheReportWhereChosen()
{
    QFETCH(QString, chosen);
    QFETCH(bool, written);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("anderswo")));
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));

    const QString path = chosen.isEmpty() ? QString() : dir.filePath(chosen);
    started.prompter.chooseFile(path);
    if (!message.isEmpty())
        started.prompter.acknowledge();
    QTest::mouseClick(started.window.findChild<QPushButton *>(QStringLiteral("button_bericht")), Qt::LeftButton);
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());

    // The save dialog proposed the report's name in the data file's folder.
    const auto &save = started.prompter.asked()[2];
    QCOMPARE(save.kind, ScriptedPrompter::Kind::Save);
    QCOMPARE(save.file.fileName, QStringLiteral("drei-Bericht.pdf"));
    QCOMPARE(QDir(save.file.initialFolder), QDir(dir.path()));
    QVERIFY(save.file.filter.contains(QStringLiteral("*.pdf")));

    if (!message.isEmpty())
        QVERIFY2(started.prompter.texts().constLast().startsWith(message),
                 qPrintable(started.prompter.texts().join(QLatin1Char('|'))));
    else
        QCOMPARE(started.prompter.texts().size(), 1);  // the graphics question only
    QCOMPARE(!path.isEmpty() && QFile::exists(path), written);
    if (written)
        QVERIFY(IsReportOfTeam(PdfText(path)));
    started.window.close();
}

void tst_reportbutton::ctrlPPrintsTheSameReport_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("printed to a file") << true;
    QTest::newRow("print dialog cancelled") << false;
}

// The print dialog's "print to file" gives the same pages as the button.
void tst_reportbutton::ctrlPPrintsTheSameReport()
{
    QFETCH(bool, printed);
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));

    const QString printout = dir.filePath(QStringLiteral("druck.pdf"));
    const QString saved = dir.filePath(QStringLiteral("gespeichert.pdf"));
    started.prompter.printToFile(printed ? printout : QString()).chooseFile(saved);
    QTest::keySequence(&started.window, QKeySequence::Print);
    QTest::mouseClick(started.window.findChild<QPushButton *>(QStringLiteral("button_bericht")), Qt::LeftButton);
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());
    QCOMPARE(started.prompter.asked()[2].kind, ScriptedPrompter::Kind::Print);
    QCOMPARE(QFile::exists(printout), printed);
    if (printed) {
        const QString text = PdfText(printout);
        QVERIFY(IsReportOfTeam(text));
        // The printer's paper may differ from the file's A4, which moves
        // lines about; the lines themselves are the same.
        QCOMPARE(Lines(text), Lines(PdfText(saved)));
    }
    started.window.close();
}

QTEST_MAIN(tst_reportbutton)
#include "tst_reportbutton.moc"
