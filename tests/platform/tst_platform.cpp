// The platform layer: message boxes, file dialogs, keyboard behaviour, child
// windows, glyphs, logo, window fitting.
#include "accessibility.h"
#include "branding.h"
#include "childwindow.h"
#include "glyphs.h"
#include "keyboard.h"
#include "modal.h"
#include "prompts.h"
#include "scriptedprompter.h"
#include "windowfit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/stat.h>

using platform::Button;

namespace {

// The captions come back sorted, so a comparison does not depend on the order the style lays the
// buttons out in. Ampersands for the mnemonics stay in the text, so callers compare against "&Ja",
// not "Ja", and must sort their own list too.
QStringList ButtonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// A window with key preview and Enter-as-Tab, like the questionnaire's.
struct PreviewWindow {
    // Declared before the controls, because their initialisers take its address; as their parent
    // it also deletes them.
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QComboBox *list = new QComboBox(&window);
    QLineEdit *last = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("Alles beantwortet"), &window);
    // One entry per key event that reaches the preview handler, taken before the handler decides
    // whether the key is used up.
    QStringList seen;
    int clicks = 0;

    PreviewWindow()
    {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        // An editable list is the hard case for Enter: by default QComboBox appends the typed text
        // as a new entry when Enter reaches it.
        list->setEditable(true);
        list->addItems({QStringLiteral("eher nicht"), QStringLiteral("teilweise")});
        // The handler's result decides the fate of the key: when EnterMovesFocus reports it
        // handled, the control does not get it; otherwise it goes on to the control as typed.
        new platform::KeyPreview(&window, [this](QKeyEvent *event) {
            seen << event->text();
            return platform::EnterMovesFocus(&window, event);
        });
        // The calls build one chain, first, list, last, button, and each continues from the
        // control the previous call ended with. The tests that follow Enter from control to
        // control rely on this order.
        QWidget::setTabOrder(first, list);
        QWidget::setTabOrder(list, last);
        QWidget::setTabOrder(last, button);
        // A control has the focus only while its window is active, and activation may arrive later
        // through the event loop. Tests therefore wait with QTRY_VERIFY after setFocus().
        window.show();
        window.activateWindow();
    }
};

// A window whose focused button Enter presses, like the evaluation's.
struct ButtonWindow {
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("Teammitglied 1"), &window);
    // Both counters are kept so that a test can tell which control acted on a key, and also notice
    // when one key press sets off both.
    int clicks = 0;
    int fieldReturns = 0;

    ButtonWindow()
    {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(field, &QLineEdit::returnPressed, [this] { ++fieldReturns; });
        platform::EnterPressesButtons(&window);
        window.show();
        window.activateWindow();
    }
};

// Records the text of each button that gets the focus.
class FocusInRecorder : public QObject {
public:
    // The list is borrowed, not copied: several recorders can write to the same one, which gives a
    // single order of focus changes across all the watched buttons.
    FocusInRecorder(QObject *parent, QStringList *focusIns) : QObject(parent), m_focusIns(focusIns) { }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast is unchecked, so the filter may be installed on push buttons only.
        if (event->type() == QEvent::FocusIn)
            *m_focusIns << static_cast<QPushButton *>(watched)->text();
        // The event goes on to the button, so recording changes nothing about how the focus
        // behaves.
        return false;
    }

private:
    QStringList *m_focusIns;
};

// Runs an action when the watched control loses the focus.
class FocusOutAction : public QObject {
public:
    // The action is kept and run once per focus loss, so it must stay callable for as long as the
    // filter is installed.
    FocusOutAction(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) { }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The action runs inside the delivery of the event, while Qt is still in the middle of
        // moving the focus. That is the very situation focusMovedWhileLeavingAFieldLandsLast
        // needs.
        if (event->type() == QEvent::FocusOut)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

}  // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name without the ending, which then runs once per row; initTestCase runs
// once before all of them.
class tst_platform : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole run; informationBoxHasTitleAndOneOk expects this very text as the
    // caption of its box.
    void initTestCase() { platform::SetApplicationTitle(QStringLiteral("Testprogramm")); }
    void confirmBoxLooksAsDesigned_data();
    void confirmBoxLooksAsDesigned();
    void informationBoxHasTitleAndOneOk();
    void textIsSpokenWithoutMarkNames_data();
    void textIsSpokenWithoutMarkNames();
    void boxTextIsSpokenWithPauses_data();
    void boxTextIsSpokenWithPauses();
    void announcementIsANotificationInItsPlace();
    void realConfirmBoxAnswersTheButtonPressed_data();
    void realConfirmBoxAnswersTheButtonPressed();
    void fileDialogsCarryTheirSettings();
    void fileDialogListsFilesInGermanAndWhole();
    void realSaveDialogReturnsTheChosenPath();
    void scriptedPrompterAnswersAndRecords();
    void enterMovesFocusLikeTab();
    void enterPressesAButtonInsteadOfMovingOn_data();
    void enterPressesAButtonInsteadOfMovingOn();
    void keyPreviewIgnoresOtherWindows();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void focusShowsItsFrameAtOnce();
    void focusMovedWhileLeavingAFieldLandsLast();
    void mainWindowIsAFrame();
    void childWindowIsShownModallyThenFreed();
    void okLookKeepsTheCaption();
    void glyphsAreDistinctPictures();
    void logoDecodesFromItsJpeg();
    void footerFitsOnOneLine();
    void windowsAreFixedAndCentred();
    void windowFitsWithItsFrame_data();
    void windowLargerThanTheOutput_data();
    void windowLargerThanTheOutput();
    void windowFitsWithItsFrame();
    void labelBeforeFieldKeepsItsRightEdge_data();
    void labelBeforeFieldKeepsItsRightEdge();
};

// The last column is the button that Escape stands for: Cancel where it is offered, otherwise the
// refusing answer, so that closing a box from the keyboard does not count as agreement.
void tst_platform::confirmBoxLooksAsDesigned_data()
{
    QTest::addColumn<QList<Button>>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("escapeCaption");
    QTest::newRow("yes no cancel") << QList<Button>{Button::Yes, Button::No, Button::Cancel}
                                   << QStringList{"&Ja", "&Nein", "Abbrechen"} << "Abbrechen";
    QTest::newRow("yes no") << QList<Button>{Button::Yes, Button::No} << QStringList{"&Ja", "&Nein"} << "&Nein";
    QTest::newRow("ok cancel") << QList<Button>{Button::Ok, Button::Cancel} << QStringList{"OK", "Abbrechen"}
                               << "Abbrechen";
}

void tst_platform::confirmBoxLooksAsDesigned()
{
    QFETCH(QList<Button>, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, escapeCaption);
    // The box is built but not run, so its properties can be read without anything blocking.
    const auto box = platform::MakeConfirmBox(nullptr, QStringLiteral("Weiter?"), buttons);
    QCOMPARE(box->windowTitle(), QStringLiteral("Bestätigung"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->text(), QStringLiteral("Weiter?"));
    // ButtonTexts returns a sorted list, so the expected one is sorted as well: "OK", "Abbrechen"
    // becomes "Abbrechen", "OK" before the two are compared.
    captions.sort();
    QCOMPARE(ButtonTexts(*box), captions);
    // QVERIFY leaves the test function on failure, which keeps the next line from following a null
    // pointer.
    QVERIFY(box->escapeButton());
    QCOMPARE(box->escapeButton()->text(), escapeCaption);
}

void tst_platform::informationBoxHasTitleAndOneOk()
{
    const auto box = platform::MakeInformationBox(nullptr, QStringLiteral("Datei lässt sich nicht öffnen"));
    // Unlike the confirm box with its fixed caption, this one carries the application title set in
    // initTestCase.
    QCOMPARE(box->windowTitle(), QStringLiteral("Testprogramm"));
    QCOMPARE(ButtonTexts(*box), QStringList{QStringLiteral("OK")});
    QCOMPARE(box->text(), QStringLiteral("Datei lässt sich nicht öffnen"));
}

// A screen reader hears a box's colon, dash or round brackets as a pause,
// not by name; the box shows its text unchanged.
void tst_platform::textIsSpokenWithoutMarkNames_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heard");
    // Both colons become commas, while the run of three spaces stays as it is: the rule replaces
    // marks and does not tidy spacing.
    QTest::newRow("colon before a name") << "Quillon: Auswertung Orvane   Teammitglied: Anna"
                                         << "Quillon, Auswertung Orvane   Teammitglied, Anna";
    QTest::newRow("semicolon") << "Ich mag es lebhaft; Ungeplantes macht das Leben spannend."
                               << "Ich mag es lebhaft, Ungeplantes macht das Leben spannend.";
    // A colon directly followed by a bullet gives one comma, not two: ": - eher nicht" is heard as
    // ", eher nicht". Each later " - " becomes a comma of its own.
    QTest::newRow("bullets after a colon") << "den Antwortmöglichkeiten: - eher nicht - teilweise - in hohem Maße."
                                           << "den Antwortmöglichkeiten, eher nicht, teilweise, in hohem Maße.";
    // With no spaces around it a hyphen belongs to the word, which tells it from the bullets in
    // the row before.
    QTest::newRow("a hyphen inside a word stays") << "Quillon-Ermittlung"
                                                  << "Quillon-Ermittlung";
    // A dash between digits is read as "bis". The opening bracket becomes a comma, but the closing
    // one vanishes because a full stop follows: the result ends in "6." and not in "6,.".
    QTest::newRow("number range") << "offen (2–3, 5–6)."
                                  << "offen, 2 bis 3, 5 bis 6.";
    // Here the sentence goes on after the closing bracket, so this one does become a comma, and
    // the space before the opening bracket is dropped.
    QTest::newRow("brackets in a sentence") << "Teammitglied 2 (ohne Namen) ist fertig"
                                            << "Teammitglied 2, ohne Namen, ist fertig";
    // Quotation marks disappear without leaving a pause, whether typographic, as here, or plain,
    // as in the next row.
    QTest::newRow("typographic quotes") << "„Ł“ wurde durch „L“ ersetzt"
                                        << "Ł wurde durch L ersetzt";
    QTest::newRow("plain quotes") << "Button \"Beenden\" benutzen"
                                  << "Button Beenden benutzen";
    // The colon inside the time must be recognised as part of it, or it would turn into a comma
    // like the one after "28". The leading zero of the hour goes too: "05:28" is heard as "5 Uhr
    // 28".
    QTest::newRow("date and time in words") << "gesichert am 18.12.2026 05:28: weiter?"
                                            << "gesichert am 18. Dezember 2026 5 Uhr 28, weiter?";
    QTest::newRow("a colon without a space after it stays") << "Ref:ab"
                                                            << "Ref:ab";
    // Of a path just the last two names are said, file first and then its folder; the directories
    // above are left out. The colon and the line break before it together make a single comma.
    QTest::newRow("path as file and folder") << "Datei lässt sich nicht öffnen:\n/home/anna/Workshop/TEAM.dat"
                                             << "Datei lässt sich nicht öffnen, TEAM.dat im Ordner Workshop";
    // The path ends at the space, and the rest of the sentence follows unchanged. A folder is
    // treated like a file: the last name first, then the one that holds it.
    QTest::newRow("path before a full stop") << "Den Ordner /tmp/frei/Workshop gibt es nicht."
                                             << "Den Ordner Workshop im Ordner frei gibt es nicht.";
    // The quotes around the path are dropped as well and must not end up as part of the file name.
    QTest::newRow("path in quotes") << "Die Datei „/tmp/x/TEAM.dat“ ist zu kurz."
                                    << "Die Datei TEAM.dat im Ordner x ist zu kurz.";
}

void tst_platform::textIsSpokenWithoutMarkNames()
{
    QFETCH(QString, shown);
    QFETCH(QString, heard);
    QCOMPARE(platform::ForSpeech(shown), heard);
}

void tst_platform::boxTextIsSpokenWithPauses_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heard");
    // The folder directly under the root is named too, and the hyphen in "TEAM-Bericht.pdf" stays
    // because it stands inside a word.
    QTest::newRow("information with a path") << false << "Der Bericht ist gespeichert:\n/tmp/TEAM-Bericht.pdf"
                                             << "Der Bericht ist gespeichert, TEAM-Bericht.pdf im Ordner tmp";
    // Two ranges in one bracket: the comma between them is kept, and the sentence after the full
    // stop is left alone.
    QTest::newRow("question with ranges") << true << "Es sind noch 4 Aussagen offen (2–3, 5–6). Trotzdem abschließen?"
                                          << "Es sind noch 4 Aussagen offen, 2 bis 3, 5 bis 6. Trotzdem abschließen?";
    QTest::newRow("question with a name in brackets")
        << true << "Teammitglied 1 (Anna) ist fertig. Die Antworten ansehen und ändern?"
        << "Teammitglied 1, Anna, ist fertig. Die Antworten ansehen und ändern?";
}

// Checks the speech rule where it is used: the label must show the text as given while its
// accessible name is the ForSpeech version, and the same holds for the window caption.
void tst_platform::boxTextIsSpokenWithPauses()
{
    QFETCH(bool, confirm);
    QFETCH(QString, shown);
    QFETCH(QString, heard);
    const std::unique_ptr<QMessageBox> box = confirm
        ? platform::MakeConfirmBox(nullptr, shown, {platform::Button::Yes, platform::Button::No})
        : platform::MakeInformationBox(nullptr, shown);
    // QMessageBox gives the label with its text this object name and offers no accessor for it, so
    // the lookup depends on Qt's internals. If the name changed, the next line would report it.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    // The interface can be asked for directly; neither a shown box nor a running screen reader is
    // needed.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(label);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), heard);
    // The caption is shown as designed and said by the same rule.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), platform::ForSpeech(box->windowTitle()));
}

// Announce puts a label with the role of a notification over the given control, hides that control
// meanwhile, and later undoes both. The test follows the whole cycle.
void tst_platform::announcementIsANotificationInItsPlace()
{
    QWidget window;
    auto *place = new QLabel(QStringLiteral("Datei: TEAM.dat"), &window);
    place->setGeometry(10, 20, 200, 18);
    // Visibility is checked below, and a child counts as visible only once its window is shown.
    window.show();
    platform::Announce(place, QStringLiteral("Grafik gespeichert: TEAM1.jpg"));
    auto *note = window.findChild<QLabel *>(QStringLiteral("announcement"));
    QVERIFY(note);
    QVERIFY(note->isVisible());
    QVERIFY(!place->isVisible());
    // Same position and size as the hidden label, so the news takes over its place and the layout
    // does not shift.
    QCOMPARE(note->geometry(), place->geometry());
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(note);
    QVERIFY(said);
    QCOMPARE(said->role(), QAccessible::Notification);
    QCOMPARE(said->text(QAccessible::Name), QStringLiteral("Grafik gespeichert, TEAM1.jpg"));
    // The place comes back once the news is told.
    QTRY_VERIFY_WITH_TIMEOUT(place->isVisible(), 6000);
    // Waited for separately: the place can be visible again before the notice itself has been
    // deleted.
    QTRY_VERIFY(!window.findChild<QLabel *>(QStringLiteral("announcement")));
}

void tst_platform::realConfirmBoxAnswersTheButtonPressed_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<Button>("expected");
    // Captions are matched with their ampersand, because the handler compares them with the
    // button's full text.
    QTest::newRow("Ja") << QStringLiteral("&Ja") << Button::Yes;
    QTest::newRow("Nein") << QStringLiteral("&Nein") << Button::No;
    QTest::newRow("Abbrechen") << QStringLiteral("Abbrechen") << Button::Cancel;
    // No caption in this row: the handler then presses the key instead of a button. The expected
    // answer is Cancel because that button is among the three offered.
    QTest::newRow("Escape") << QString() << Button::Cancel;
}

void tst_platform::realConfirmBoxAnswersTheButtonPressed()
{
    QFETCH(QString, press);
    QFETCH(Button, expected);
    // Must exist before ConfirmBox is called: that call returns only when the box closes, so
    // whatever closes it has to be in place beforehand and run from within. The filter on
    // QMessageBox is what makes the static_cast inside valid.
    testsupport::ModalHandler handler(testsupport::IsA<QMessageBox>(), [press](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });
    const Button answer = platform::ConfirmBox(nullptr, QStringLiteral("Neue Quillon-Ermittlung?"),
                                               {Button::Yes, Button::No, Button::Cancel});
    // Shows that a real box came up and was dealt with; the answer alone would not prove it.
    QVERIFY(handler.handled());
    QCOMPARE(answer, expected);
}

// One settings object goes into both dialogs, so the test also shows how the same values are taken
// differently for opening and for saving. The dialogs are inspected without being run.
void tst_platform::fileDialogsCarryTheirSettings()
{
    const QTemporaryDir dir;
    platform::FileDialogSettings settings;
    settings.fileName = QStringLiteral("TEAM.dat");
    settings.initialFolder = dir.path();
    settings.filter = QStringLiteral("Teamdaten (*.dat);;Alle Dateien (*)");
    settings.defaultSuffix = QStringLiteral("dat");
    settings.mustExist = true;

    const auto open = platform::MakeOpenDialog(nullptr, settings);
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    // This follows from mustExist: the user can pick one file that is already there, but not type
    // a new name.
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(open->directory().absolutePath(), QDir(dir.path()).absolutePath());
    // Two semicolons separate the filters, so the one string gives two entries.
    QCOMPARE(open->nameFilters().size(), 2);

    const auto save = platform::MakeSaveDialog(nullptr, settings);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->defaultSuffix(), QStringLiteral("dat"));
    // The option is a negative one: while it is off, the dialog asks before an existing file is
    // overwritten.
    QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
}

// The programs run with a German default locale whatever the machine's is;
// the file list writes sizes and dates by it and shows every entry whole
// in the dialog's own size, as on a 1024x768 screen.
void tst_platform::fileDialogListsFilesInGermanAndWhole()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A guard rather than a last line, because a failing QVERIFY or QCOMPARE returns early and the
    // German default would then leak into the tests that follow.
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(before); });
    const QTemporaryDir dir;
    const QDateTime written(QDate(2026, 12, 15), QTime(14, 5));
    // The sizes are chosen for the checks below. 30000 bytes tells the divisor: by 1024 it gives
    // 29,3, by 1000 it would give 30,0. With 2116 both round to 2,1. One name is long on purpose,
    // to test the width of the name column.
    const QList<QPair<QString, int>> files{{QStringLiteral("TEAM.dat"), 2116},
                                           {QStringLiteral("Team Vertrieb Süd.dat"), 2116},
                                           {QStringLiteral("Bericht.pdf"), 30000},
                                           {QStringLiteral("TEAM1.jpg"), 2}};
    for (const auto &[name, size] : files) {
        QFile file(QDir(dir.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(size, 'x')) == size);
        // The data has to be on its way to the file before the time is set. Left in the buffer, it
        // would be written on closing and give the file the current time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // A folder, which has no size to show either and counts as one more row.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Alt")));
    // A FIFO has no size. Qt lists it where it is the name proposed (or
    // typed), and its model gives -1 for it.
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("Rohr"))).constData(), 0600), 0);
    constexpr int kWithoutSize = 1;

    platform::FileDialogSettings settings;
    settings.initialFolder = dir.path();
    settings.fileName = QStringLiteral("Rohr");
    const auto dialog = platform::MakeSaveDialog(nullptr, settings);
    // Only the detail view has the columns for size and date that are tested here.
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The object name Qt's own dialog gives its detail list; a native dialog of the desktop would
    // have no such child.
    auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(details);
    QAbstractItemModel *list = details->model();
    // Four files, one folder and the FIFO make six rows. The model reads the directory in the
    // background, so the count is waited for before any row is looked up.
    QTRY_COMPARE(list->rowCount(details->rootIndex()), files.size() + 1 + kWithoutSize);

    // Rows are found by name, not by position, because the sort order of the list is not what is
    // tested.
    const auto row = [&](const QString &name) {
        for (int r = 0; r < list->rowCount(details->rootIndex()); ++r)
            if (list->index(r, 0, details->rootIndex()).data().toString() == name)
                return r;
        return -1;
    };
    // Reads what the view would display, through the view's own model, so formatting added on top
    // of Qt's file model is included.
    const auto text = [&](const QString &name, int column) {
        return list->index(row(name), column, details->rootIndex()).data().toString();
    };
    constexpr int kSize = 1, kDate = 3;  // the type between them
    // The comma is the German decimal sign, and one decimal is kept: 2116 / 1024 is about 2,07,
    // shown as 2,1.
    QCOMPARE(text(QStringLiteral("TEAM.dat"), kSize), QStringLiteral("2,1 kB"));
    QCOMPARE(text(QStringLiteral("Bericht.pdf"), kSize), QStringLiteral("29,3 kB"));
    QCOMPARE(text(QStringLiteral("TEAM.dat"), kDate), QStringLiteral("15.12.2026 14:05"));
    QCOMPARE(text(QStringLiteral("Alt"), kSize), QString());
    // The size of -1 that the model holds for the FIFO must not appear as a text; the cell is
    // empty like the folder's.
    QCOMPARE(text(QStringLiteral("Rohr"), kSize), QString());

    // Measured in the view's own font, since another font would give other widths.
    const QFontMetrics metrics(details->font());
    for (int r = 0; r < list->rowCount(details->rootIndex()); ++r)
        for (int column = kSize; column <= kDate; ++column) {
            const QModelIndex index = list->index(r, column, details->rootIndex());
            const int needed = metrics.horizontalAdvance(index.data().toString());
            // Strictly less, so a text that fills its column to the last pixel fails as well. The
            // message names the text and both widths, which is needed to tell a font problem from
            // a layout one.
            QVERIFY2(needed < details->header()->sectionSize(column),
                     qPrintable(QStringLiteral("\"%1\" needs %2 pixels, its column has %3")
                                    .arg(index.data().toString())
                                    .arg(needed)
                                    .arg(details->header()->sectionSize(column))));
        }
    // What is left goes to the names, and the longest fits.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Team Vertrieb Süd.dat")) < details->header()->sectionSize(0));
}

void tst_platform::realSaveDialogReturnsTheChosenPath()
{
    const QTemporaryDir dir;
    platform::FileDialogSettings settings;
    settings.fileName = QStringLiteral("TEAM");
    settings.initialFolder = dir.path();
    settings.defaultSuffix = QStringLiteral("dat");
    // Accepts the dialog without touching it, as if Save were pressed on the proposed name. It has
    // to be set up first because SaveFileDialog blocks until the dialog is closed.
    testsupport::ModalHandler handler(testsupport::IsA<QFileDialog>(),
                                      [](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    const QString chosen = platform::SaveFileDialog(nullptr, settings);
    QVERIFY(handler.handled());
    // The name proposed was "TEAM"; the ending comes from defaultSuffix, and the path is complete,
    // with the folder in front.
    QCOMPARE(chosen, QDir(dir.path()).filePath(QStringLiteral("TEAM.dat")));

    testsupport::ModalHandler cancel(testsupport::IsA<QFileDialog>(),
                                     [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // Giving up is reported as an empty path, so callers need to test for that before they open
    // anything.
    QVERIFY(platform::OpenFileDialog(nullptr, settings).isEmpty());
    QVERIFY(cancel.handled());
}

// While a ScriptedPrompter exists, the same platform functions answer from its script instead of
// opening a window, so a test of other code needs no modal handler.
void tst_platform::scriptedPrompterAnswersAndRecords()
{
    testsupport::ScriptedPrompter prompter;
    // The script is used up in order: a question, a file, a notice. The three calls below must
    // come in the same order.
    prompter.answer(Button::No).chooseFile(QStringLiteral("/tmp/x.dat")).acknowledge();
    QCOMPARE(platform::ConfirmBox(nullptr, QStringLiteral("Frage"), {Button::Yes, Button::No}), Button::No);
    QCOMPARE(platform::OpenFileDialog(nullptr, {}), QStringLiteral("/tmp/x.dat"));
    platform::InformationBox(nullptr, QStringLiteral("Hinweis"));
    QVERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    // Questions and notices are recorded with their text; the file dialog between them leaves no
    // entry.
    QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("Frage"), QStringLiteral("Hinweis")}));
    // An unscripted question is cancelled and reported, never left open.
    QCOMPARE(platform::ConfirmBox(nullptr, QStringLiteral("Noch?"), {Button::Ok, Button::Cancel}), Button::Cancel);
    // Just the unscripted question counts as a surprise; the three planned calls before it added
    // none.
    QCOMPARE(prompter.surprises(), QStringList{QStringLiteral("Noch?")});
}

void tst_platform::enterMovesFocusLikeTab()
{
    PreviewWindow w;
    w.first->setFocus();
    QTRY_VERIFY(w.first->hasFocus());
    // From a plain field Enter goes to the next control of the tab chain, here the list.
    QTest::keyClick(w.first, Qt::Key_Return);
    QTRY_VERIFY(w.list->hasFocus());
    // Inside the editable list Enter neither adds an entry nor stays.
    w.list->setEditText(QStringLiteral("frei getippt"));
    // Sent to whatever has the focus, as a real key press would be. The keypad key differs from
    // Return in both its code and its modifier, and must work the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_VERIFY(w.last->hasFocus());
    // Still the two entries of the constructor. Had the list received the key, "frei getippt"
    // would have been appended as a third.
    QCOMPARE(w.list->count(), 2);
    // Other keys pass through to the control.
    QTest::keyClicks(w.last, QStringLiteral("ab"));
    QCOMPARE(w.last->text(), QStringLiteral("ab"));
    // The preview saw the letter although the field received it too. A check for the whole list
    // would not do, because the Enter presses above were recorded as well.
    QVERIFY(w.seen.contains(QStringLiteral("a")));
}

// Keypad Enter always carries the keypad modifier, so that one must be ignored when deciding what
// counts as Enter, while Shift must not be.
void tst_platform::enterPressesAButtonInsteadOfMovingOn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Shift+Return is no Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0;
}

void tst_platform::enterPressesAButtonInsteadOfMovingOn()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    // A new window for each row, so the counter starts at 0 every time.
    PreviewWindow w;
    w.last->setFocus();
    QTRY_VERIFY(w.last->hasFocus());
    QTest::keyClick(w.last, Qt::Key_Return);  // from a field Enter still moves on
    QTRY_VERIFY(w.button->hasFocus());
    // Arriving on the button must not press it: one Enter does one thing, either move on or press.
    QCOMPARE(w.clicks, 0);
    // The table holds plain integers, which are turned back into Qt's types here.
    QTest::keyClick(w.button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.clicks, clicks);
    // Holds for Shift+Return as well: it neither presses the button nor moves on.
    QVERIFY(w.button->hasFocus());  // pressed, not left
}

void tst_platform::keyPreviewIgnoresOtherWindows()
{
    // This window is open and has a preview installed while the keys go to a second, unrelated
    // window.
    PreviewWindow w;
    QLineEdit other;
    other.show();
    QTest::keyClicks(&other, QStringLiteral("x"));
    // The preview is bound to its own window and must not see keys meant for another one.
    QVERIFY(w.seen.isEmpty());
    QCOMPARE(other.text(), QStringLiteral("x"));
}

// Unlike in the preview window, Enter does not move the focus here. The rows cover what counts as
// Enter, a key the button handles by itself, and a field that keeps its own Return.
void tst_platform::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onButton");  // the focus: on the button, else in the field
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("fieldReturns");
    QTest::newRow("Return on the button") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 1 << 0;
    QTest::newRow("keypad Enter on the button") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1 << 0;
    QTest::newRow("Shift+Return on the button") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << 0 << 0;
    // Two modifiers at once: the keypad one alone would be accepted, but Ctrl makes it a different
    // key combination.
    QTest::newRow("Ctrl+keypad Enter on the button")
        << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << true << 0 << 0;
    // Qt presses a focused button on Space by itself. One click, not two, shows that the added
    // Enter handling leaves this alone.
    QTest::newRow("Space is the button's own") << int(Qt::Key_Space) << int(Qt::NoModifier) << true << 1 << 0;
    QTest::newRow("Return in the field stays the field's")
        << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 0 << 1;
}

void tst_platform::enterPressesTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onButton);
    QFETCH(int, clicks);
    QFETCH(int, fieldReturns);
    ButtonWindow w;
    // The cast gives both branches a common type; a button pointer and a field pointer have none
    // by themselves.
    QWidget *focused = onButton ? static_cast<QWidget *>(w.button) : w.field;
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.clicks, clicks);
    // Checked in every row, so a Return that is taken from the field, or reaches it while the
    // button has the focus, shows up.
    QCOMPARE(w.fieldReturns, fieldReturns);
}

void tst_platform::focusShowsItsFrameAtOnce()
{
    QWidget window;
    // The controls sit one level below the window. The attribute checked here belongs to the
    // window, so setting it on the direct parent would not be enough.
    auto *page = new QWidget(&window);
    auto *field = new QLineEdit(page);
    auto *button = new QPushButton(QStringLiteral("S&chließen"), page);
    window.show();
    window.activateWindow();
    // A reason that is not the keyboard. Tab or a shortcut would set the attribute by itself, and
    // the check two lines down would fail.
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!window.testAttribute(Qt::WA_KeyboardFocusChange));

    platform::FocusWithFrame(button);
    QCOMPARE(window.focusWidget(), button);
    // Styles read this attribute of the window to decide whether the focused control gets its
    // frame drawn, so without it a focus set by the program could stay invisible.
    QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));

    // Also when the control has the focus already, as when a window gives it
    // back after a child window closed.
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    // Qt's setFocus() returns early for a control that already has the focus, so calling it again
    // would not bring the attribute back by itself.
    platform::FocusWithFrame(button);
    QCOMPARE(window.focusWidget(), button);
    QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));
}

// A handler of the field being left that moves the focus elsewhere: its move
// comes after the move under way, so the focus, and what Qt tells screen
// readers last, is the handler's control.
void tst_platform::focusMovedWhileLeavingAFieldLandsLast()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *next = new QPushButton(QStringLiteral("Beenden"), &window);
    auto *chosen = new QPushButton(QStringLiteral("Teammitglied 1"), &window);
    // This makes Tab go from the field to "Beenden", so the regular move has a target other than
    // the one the handler chooses.
    QWidget::setTabOrder(field, next);
    QWidget::setTabOrder(next, chosen);
    QStringList focusIns;
    for (QWidget *control : {static_cast<QWidget *>(next), static_cast<QWidget *>(chosen)})
        control->installEventFilter(new FocusInRecorder(control, &focusIns));
    // The handler asks for the focus while the field is just losing it. FocusWithFrameLater puts
    // its move off until the current one is finished.
    field->installEventFilter(new FocusOutAction(field, [chosen] { platform::FocusWithFrameLater(chosen); }));
    window.show();
    window.activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Tab);
    // The postponed move needs the event loop, so the result is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), chosen);
    // Both moves are seen, in this order: Tab first completes its step to "Beenden", then the
    // handler's choice follows.
    QCOMPARE(focusIns, (QStringList{QStringLiteral("Beenden"), QStringLiteral("Teammitglied 1")}));
    QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));
}

// A main window that is a plain widget is a frame with its caption to
// screen readers. (What such windows send while they are built shows only
// with a bridge to a real accessibility bus: tests/screenreader.)
void tst_platform::mainWindowIsAFrame()
{
    QWidget window;
    platform::ExposeAsMainWindow(&window);
    // The title is set after the window was exposed, so the name read below has to follow the
    // current title and not one remembered earlier.
    window.setWindowTitle(QStringLiteral("Ermittlung des Quillons Orvane"));
    QWidget plain;
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Ermittlung des Quillons Orvane"));
    // The comparison window was not registered, which shows that the role comes from
    // ExposeAsMainWindow and does not apply to all top-level widgets.
    QVERIFY(QAccessible::queryAccessibleInterface(&plain)->role() != QAccessible::Window);
}

void tst_platform::childWindowIsShownModallyThenFreed()
{
    auto child = std::make_unique<QDialog>();
    // A QPointer turns null when its object is deleted. It has to be taken before the dialog is
    // moved away, as the unique_ptr is empty afterwards.
    const QPointer<QDialog> watched = child.get();
    const QString drawnForIt = QStringLiteral("drawn while the child window was open");
    bool shownModally = false;
    testsupport::ModalHandler handler(testsupport::IsA<QDialog>(), [&](QWidget *w) {
        // Recorded here because the dialog can be asked only while it is open; after the call it
        // no longer exists.
        shownModally = w == watched && w->isModal();
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        // Stands for the pictures a real child window leaves behind in the application-wide cache.
        // The last check uses the same key to see whether they are gone.
        QPixmapCache::insert(drawnForIt, pixmap);
        static_cast<QDialog *>(w)->accept();
    });
    // Takes ownership and returns when the dialog has been closed; by then the dialog has been
    // deleted as well.
    platform::ShowModalAndFree(std::move(child));
    QVERIFY(handler.handled());
    QVERIFY(shownModally);
    QVERIFY(watched.isNull());
    QPixmap found;
    // Freeing covers the pixmap cache too. Otherwise the pictures would stay in memory after the
    // window that needed them is gone.
    QVERIFY(!QPixmapCache::find(drawnForIt, &found));
}

void tst_platform::okLookKeepsTheCaption()
{
    QWidget parent;
    QPushButton member(QStringLiteral("Teammitglied 2"), &parent);
    // The starting state is checked first, so that the later result can be put down to SetOkLook.
    QVERIFY(!platform::HasOkLook(&member));
    platform::SetOkLook(&member, QStringLiteral("Teammitglied 2"));
    QVERIFY(platform::HasOkLook(&member));
    QCOMPARE(member.text(), QStringLiteral("Teammitglied 2"));
    // The check mark is an icon beside the caption, so the text stays free of it.
    QVERIFY(!member.icon().isNull());

    QPushButton *door = platform::MakeGlyphButton(QStringLiteral("B&eenden"), platform::Glyph::Door, &parent);
    // A button remembers its glyph, and the two looks are told apart from other glyphs: a door
    // counts as neither.
    QCOMPARE(platform::GlyphOf(door), platform::Glyph::Door);
    QVERIFY(!platform::HasOkLook(door));
    QVERIFY(!platform::HasUnfinishedLook(door));
    QVERIFY(!door->autoDefault());

    // Handed in unfinished: another glyph, the caption given, and no check
    // mark; finished later, the check mark again.
    platform::SetUnfinishedLook(&member, QStringLiteral("Teammitglied 2 (29/32)"));
    QVERIFY(platform::HasUnfinishedLook(&member));
    QVERIFY(!platform::HasOkLook(&member));
    QCOMPARE(member.text(), QStringLiteral("Teammitglied 2 (29/32)"));
    platform::SetOkLook(&member, QStringLiteral("Teammitglied 2"));
    // The two looks exclude each other, and setting one replaces the other in either direction.
    QVERIFY(platform::HasOkLook(&member) && !platform::HasUnfinishedLook(&member));
    QCOMPARE(platform::MakeCancelButton(&parent)->text(), QStringLiteral("Abbrechen"));
}

void tst_platform::glyphsAreDistinctPictures()
{
    // All four are drawn at the same size, so the comparisons below are about the picture, and the
    // pixel positions further down are valid for this size only.
    const QImage door = platform::GlyphIcon(platform::Glyph::Door).pixmap(18).toImage();
    const QImage check = platform::GlyphIcon(platform::Glyph::Check).pixmap(18).toImage();
    const QImage cancel = platform::GlyphIcon(platform::Glyph::Cancel).pixmap(18).toImage();
    const QImage unfinished = platform::GlyphIcon(platform::Glyph::Unfinished).pixmap(18).toImage();
    QVERIFY(door != check && check != cancel && door != cancel);
    // Together with the line before, this compares all six pairs of the four glyphs.
    QVERIFY(unfinished != check && unfinished != door && unfinished != cancel);
    // The check mark is green where its stroke runs.
    const QColor stroke = check.pixelColor(8, 13);
    // Limits rather than an exact colour leave room for smoothed edges; on failure the colour
    // found is printed.
    QVERIFY2(stroke.green() > 100 && stroke.red() < 60, qPrintable(stroke.name()));
    // The unfinished mark is amber where the check mark is green, and the
    // check mark's stroke is no part of it.
    const QColor amber = unfinished.pixelColor(5, 14);
    // Much red with a good deal of green and little blue is what separates amber from both the
    // green of the check mark and a plain red.
    QVERIFY2(amber.red() > 200 && amber.green() > 120 && amber.blue() < 80, qPrintable(amber.name()));
    QVERIFY2(unfinished.pixelColor(8, 13) != stroke, qPrintable(unfinished.pixelColor(8, 13).name()));
}

void tst_platform::logoDecodesFromItsJpeg()
{
    const QImage logo = platform::Logo();
    QVERIFY(!logo.isNull());
    QCOMPARE(logo.size(), QSize(274, 258));
    QWidget parent;
    // The box is exactly half the picture in both directions, 274 / 2 = 137 and 258 / 2 = 129, so
    // the logo can fill it without a border.
    QLabel *label = platform::MakeLogoLabel(QRect(496, 32, 137, 129), &parent);
    QCOMPARE(label->objectName(), QStringLiteral("Image1"));
    QCOMPARE(label->geometry(), QRect(496, 32, 137, 129));
    // Scaled proportionally: the picture fits the box without stretching.
    const QSize shown = label->pixmap().size();
    QVERIFY(shown.width() <= 137 && shown.height() <= 129);
    // The ratio of the original is about 1.062. One pixel lost in rounding, say 137 by 128, gives
    // about 1.070 and is still within the tolerance; visible stretching is not.
    QVERIFY(qAbs(double(shown.width()) / shown.height() - 274.0 / 258.0) < 0.02);
}

void tst_platform::footerFitsOnOneLine()
{
    QWidget parent;
    QLabel *footer = platform::MakeFooterLabel(QPoint(11, 420), 12, &parent);
    // The version is a macro that has to expand to a string literal, since QStringLiteral takes
    // nothing else.
    QVERIFY(footer->text().contains(QStringLiteral(QUILLON_VERSION)));
    QVERIFY(!footer->text().contains(u'\n'));
    QCOMPARE(footer->pos(), QPoint(11, 420));
    QCOMPARE(footer->font().pixelSize(), 12);
    // The size hint of a label without line breaks is the width its text needs, whatever width the
    // label has been given.
    QVERIFY(footer->sizeHint().width() < 720);  // fits the narrowest window that shows it
}

void tst_platform::windowsAreFixedAndCentred()
{
    QWidget window;
    platform::FixAndCentre(&window, QSize(741, 484));
    QCOMPARE(window.size(), QSize(741, 484));
    // Equal limits are what keeps the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // The frame the window manager will put around it is what is centred.
    const QRect screen = window.screen()->availableGeometry();
    // The geometry of a window leaves out its frame, and before it is shown there is no frame to
    // ask about. The expected margins are added instead.
    const QRect framed = window.geometry().marginsAdded(platform::ExpectedFrame(&window));
    // One pixel of play, because the centre of a rectangle with an even side is rounded to a whole
    // number.
    QVERIFY(qAbs(framed.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(framed.center().y() - screen.center().y()) <= 1);
}

// Where a window goes, frame included: the client area as large as the
// design allows while the frame fits, the frame centred, then kept inside.
void tst_platform::windowFitsWithItsFrame_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("frame");  // left, top, right, bottom
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QRect>("client");

    const QMargins openbox(1, 20, 1, 1);
    // With its frame the window is 743 by 505. Centred on (511, 383) the frame begins at (140,
    // 131), and the client area one pixel further right and 20 further down.
    QTest::newRow("fits: frame centred") << QRect(0, 0, 1024, 768) << QSize(741, 484) << openbox << QPoint(511, 383)
                                         << QRect(141, 151, 741, 484);
    // The height left is 768 - 20 - 1 = 747, while the width of 919 fits and stays as wanted.
    QTest::newRow("too tall: shorter by the frame")
        << QRect(0, 0, 1024, 768) << QSize(919, 836) << openbox << QPoint(511, 383) << QRect(52, 20, 919, 747);
    // Both directions are cut: 800 - 1 - 1 = 798 and 600 - 20 - 1 = 579.
    QTest::newRow("too wide and tall: both")
        << QRect(0, 0, 800, 600) << QSize(919, 836) << openbox << QPoint(399, 299) << QRect(1, 20, 798, 579);
    // The area starts at 30, so the client area starts at 30 + 20 = 50 and may be 738 - 21 = 717
    // high.
    QTest::newRow("work area below a panel")
        << QRect(0, 30, 1024, 738) << QSize(919, 836) << openbox << QPoint(511, 398) << QRect(52, 50, 919, 717);
    // Around x = 900 the frame, 722 wide, would reach beyond the right edge. It is moved left to
    // 1024 - 722 = 302, which puts the client area at 303. Vertically the frame fills the whole
    // height and starts at 0.
    QTest::newRow("centred over a window near the edge: moved in")
        << QRect(0, 0, 1024, 768) << QSize(720, 760) << QMargins(1, 20, 1, 5) << QPoint(900, 100)
        << QRect(303, 20, 720, 743);
    QTest::newRow("no frame") << QRect(0, 0, 800, 600) << QSize(602, 183) << QMargins() << QPoint(399, 299)
                              << QRect(99, 208, 602, 183);
    // The margins alone take 120 of 100 pixels. The client area does not become zero or negative
    // but stays at 1 by 1, and the frame begins at the corner of the area.
    QTest::newRow("frame wider than the area: at its corner")
        << QRect(0, 0, 100, 100) << QSize(50, 50) << QMargins(60, 60, 60, 60) << QPoint(49, 49) << QRect(60, 60, 1, 1);
}

void tst_platform::windowFitsWithItsFrame()
{
    QFETCH(QRect, available);
    QFETCH(QSize, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, centre);
    QFETCH(QRect, client);
    const QRect fitted = platform::FittedClientRect(available, wanted, frame, centre);
    QCOMPARE(fitted, client);
    const QRect framed = fitted.marginsAdded(frame);
    // A frame that cannot fit is left out of this check, as in the last row, where it is 121 by
    // 121 in an area of 100 by 100.
    if (framed.width() <= available.width() && framed.height() <= available.height())
        QVERIFY(available.contains(framed));
}

// The label before a field keeps its right edge, top and height; a caption
// wider than the design makes it grow to the left, never narrower.
void tst_platform::labelBeforeFieldKeepsItsRightEdge_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("grows");
    QTest::newRow("caption within the design") << QStringLiteral("Anzahl") << false;
    QTest::newRow("caption wider than the design")
        << QStringLiteral("Anzahl der Teammitglieder, die an dieser Ermittlung teilnehmen") << true;
}

void tst_platform::labelBeforeFieldKeepsItsRightEdge()
{
    QFETCH(QString, caption);
    QFETCH(bool, grows);
    // The right edge is 35 + 174 - 1 = 208. A caption that needs 200 pixels would thus start at 9
    // instead of 35.
    const QRect designed(35, 40, 174, 25);
    QWidget page;
    QLabel label(caption, &page);
    label.setGeometry(designed);
    platform::FitLabelBeforeField(&label);
    QCOMPARE(label.geometry().right(), designed.right());
    QCOMPARE(label.y(), designed.y());
    QCOMPARE(label.height(), designed.height());
    // The wider of design and need. A short caption therefore keeps the full 174 pixels and does
    // not shrink to its text.
    QCOMPARE(label.width(), std::max(designed.width(), label.sizeHint().width()));
    // Makes sure the two captions really fall on different sides of the design width in the font
    // in use; otherwise the row would test the wrong case.
    QCOMPARE(label.width() > designed.width(), grows);
}

// Where the work area is unknown, a window is shown maximised exactly when
// it would not fit the output with its frame, in either direction.
void tst_platform::windowLargerThanTheOutput_data()
{
    QTest::addColumn<QRect>("output");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("exceeds");

    const QMargins decoration(3, 30, 3, 3);  // Qt's own on Wayland
    const QRect output(0, 0, 1024, 768);
    // The height decides: 836 + 30 + 3 = 869 is more than 768, although the width of 926 would
    // fit.
    QTest::newRow("questionnaire: too tall") << output << QSize(920, 836) << decoration << true;
    QTest::newRow("main window: fits") << output << QSize(741, 484) << decoration << false;
    // The limit itself is allowed: 1018 + 6 = 1024 and 735 + 33 = 768. The next two rows go one
    // pixel over, first in height and then in width.
    QTest::newRow("exactly the output with its frame") << output << QSize(1018, 735) << decoration << false;
    QTest::newRow("one row too tall with its frame") << output << QSize(1018, 736) << decoration << true;
    QTest::newRow("one column too wide with its frame") << output << QSize(1019, 400) << decoration << true;
    // 1000 by 760 is smaller than the output, but the frame brings it to 1006 by 793.
    QTest::newRow("fits only without the frame") << output << QSize(1000, 760) << decoration << true;
    // Only the size of the output counts. A second screen to the right starts at x = 1024, and
    // this must not be taken for room already used.
    QTest::newRow("offset output, same size") << QRect(1024, 0, 1024, 768) << QSize(741, 484) << decoration << false;
}

void tst_platform::windowLargerThanTheOutput()
{
    QFETCH(QRect, output);
    QFETCH(QSize, wanted);
    QFETCH(QMargins, frame);
    QFETCH(bool, exceeds);
    QCOMPARE(platform::ExceedsOutput(output, wanted, frame), exceeds);
}

// Creates the application object the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_platform)
#include "tst_platform.moc"
