// Verrant by mouse, as a trainer after a workshop would use it, with the
// real dialogs: a chart picture chosen by mistake in the open dialog (its
// filter switched to all files) is refused with the reason and the dialog
// comes back; the team file opened, the names read beside the member
// buttons; "Bericht…" saved where proposed, the box that says where, its
// "Öffnen" (a stand-in viewer) after "Dieses Team" in the report's choice
// dialog; several team files chosen at once as one team; "Drucken…"
// offering printers only, no file, and where none is set up saying that the
// PDF is "Bericht…"'s. Real pointer events through the X server (XTest),
// under the window manager openbox, on each screen (see CMakeLists.txt).
#include "bericht1.h"
#include "reportoutput.h"
#include "steps.h"
#include "teamfiles.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "teamtable.h"
#include "verrant.h"
#include "verrant1.h"
#include "viewerstub.h"
#include "xdesktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace verranttest;
using testsupport::ViewerStub;

namespace {

template <typename T>
T *Active()
{
    auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
    return modal && modal->isActiveWindow() ? modal : nullptr;
}

QMessageBox *ActiveBox(const QString &textStart)
{
    QMessageBox *box = Active<QMessageBox>();
    return box && box->text().startsWith(textStart) ? box : nullptr;
}

QAbstractButton *ButtonOf(QMessageBox *box, const QString &caption)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// The file dialog's list of files, in whichever view it shows.
QAbstractItemView *FileView(QFileDialog *dialog)
{
    for (const char *name : {"treeView", "listView"}) {
        auto *view = dialog->findChild<QAbstractItemView *>(QLatin1String(name));
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

// The row of `fileName` in the dialog's list, once the folder is read.
QModelIndex Entry(QFileDialog *dialog, const QString &fileName)
{
    QAbstractItemView *view = FileView(dialog);
    if (!view)
        return {};
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        if (index.data().toString() == fileName)
            return index;
    }
    return {};
}

// Where the entry of `fileName` is on the screen, scrolled into sight.
QPoint EntryPoint(QFileDialog *dialog, const QString &fileName)
{
    QAbstractItemView *view = FileView(dialog);
    const QModelIndex index = Entry(dialog, fileName);
    view->scrollTo(index);
    QRect place = view->visualRect(index);
    place.setWidth(std::min(place.width(), view->fontMetrics().horizontalAdvance(fileName)));
    return xdesktop::ScreenRect(view->viewport(), place).center();
}

void ClickEntry(QFileDialog *dialog, const QString &fileName) { xdesktop::Click(EntryPoint(dialog, fileName)); }

QLineEdit *FileNameField(QFileDialog *dialog) { return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }

QPushButton *AcceptButton(QFileDialog *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                     : QDialogButtonBox::Save)
                   : nullptr;
}

}  // namespace

class tst_verrantmouse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { teamGLOBAL::ResetProgramState(); }
    void wrongFileAgainThenReportByMouse();
    void severalTeamFilesAsOneTeamByMouse();
    void chartWindowMaximisedAndFullScreen();
    void membersShownAndHiddenByPointerAndKeys();

private:
    QTemporaryDir m_config;
};

void tst_verrantmouse::initTestCase()
{
    // Settings of its own: neither the user's remembered folder read nor
    // changed.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void tst_verrantmouse::wrongFileAgainThenReportByMouse()
{
    QTemporaryDir folder;
    const TableTeam &team = TeamTable().constLast();
    const QString data = folder.filePath(team.fileName);
    QVERIFY(SaveTableTeam(team, data));
    // A chart picture beside the team file, as "Schließen" saves them.
    const QString picture = folder.filePath(QStringLiteral("TEAM1.jpg"));
    QImage chart(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            chart.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QVERIFY(chart.save(picture, "JPEG"));
    QVERIFY(QFileInfo(picture).size() > teamGLOBAL::kRecordSize);  // as long as a record, or longer
    // The trainer's last team file was here: the dialog starts in this folder.
    platform::RememberTeamFile(data);
    const QString proposed = verrant::ProposedReportPath(data);
    const bool systemPrinter = !QPrinterInfo::defaultPrinter().isNull();

    ViewerStub viewer;
    Tverrantfrm main;
    QPointer<QFileDialog> first;
    QString refusal, againIn, report, noPrinter;
    QStringList printChoices;
    main.show();

    testsupport::Steps steps;
    steps
        .then(
            QStringLiteral("the open dialog, its folder read"),
            [&] {
                first = Active<QFileDialog>();
                return first && Entry(first, QFileInfo(data).fileName()).isValid();
            },
            [&] { xdesktop::ClickCentre(first->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))); })
        .then(
            QStringLiteral("the filter's list open"),
            [&] { return first->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->view()->isVisible(); },
            [&] {
                QAbstractItemView *list = first->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->view();
                const QRect allFiles = list->visualRect(list->model()->index(1, 0));
                xdesktop::Click(xdesktop::ScreenRect(list->viewport(), allFiles).center());
            })
        .then(
            QStringLiteral("\"Alle Dateien\" shows the picture"),
            [&] { return Entry(first, QStringLiteral("TEAM1.jpg")).isValid(); },
            [&] { ClickEntry(first, QStringLiteral("TEAM1.jpg")); })
        .then(
            QStringLiteral("the picture chosen"),
            [&] { return FileNameField(first)->text() == QStringLiteral("TEAM1.jpg"); },
            [&] { xdesktop::ClickCentre(AcceptButton(first)); })
        .then(
            QStringLiteral("the file refused with its reason"),
            [&] { return ActiveBox(QStringLiteral("Datei lässt sich nicht öffnen")) != nullptr; },
            [&] {
                QMessageBox *box = Active<QMessageBox>();
                refusal = box->text();
                xdesktop::ClickCentre(ButtonOf(box, QStringLiteral("OK")));
            })
        .then(
            QStringLiteral("the open dialog again, its folder read"),
            [&] {
                QFileDialog *again = Active<QFileDialog>();
                return again && again != first && Entry(again, QFileInfo(data).fileName()).isValid();
            },
            [&] {
                QFileDialog *again = Active<QFileDialog>();
                againIn = again->directory().absolutePath();
                ClickEntry(again, QFileInfo(data).fileName());
            })
        .then(
            QStringLiteral("the team file chosen"),
            [&] { return FileNameField(Active<QFileDialog>())->text() == QFileInfo(data).fileName(); },
            [&] { xdesktop::ClickCentre(AcceptButton(Active<QFileDialog>())); })
        .then(
            QStringLiteral("the graphics question"),
            [&] { return ActiveBox(QStringLiteral("Sollen die Grafiken abgespeichert werden?")) != nullptr; },
            [&] { xdesktop::ClickCentre(ButtonOf(Active<QMessageBox>(), QStringLiteral("&Nein"))); })
        .then(
            QStringLiteral("the team shown"),
            [&] { return main.isActiveWindow() && main.Edit1->text() == QStringLiteral("3"); },
            [&] { xdesktop::ClickCentre(main.button_bericht); })
        .then(
            QStringLiteral("the report's choice, \"Dieses Team\" chosen"),
            [&] {
                auto *choice = Active<Tbericht1frm>();
                return choice && choice->RadioButton1->isChecked();
            },
            [&] { xdesktop::ClickCentre(Active<Tbericht1frm>()->b_ok); })
        .then(
            QStringLiteral("the save dialog proposes the report beside the data file"),
            [&] {
                QFileDialog *save = Active<QFileDialog>();
                return save && save->acceptMode() == QFileDialog::AcceptSave
                    && QDir(save->directory()) == QDir(folder.path())
                    && FileNameField(save)->text() == QFileInfo(proposed).fileName();
            },
            [&] { xdesktop::ClickCentre(AcceptButton(Active<QFileDialog>())); })
        .then(
            QStringLiteral("the box says where the report went"),
            [&] { return ActiveBox(QStringLiteral("Der Bericht ist gespeichert")) != nullptr; },
            [&] {
                report = Active<QMessageBox>()->text();
                xdesktop::ClickCentre(ButtonOf(Active<QMessageBox>(), QStringLiteral("Öffnen")));
            })
        .then(
            QStringLiteral("the viewer asked, back in the main window"),
            [&] { return !viewer.opened.isEmpty() && main.isActiveWindow(); },
            [&] {
                // Printing next must not make the file again.
                QFile::remove(proposed);
                xdesktop::ClickCentre(main.button_drucken);
            })
        .then(
            QStringLiteral("the print dialog"), [&] { return Active<QPrintDialog>() != nullptr; },
            [&] {
                QPrintDialog *print = Active<QPrintDialog>();
                const QComboBox *printers = print->findChild<QComboBox *>(QStringLiteral("printers"));
                for (int i = 0; printers && i < printers->count(); ++i)
                    printChoices << printers->itemText(i);
                // "Drucken" only where no printer would put it on paper.
                auto *buttons = print->findChild<QDialogButtonBox *>();
                xdesktop::ClickCentre(buttons->button(systemPrinter ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok));
            })
        .then(
            QStringLiteral("without a printer, the box that points to Bericht…"),
            [&] { return systemPrinter || ActiveBox(QStringLiteral("Es ist kein Drucker eingerichtet")) != nullptr; },
            [&] {
                if (systemPrinter)
                    return;
                noPrinter = Active<QMessageBox>()->text();
                xdesktop::ClickCentre(ButtonOf(Active<QMessageBox>(), QStringLiteral("OK")));
            })
        .then(
            QStringLiteral("back in the main window"), [&] { return main.isActiveWindow(); },
            [&] { xdesktop::ClickCentre(main.button_ende); });
    steps.start();
    QTRY_VERIFY2_WITH_TIMEOUT(steps.done() || steps.failed(), qPrintable(steps.state()), 120000);
    QVERIFY2(steps.done(), qPrintable(steps.state()));
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(refusal,
             QStringLiteral("Datei lässt sich nicht öffnen\n\nDie Datei „%1“ enthält keine gültige "
                            "Quillon-Ermittlung.")
                 .arg(picture));
    QCOMPARE(QDir(againIn), QDir(folder.path()));
    QCOMPARE(teamGLOBAL::teamFileName, data);
    QCOMPARE(main.label_name1->text(),
             team.members[0].name.isEmpty() ? QStringLiteral("(ohne Namen)") : team.members[0].name);
    QCOMPARE(report, QStringLiteral("Der Bericht ist gespeichert:\n") + QDir::toNativeSeparators(proposed));
    QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(proposed)});
    // The dialog offers printers only; nothing was printed into a file.
    for (const QString &choice : printChoices)
        QVERIFY2(!choice.contains(QStringLiteral("PDF")), qPrintable(choice));
    QVERIFY(!QFileInfo::exists(proposed));
    if (systemPrinter)
        QSKIP("A printer is set up here: the print dialog was cancelled rather than print on paper.");
    QCOMPARE(noPrinter,
             QStringLiteral("Es ist kein Drucker eingerichtet.\n\nAls PDF-Datei speichert „Bericht…“ den Bericht."));
}

// "Bericht…", "Mehrere Teamdateien als ein Team" and "Weiter" clicked; in
// the open dialog the shown file is chosen already, a second one is added
// with Ctrl and a click; the report lands where proposed.
void tst_verrantmouse::severalTeamFilesAsOneTeamByMouse()
{
    QTemporaryDir folder;
    const TableTeam &team = TeamTable().constLast();
    const TableTeam &other = TeamTable().constFirst();
    const QString data = folder.filePath(team.fileName);
    const QString second = folder.filePath(other.fileName);
    QVERIFY(SaveTableTeam(team, data));
    QVERIFY(SaveTableTeam(other, second));
    const QString proposed = folder.filePath(QStringLiteral("drei-kombiniert-Bericht.pdf"));

    Tverrantfrm main;
    main.OpenAtStart(data);
    QStringList preselected, chosen;
    QString saved;
    main.show();
    auto openFiles = [] {
        QFileDialog *open = Active<QFileDialog>();
        return open && open->fileMode() == QFileDialog::ExistingFiles ? open : nullptr;
    };
    testsupport::Steps steps;
    steps
        .then(
            QStringLiteral("the graphics question"),
            [&] { return ActiveBox(QStringLiteral("Sollen die Grafiken abgespeichert werden?")) != nullptr; },
            [&] { xdesktop::ClickCentre(ButtonOf(Active<QMessageBox>(), QStringLiteral("&Nein"))); })
        .then(
            QStringLiteral("the team shown"),
            [&] { return main.isActiveWindow() && main.Edit1->text() == QStringLiteral("3"); },
            [&] { xdesktop::ClickCentre(main.button_bericht); })
        .then(
            QStringLiteral("the report's choice"), [&] { return Active<Tbericht1frm>() != nullptr; },
            [&] { xdesktop::ClickCentre(Active<Tbericht1frm>()->RadioButton2); })
        .then(
            QStringLiteral("\"Mehrere Teamdateien als ein Team\" chosen"),
            [&] { return Active<Tbericht1frm>() && Active<Tbericht1frm>()->RadioButton2->isChecked(); },
            [&] { xdesktop::ClickCentre(Active<Tbericht1frm>()->b_ok); })
        .then(
            QStringLiteral("the open dialog for several files, its folder read"),
            [&] { return openFiles() && Entry(openFiles(), other.fileName).isValid(); },
            [&] {
                preselected = openFiles()->selectedFiles();
                xdesktop::ClickWith(QStringLiteral("ctrl"), EntryPoint(openFiles(), other.fileName));
            })
        .then(
            QStringLiteral("the second file added"), [&] { return openFiles()->selectedFiles().size() == 2; },
            [&] {
                chosen = openFiles()->selectedFiles();
                xdesktop::ClickCentre(AcceptButton(openFiles()));
            })
        .then(
            QStringLiteral("the save dialog proposes the report beside the first file"),
            [&] {
                QFileDialog *save = Active<QFileDialog>();
                return save && save->acceptMode() == QFileDialog::AcceptSave
                    && FileNameField(save)->text() == QFileInfo(proposed).fileName();
            },
            [&] { xdesktop::ClickCentre(AcceptButton(Active<QFileDialog>())); })
        .then(
            QStringLiteral("the box says where the report went"),
            [&] { return ActiveBox(QStringLiteral("Der Bericht ist gespeichert")) != nullptr; },
            [&] {
                saved = Active<QMessageBox>()->text();
                xdesktop::ClickCentre(ButtonOf(Active<QMessageBox>(), QStringLiteral("OK")));
            })
        .then(
            QStringLiteral("back in the main window"), [&] { return main.isActiveWindow(); },
            [&] { xdesktop::ClickCentre(main.button_ende); });
    steps.start();
    QTRY_VERIFY2_WITH_TIMEOUT(steps.done() || steps.failed(), qPrintable(steps.state()), 120000);
    QVERIFY2(steps.done(), qPrintable(steps.state()));
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(preselected, QStringList{data});
    std::sort(chosen.begin(), chosen.end());
    QStringList both{data, second};
    std::sort(both.begin(), both.end());
    QCOMPARE(chosen, both);
    QCOMPARE(saved, QStringLiteral("Der Bericht ist gespeichert:\n") + QDir::toNativeSeparators(proposed));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", proposed, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(QStringLiteral("ein Team aus 2 Dateien")), qPrintable(words));
    QVERIFY(words.contains(other.members.constFirst().name));
    QVERIFY(words.contains(team.members.constFirst().name));
}

// The chart window on a projector: maximised by the maximise button of the
// frame the window manager drew, back by the same button, on the whole
// screen with F11 and back; the page fills what the window has, and the
// picture keeps the design size all along.
void tst_verrantmouse::chartWindowMaximisedAndFullScreen()
{
    TeamRecord record;
    record.setCount(1);
    record.setAnswers(1, QList<int>(32, 1)).setNameFromText(1, QStringLiteral("Anna")).setDone(1, 1);
    teamGLOBAL::teamData = record.data();
    Tverrant1frm chart(nullptr);
    chart.ShowView(1);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const WId id = chart.winId();
    QTRY_VERIFY(xdesktop::FrameExtents(id).has_value());
    const QImage designed = chart.SnapshotPicture();
    const QSize opened = chart.size();
    const QRect work = xdesktop::WorkArea();
    const qreal ratio = chart.devicePixelRatioF();

    // openbox's title bar ends in the maximise button and the close box,
    // each about 16 device pixels wide with a gap: the maximise button's
    // middle lies 26 pixels in from the frame's right edge.
    const auto clickMaximiseButton = [&] {
        const QRect frame = xdesktop::FrameRect(id);
        const int titleHeight = xdesktop::FrameExtents(id)->top();
        xdesktop::Click(QPoint(frame.right() - 25, frame.top() + titleHeight / 2));
    };
    const auto pageFillsTheWindow = [&] {
        const qreal scale = qMin(qreal(chart.width()) / Tverrant1frm::DesignSize().width(),
                                 qreal(chart.height()) / Tverrant1frm::DesignSize().height());
        return qAbs(chart.PageScale() - scale) < 1e-9;
    };

    clickMaximiseButton();
    QTRY_VERIFY2(chart.windowState() & Qt::WindowMaximized, qPrintable(xdesktop::Describe(id)));
    QTRY_COMPARE(xdesktop::FrameRect(id).width(), work.width());
    QVERIFY(pageFillsTheWindow());
    QVERIFY(chart.width() * ratio > opened.width() * ratio || opened.width() * ratio >= work.width() - 2);
    QVERIFY(chart.SnapshotPicture() == designed);

    clickMaximiseButton();
    QTRY_VERIFY(!(chart.windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(chart.size(), opened);

    xdesktop::Key(QStringLiteral("F11"));
    QTRY_VERIFY(chart.windowState() & Qt::WindowFullScreen);
    const QRect screen(chart.screen()->geometry().topLeft() * ratio, chart.screen()->geometry().size() * ratio);
    QTRY_COMPARE(xdesktop::ClientRect(id), screen);
    QTRY_VERIFY(pageFillsTheWindow());
    QVERIFY(chart.SnapshotPicture() == designed);
    xdesktop::Key(QStringLiteral("F11"));
    QTRY_VERIFY(!(chart.windowState() & Qt::WindowFullScreen));
    QTRY_COMPARE(chart.size(), opened);
    chart.close();
}

// The members over the team's chart, turned on and each hidden and shown
// again by real pointer clicks on the check boxes and by keys, at the
// window's opening size and on the whole screen, where the boxes have
// grown with the page.
void tst_verrantmouse::membersShownAndHiddenByPointerAndKeys()
{
    TeamRecord record;
    record.setCount(2);
    record.setAnswers(1, QList<int>(32, 1)).setNameFromText(1, QStringLiteral("Anna"));
    record.setAnswers(2, QList<int>(32, 2)).setNameFromText(2, QStringLiteral("Ben"));
    teamGLOBAL::teamData = record.data();
    Tverrant1frm chart(nullptr);
    chart.ShowView(0);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const WId id = chart.winId();
    QTRY_VERIFY(xdesktop::FrameExtents(id).has_value());
    // Clicks go where the window manager has put the window once Qt knows,
    // and once the window's fitting to the screen (on its frame's first
    // report) has ended: the place stays the same a while.
    const auto placeSettled = [&] {
        constexpr int kSteadyReads = 3;
        constexpr int kReadsAtMost = 50;
        constexpr int kPauseMs = 100;
        QRect before;
        for (int steady = 0, read = 0; read < kReadsAtMost; ++read, QTest::qWait(kPauseMs)) {
            const QRect now = xdesktop::ClientRect(id);
            steady = now == before && now == xdesktop::ScreenRect(&chart) ? steady + 1 : 0;
            if (steady == kSteadyReads)
                return true;
            before = now;
        }
        return false;
    };
    QTRY_VERIFY(chart.isActiveWindow());
    QVERIFY(placeSettled());
    const chart::ProfileScene *scene = chart.Scene();
    // A check box takes clicks on its indicator and its text only; the rest
    // of its place is empty.
    const auto clickIndicator = [](const QCheckBox *box) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        xdesktop::Click(xdesktop::ScreenRect(box, indicator).center());
    };

    clickIndicator(chart.allMembersBox);
    QTRY_VERIFY(chart.allMembersBox->isChecked());
    QCOMPARE(scene->MemberCount(), 2);
    QTRY_VERIFY(chart.memberBoxes.last()->isVisible());
    clickIndicator(chart.memberBoxes.last());
    QTRY_VERIFY(!scene->MemberShown(1));
    QVERIFY(scene->MemberShown(0));
    xdesktop::Key(QStringLiteral("2"));
    QTRY_VERIFY(scene->MemberShown(1));
    QVERIFY(chart.memberBoxes.last()->isChecked());

    xdesktop::Key(QStringLiteral("F11"));
    QTRY_VERIFY(chart.windowState() & Qt::WindowFullScreen);
    QTRY_COMPARE(chart.size(), chart.screen()->geometry().size());
    QVERIFY(placeSettled());
    QTRY_VERIFY(qAbs(chart.PageScale()
                     - qMin(qreal(chart.width()) / Tverrant1frm::DesignSize().width(),
                            qreal(chart.height()) / Tverrant1frm::DesignSize().height()))
                < 1e-9);
    clickIndicator(chart.memberBoxes.first());
    QTRY_VERIFY(!scene->MemberShown(0));
    xdesktop::Key(QStringLiteral("1"));
    QTRY_VERIFY(scene->MemberShown(0));
    xdesktop::Key(QStringLiteral("alt+a"));
    QTRY_COMPARE(scene->MemberCount(), 0);
    QVERIFY(!chart.memberBoxes.first()->isVisible());
    chart.close();
}

QTEST_MAIN(tst_verrantmouse)
#include "tst_verrantmouse.moc"
