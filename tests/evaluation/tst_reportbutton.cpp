// "&Bericht…", "&Drucken…" and Ctrl+P in Verrant's main window: the report
// saved through the save dialog, said where, and opened in a (stand-in)
// viewer, or printed through the print dialog with its margins; dialogs
// answered through the prompt seam; the design's own controls left as they
// were.
#include "bericht1.h"
#include "files.h"
#include "modal.h"
#include "paaren1.h"
#include "pageink.h"
#include "reportoutput.h"
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamrecord.h"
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
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace verranttest;
using platform::Button;
using testsupport::ModalHandler;
using testsupport::ScriptedPrompter;
using testsupport::ViewerStub;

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

// Answers the dialog "Bericht…" opens with one of its choices and "Weiter".
std::unique_ptr<ModalHandler> ChooseReport(ReportKind kind)
{
    return std::make_unique<ModalHandler>(testsupport::IsA<Tbericht1frm>(), [kind](QWidget *window) {
        auto *dialog = qobject_cast<Tbericht1frm *>(window);
        const QList<QRadioButton *> choices{dialog->RadioButton1, dialog->RadioButton2, dialog->RadioButton3,
                                            dialog->RadioButton4};
        choices[int(kind)]->setChecked(true);
        dialog->b_ok->click();
    });
}

QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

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
    void init() { teamGLOBAL::ResetProgramState(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void buttonSitsInFreeSpaceAndAltBPressesIt();
    void savesTheReportWhereChosen_data();
    void savesTheReportWhereChosen();
    void printsTheSameReportWithItsMargins_data();
    void printsTheSameReportWithItsMargins();
    void severalFilesMakeOneTeamAndAnUnusableOneIsSaid();
    void tooManyMembersAreRefusedWithTheLimit();
    void comparisonAsksForTheEarlierSurvey();
    void comparisonWithHiddenNamesIsRefused();
    void cancelledChoiceAsksNothingMore();
    void choiceDialogIsReachedByKeysAndNamed();
    void handoutsGoIntoTheFolderChosen();
    void pairingDialogPairsAndUndoesByKeys();
    void comparisonWritesThePairsMadeInTheWindow();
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
    const auto dialog = ChooseReport(ReportKind::ThisTeam);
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
    const auto dialog = ChooseReport(ReportKind::ThisTeam);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(dialog->handled());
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
    const auto dialog = ChooseReport(ReportKind::ThisTeam);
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

// The multi-select dialog starts at the shown file, already chosen; a broken
// file among those chosen is named with its reason, the report is made of
// the others and proposed beside the first of them.
void tst_reportbutton::severalFilesMakeOneTeamAndAnUnusableOneIsSaid()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    const QString other = dir.filePath(TeamTable().constFirst().fileName);
    QVERIFY(SaveTableTeam(TeamTable().constFirst(), other));
    const QString broken = dir.filePath(QStringLiteral("kaputt.dat"));
    QVERIFY(testsupport::WriteFile(broken, "kein Team"));
    StartedWindow started;
    QVERIFY(Start(started, data));

    const QString pdf = dir.filePath(QStringLiteral("team.pdf"));
    started.prompter.chooseFiles({data, broken, other}).acknowledge().chooseFile(pdf).press(Button::Ok);
    const auto dialog = ChooseReport(ReportKind::SeveralFiles);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(dialog->handled());
    QVERIFY(started.prompter.scriptDone());
    QVERIFY2(started.prompter.surprises().isEmpty(), qPrintable(started.prompter.surprises().join('|')));

    const auto &open = started.prompter.asked()[2];  // after the start's open dialog and question
    QCOMPARE(open.kind, ScriptedPrompter::Kind::OpenFiles);
    QCOMPARE(open.file.fileName, Team().fileName);
    QCOMPARE(QDir(open.file.initialFolder), QDir(dir.path()));
    const auto &unusable = started.prompter.asked()[3];
    QCOMPARE(unusable.kind, ScriptedPrompter::Kind::Inform);
    QVERIFY2(unusable.text.contains(QDir::toNativeSeparators(broken)) && unusable.text.contains("zu kurz"),
             qPrintable(unusable.text));
    const auto &save = started.prompter.asked()[4];
    QCOMPARE(save.kind, ScriptedPrompter::Kind::Save);
    QCOMPARE(save.file.fileName, QStringLiteral("drei-kombiniert-Bericht.pdf"));
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("ein Team aus 2 Dateien")));
    QVERIFY(text.contains(TeamTable().constFirst().members.constFirst().name));
    QVERIFY(IsReportOfTeam(text));
    QVERIFY(started.prompter.texts().constLast().startsWith(QStringLiteral("Der Bericht ist gespeichert:")));
    started.window.close();
}

void tst_reportbutton::tooManyMembersAreRefusedWithTheLimit()
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files << dir.filePath(QStringLiteral("team%1.dat").arg(i));
        QVERIFY(SaveTableTeam(Team(), files.constLast()));
    }
    StartedWindow started;
    started.prompter.chooseFile(files.constFirst()).answer(Button::No);
    started.window.show();
    QVERIFY(QTest::qWaitFor([&] { return started.window.Edit1->text() == QStringLiteral("3"); }));
    started.prompter.chooseFiles(files).acknowledge();
    const auto dialog = ChooseReport(ReportKind::SeveralFiles);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());
    QVERIFY2(started.prompter.texts().constLast().contains(QStringLiteral("höchstens 12")),
             qPrintable(started.prompter.texts().constLast()));
    QCOMPARE(started.prompter.asked().constLast().kind, ScriptedPrompter::Kind::Inform);  // no save dialog
    started.window.close();
}

void tst_reportbutton::comparisonAsksForTheEarlierSurvey()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    // The earlier survey had one member; reading it leaves the shown team as it is.
    const QString earlier = dir.filePath(QStringLiteral("vorher.dat"));
    QVERIFY(SaveTableTeam(TeamTable().constFirst(), earlier));
    StartedWindow started;
    QVERIFY(Start(started, data));

    const QString pdf = dir.filePath(QStringLiteral("vergleich.pdf"));
    started.prompter.chooseFile(earlier).chooseFile(pdf).press(Button::Ok);
    const auto dialog = ChooseReport(ReportKind::Comparison);
    // No name in both: the members of each survey are offered for pairing,
    // and none are paired.
    QStringList offeredEarlier, offeredLater;
    ModalHandler pairing(testsupport::IsA<Tpaaren1frm>(), [&](QWidget *window) {
        auto *paaren1frm = qobject_cast<Tpaaren1frm *>(window);
        offeredEarlier = ListTexts(paaren1frm->ListBox1);
        offeredLater = ListTexts(paaren1frm->ListBox2);
        paaren1frm->b_ok->click();
    });
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(pairing.handled());
    QCOMPARE(offeredEarlier, QStringList{TeamTable().constFirst().members[0].name});
    QStringList laterNames;
    for (const TableMember &member : Team().members)
        laterNames << member.name;
    QCOMPARE(offeredLater, laterNames);
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());
    const auto &open = started.prompter.asked()[2];
    QCOMPARE(open.kind, ScriptedPrompter::Kind::Open);
    QCOMPARE(QDir(open.file.initialFolder), QDir(dir.path()));
    QCOMPARE(started.prompter.asked()[3].file.fileName, QStringLiteral("drei-Vergleich.pdf"));
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Vergleich zweier Ermittlungen")));
    QVERIFY(text.contains(QStringLiteral("vorher.dat")) && text.contains(Team().fileName));
    QCOMPARE(int(teamGLOBAL::teamData.count), 3);
    QCOMPARE(teamGLOBAL::teamFileName, data);
    started.window.close();
}

// With the names hidden a comparison could only match members by their
// number in each file, which need not be the same person: it says why not
// and asks for no file.
void tst_reportbutton::comparisonWithHiddenNamesIsRefused()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    teamGLOBAL::SetNamesHidden(true);
    StartedWindow started;
    QVERIFY(Start(started, data));
    const qsizetype before = started.prompter.asked().size();
    started.prompter.acknowledge();
    const auto dialog = ChooseReport(ReportKind::Comparison);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QTRY_VERIFY(started.prompter.scriptDone());
    QCOMPARE(started.prompter.asked().size(), before + 1);
    const auto &told = started.prompter.asked().constLast();
    QCOMPARE(told.kind, ScriptedPrompter::Kind::Inform);
    QVERIFY2(told.text.contains(QStringLiteral("mit ausgeblendeten Namen geht das nicht")), qPrintable(told.text));
    QVERIFY(started.prompter.surprises().isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{Team().fileName});
    started.window.close();
}

void tst_reportbutton::cancelledChoiceAsksNothingMore()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));
    const qsizetype before = started.prompter.asked().size();
    ModalHandler cancel(testsupport::IsA<Tbericht1frm>(),
                        [](QWidget *window) { qobject_cast<Tbericht1frm *>(window)->b_abbrechen->click(); });
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(cancel.handled());
    QCOMPARE(started.prompter.asked().size(), before);
    started.window.close();
}

// Alt with the underlined letter picks a choice, the arrow keys move among
// them, Enter goes on; a screen reader hears the question and what each
// choice leads to.
void tst_reportbutton::choiceDialogIsReachedByKeysAndNamed()
{
    Tbericht1frm dialog;
    dialog.show();
    dialog.activateWindow();  // no window manager activates it on a bare X server
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bericht"));
    QCOMPARE(dialog.accessibleName(), QStringLiteral("Welcher Bericht soll es sein?"));
    QCOMPARE(QApplication::focusWidget(), dialog.RadioButton1);
    QCOMPARE(dialog.Chosen(), ReportKind::ThisTeam);
    for (QRadioButton *choice : {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3, dialog.RadioButton4})
        QVERIFY2(!choice->accessibleDescription().isEmpty(), qPrintable(choice->text()));

    QTest::keyClick(&dialog, Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(dialog.RadioButton3->isChecked());
    QCOMPARE(dialog.Chosen(), ReportKind::Comparison);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTRY_COMPARE(dialog.Chosen(), ReportKind::SeveralFiles);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Chosen(), ReportKind::SeveralFiles);

    // Alt+H: the handouts.
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(dialog.RadioButton4->isChecked());
    QCOMPARE(dialog.Chosen(), ReportKind::Handouts);
    dialog.reject();
}

// "Handzettel": the save dialog proposes the first member's handout beside
// the data file; every member's handout goes into the folder chosen under
// its own name, each with that member alone, and the box names them all.
void tst_reportbutton::handoutsGoIntoTheFolderChosen()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zettel")));
    const QString data = dir.filePath(Team().fileName);
    QVERIFY(SaveTableTeam(Team(), data));
    StartedWindow started;
    QVERIFY(Start(started, data));
    started.prompter.chooseFile(dir.filePath(QStringLiteral("zettel/egal.pdf"))).acknowledge();
    const auto dialog = ChooseReport(ReportKind::Handouts);
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    QVERIFY(dialog->handled());
    QVERIFY(started.prompter.scriptDone());
    QVERIFY(started.prompter.surprises().isEmpty());

    const auto &save = started.prompter.asked()[2];
    QCOMPARE(save.kind, ScriptedPrompter::Kind::Save);
    QVERIFY2(save.file.fileName.startsWith(QStringLiteral("drei-1")), qPrintable(save.file.fileName));
    QCOMPARE(QDir(save.file.initialFolder), QDir(dir.path()));

    const QStringList written = QDir(dir.filePath(QStringLiteral("zettel"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written.size(), Team().members.size());
    const QString box = started.prompter.texts().constLast();
    QVERIFY2(box.startsWith(QStringLiteral("Die Handzettel sind gespeichert:\n")), qPrintable(box));
    for (int m = 1; m <= int(Team().members.size()); ++m) {
        const QString file = written[m - 1];
        QVERIFY2(file.startsWith(QStringLiteral("drei-%1").arg(m)), qPrintable(file));
        QVERIFY2(box.contains(file), qPrintable(box));
        const QString text = PdfText(dir.filePath(QStringLiteral("zettel/") + file));
        for (int other = 1; other <= int(Team().members.size()); ++other) {
            const QString name = Team().members[other - 1].name;
            if (!name.isEmpty())
                QCOMPARE(text.contains(name), other == m);
        }
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("zettel/egal.pdf"))));
    started.window.close();
}

// Alt+F and Alt+S go to the lists, the arrow keys choose, Alt+P pairs the
// two chosen, Alt+L undoes the pair chosen under "Gepaart"; a screen
// reader hears every list's name and what each button does.
void tst_reportbutton::pairingDialogPairsAndUndoesByKeys()
{
    Tpaaren1frm dialog({"Hans", "Ben"}, {"Anna", "Johannes"});
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (QWidget *control : std::initializer_list<QWidget *>{dialog.ListBox1, dialog.ListBox2, dialog.ListBox3})
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    for (QPushButton *button : {dialog.b_paaren, dialog.b_loesen, dialog.b_ok})
        QVERIFY2(!button->accessibleDescription().isEmpty(), qPrintable(button->text()));
    QVERIFY(!dialog.b_loesen->isEnabled());

    auto key = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    };
    key(Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox1);
    // Reached by a key, a list has its first entry chosen.
    QCOMPARE(dialog.ListBox1->currentRow(), 0);
    key(Qt::Key_Down);
    QCOMPARE(dialog.ListBox1->currentItem()->text(), QStringLiteral("Ben"));
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox2);
    QCOMPARE(dialog.ListBox2->currentRow(), 0);
    QVERIFY(dialog.b_paaren->isEnabled());
    key(Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(dialog.ListBox3->count(), 1);
    QCOMPARE(dialog.ListBox3->item(0)->text(), QStringLiteral("Ben = Anna"));
    QCOMPARE(ListTexts(dialog.ListBox1), QStringList{"Hans"});
    QCOMPARE(ListTexts(dialog.ListBox2), QStringList{"Johannes"});
    QCOMPARE(dialog.Pairs().size(), 1);
    QCOMPARE(dialog.Pairs()[0].earlier, QStringLiteral("Ben"));
    QCOMPARE(dialog.Pairs()[0].later, QStringLiteral("Anna"));

    // Undone: both names back in their lists, no pair left.
    key(Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox3);
    key(Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(dialog.ListBox3->count(), 0);
    QCOMPARE(dialog.Pairs().size(), 0);
    QCOMPARE(ListTexts(dialog.ListBox1).size(), 2);
    QVERIFY(ListTexts(dialog.ListBox2).contains(QStringLiteral("Anna")));
    key(Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Hans before, Johannes after: paired in the window's dialog, they are one
// page of the comparison, and its team page says the pair was made by hand.
void tst_reportbutton::comparisonWritesThePairsMadeInTheWindow()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("nachher.dat"));
    const QString earlier = dir.filePath(QStringLiteral("vorher.dat"));
    QVERIFY(testsupport::TeamRecord()
                .setCount(1)
                .setAnswers(1, testsupport::AllAnswers(1))
                .setNameFromText(1, "Johannes")
                .setDone(1, 1)
                .writeTo(data));
    QVERIFY(testsupport::TeamRecord()
                .setCount(1)
                .setAnswers(1, testsupport::AllAnswers(2))
                .setNameFromText(1, "Hans")
                .setDone(1, 1)
                .writeTo(earlier));
    ScriptedPrompter prompter;
    prompter.chooseFile(data).answer(Button::No);
    Tverrantfrm window;
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.Edit1->text() == QStringLiteral("1"); }));

    const QString pdf = dir.filePath(QStringLiteral("vergleich.pdf"));
    prompter.chooseFile(earlier).chooseFile(pdf).press(Button::Ok);
    const auto dialog = ChooseReport(ReportKind::Comparison);
    ModalHandler pairing(testsupport::IsA<Tpaaren1frm>(), [](QWidget *shown) {
        auto *paaren1frm = qobject_cast<Tpaaren1frm *>(shown);
        paaren1frm->ListBox1->setCurrentRow(0);
        paaren1frm->ListBox2->setCurrentRow(0);
        paaren1frm->b_paaren->click();
        paaren1frm->b_ok->click();
    });
    QTest::mouseClick(window.button_bericht, Qt::LeftButton);
    QVERIFY(pairing.handled());
    QVERIFY(prompter.scriptDone());
    const QString text = PdfText(pdf).simplified();
    QVERIFY2(text.contains(QStringLiteral("Von Hand zugeordnet: Hans = Johannes")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Vergleich: Johannes")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Nur in der")), qPrintable(text));
    window.close();
}

QTEST_MAIN(tst_reportbutton)
#include "tst_reportbutton.moc"
