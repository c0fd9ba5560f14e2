// The platform layer: message boxes, file dialogs, Enter-as-Tab, glyphs, logo.
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "modal.h"
#include "prompts.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using platform::Button;

namespace {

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
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QComboBox *list = new QComboBox(&window);
    QLineEdit *last = new QLineEdit(&window);
    QStringList seen;

    PreviewWindow()
    {
        list->setEditable(true);
        list->addItems({QStringLiteral("eher nicht"), QStringLiteral("teilweise")});
        new platform::KeyPreview(&window, [this](QKeyEvent *event) {
            seen << event->text();
            return platform::EnterMovesFocus(&window, event);
        });
        QWidget::setTabOrder(first, list);
        QWidget::setTabOrder(list, last);
        window.show();
        window.activateWindow();
    }
};

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::SetApplicationTitle(QStringLiteral("Testprogramm")); }

    void confirmBoxLooksAsDesigned_data()
    {
        QTest::addColumn<QList<Button>>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("escapeCaption");
        QTest::newRow("yes no cancel") << QList<Button>{Button::Yes, Button::No, Button::Cancel}
                                       << QStringList{"&Ja", "&Nein", "Abbrechen"} << "Abbrechen";
        QTest::newRow("yes no") << QList<Button>{Button::Yes, Button::No} << QStringList{"&Ja", "&Nein"}
                                << "&Nein";
        QTest::newRow("ok cancel") << QList<Button>{Button::Ok, Button::Cancel} << QStringList{"OK", "Abbrechen"}
                                   << "Abbrechen";
    }
    void confirmBoxLooksAsDesigned()
    {
        QFETCH(QList<Button>, buttons);
        QFETCH(QStringList, captions);
        QFETCH(QString, escapeCaption);
        const auto box = platform::MakeConfirmBox(nullptr, QStringLiteral("Weiter?"), buttons);
        QCOMPARE(box->windowTitle(), QStringLiteral("Bestätigung"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->text(), QStringLiteral("Weiter?"));
        captions.sort();
        QCOMPARE(ButtonTexts(*box), captions);
        QVERIFY(box->escapeButton());
        QCOMPARE(box->escapeButton()->text(), escapeCaption);
    }

    void informationBoxHasTitleAndOneOk()
    {
        const auto box = platform::MakeInformationBox(nullptr, QStringLiteral("Datei lässt sich nicht öffnen"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Testprogramm"));
        QCOMPARE(ButtonTexts(*box), QStringList{QStringLiteral("OK")});
        QCOMPARE(box->text(), QStringLiteral("Datei lässt sich nicht öffnen"));
    }

    void realConfirmBoxAnswersTheButtonPressed_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<Button>("expected");
        QTest::newRow("Ja") << QStringLiteral("&Ja") << Button::Yes;
        QTest::newRow("Nein") << QStringLiteral("&Nein") << Button::No;
        QTest::newRow("Abbrechen") << QStringLiteral("Abbrechen") << Button::Cancel;
        QTest::newRow("Escape") << QString() << Button::Cancel;
    }
    void realConfirmBoxAnswersTheButtonPressed()
    {
        QFETCH(QString, press);
        QFETCH(Button, expected);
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
        QVERIFY(handler.handled());
        QCOMPARE(answer, expected);
    }

    void fileDialogsCarryTheirSettings()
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
        QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(open->directory().absolutePath(), QDir(dir.path()).absolutePath());
        QCOMPARE(open->nameFilters().size(), 2);

        const auto save = platform::MakeSaveDialog(nullptr, settings);
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->defaultSuffix(), QStringLiteral("dat"));
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void realSaveDialogReturnsTheChosenPath()
    {
        const QTemporaryDir dir;
        platform::FileDialogSettings settings;
        settings.fileName = QStringLiteral("TEAM");
        settings.initialFolder = dir.path();
        settings.defaultSuffix = QStringLiteral("dat");
        testsupport::ModalHandler handler(testsupport::IsA<QFileDialog>(),
                                          [](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
        const QString chosen = platform::SaveFileDialog(nullptr, settings);
        QVERIFY(handler.handled());
        QCOMPARE(chosen, QDir(dir.path()).filePath(QStringLiteral("TEAM.dat")));

        testsupport::ModalHandler cancel(testsupport::IsA<QFileDialog>(),
                                         [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        QVERIFY(platform::OpenFileDialog(nullptr, settings).isEmpty());
        QVERIFY(cancel.handled());
    }

    void scriptedPrompterAnswersAndRecords()
    {
        testsupport::ScriptedPrompter prompter;
        prompter.answer(Button::No).chooseFile(QStringLiteral("/tmp/x.dat")).acknowledge();
        QCOMPARE(platform::ConfirmBox(nullptr, QStringLiteral("Frage"), {Button::Yes, Button::No}), Button::No);
        QCOMPARE(platform::OpenFileDialog(nullptr, {}), QStringLiteral("/tmp/x.dat"));
        platform::InformationBox(nullptr, QStringLiteral("Hinweis"));
        QVERIFY(prompter.scriptDone());
        QVERIFY(prompter.surprises().isEmpty());
        QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("Frage"), QStringLiteral("Hinweis")}));
        // An unscripted question is cancelled and reported, never left open.
        QCOMPARE(platform::ConfirmBox(nullptr, QStringLiteral("Noch?"), {Button::Ok, Button::Cancel}),
                 Button::Cancel);
        QCOMPARE(prompter.surprises(), QStringList{QStringLiteral("Noch?")});
    }

    void enterMovesFocusLikeTab()
    {
        PreviewWindow w;
        w.first->setFocus();
        QTRY_VERIFY(w.first->hasFocus());
        QTest::keyClick(w.first, Qt::Key_Return);
        QTRY_VERIFY(w.list->hasFocus());
        // Inside the editable list Enter neither adds an entry nor stays.
        w.list->setEditText(QStringLiteral("frei getippt"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(w.last->hasFocus());
        QCOMPARE(w.list->count(), 2);
        // Other keys pass through to the control.
        QTest::keyClicks(w.last, QStringLiteral("ab"));
        QCOMPARE(w.last->text(), QStringLiteral("ab"));
        QVERIFY(w.seen.contains(QStringLiteral("a")));
    }

    void keyPreviewIgnoresOtherWindows()
    {
        PreviewWindow w;
        QLineEdit other;
        other.show();
        QTest::keyClicks(&other, QStringLiteral("x"));
        QVERIFY(w.seen.isEmpty());
        QCOMPARE(other.text(), QStringLiteral("x"));
    }

    void okLookKeepsTheCaption()
    {
        QWidget parent;
        QPushButton member(QStringLiteral("Teammitglied 2"), &parent);
        QVERIFY(!platform::HasOkLook(&member));
        platform::SetOkLook(&member, QStringLiteral("Teammitglied 2"));
        QVERIFY(platform::HasOkLook(&member));
        QCOMPARE(member.text(), QStringLiteral("Teammitglied 2"));
        QVERIFY(!member.icon().isNull());

        QPushButton *door = platform::MakeGlyphButton(QStringLiteral("B&eenden"), platform::Glyph::Door, &parent);
        QCOMPARE(platform::GlyphOf(door), platform::Glyph::Door);
        QVERIFY(!platform::HasOkLook(door));
        QVERIFY(!door->autoDefault());
        QCOMPARE(platform::MakeCancelButton(&parent)->text(), QStringLiteral("Abbrechen"));
    }

    void glyphsAreDistinctPictures()
    {
        const QImage door = platform::GlyphIcon(platform::Glyph::Door).pixmap(18).toImage();
        const QImage check = platform::GlyphIcon(platform::Glyph::Check).pixmap(18).toImage();
        const QImage cancel = platform::GlyphIcon(platform::Glyph::Cancel).pixmap(18).toImage();
        QVERIFY(door != check && check != cancel && door != cancel);
        // The check mark is green where its stroke runs.
        const QColor stroke = check.pixelColor(8, 13);
        QVERIFY2(stroke.green() > 100 && stroke.red() < 60, qPrintable(stroke.name()));
    }

    void logoDecodesFromItsJpeg()
    {
        const QImage logo = platform::Logo();
        QVERIFY(!logo.isNull());
        QCOMPARE(logo.size(), QSize(274, 258));
        QWidget parent;
        QLabel *label = platform::MakeLogoLabel(QRect(496, 32, 137, 129), &parent);
        QCOMPARE(label->objectName(), QStringLiteral("Image1"));
        QCOMPARE(label->geometry(), QRect(496, 32, 137, 129));
        // Scaled proportionally: the picture fits the box without stretching.
        const QSize shown = label->pixmap().size();
        QVERIFY(shown.width() <= 137 && shown.height() <= 129);
        QVERIFY(qAbs(double(shown.width()) / shown.height() - 274.0 / 258.0) < 0.02);
    }

    void footerFitsOnOneLine()
    {
        QWidget parent;
        QLabel *footer = platform::MakeFooterLabel(QPoint(11, 420), 12, &parent);
        QVERIFY(footer->text().contains(QStringLiteral(QUILLON_VERSION)));
        QVERIFY(!footer->text().contains(u'\n'));
        QCOMPARE(footer->pos(), QPoint(11, 420));
        QCOMPARE(footer->font().pixelSize(), 12);
        QVERIFY(footer->sizeHint().width() < 720);  // fits the narrowest window that shows it
    }

    void windowsAreFixedAndCentred()
    {
        QWidget window;
        platform::FixAndCentre(&window, QSize(741, 484));
        QCOMPARE(window.size(), QSize(741, 484));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
