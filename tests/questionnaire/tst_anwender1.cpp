// The member name dialog on its own: its look, the empty-name message and
// what the field lets through.
#include "glyphs.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace quillontest;
using testsupport::ScriptedPrompter;

class tst_anwender1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void design();
    void controlDesign_data();
    void controlDesign();
    void emptyNameKeepsDialogOpen();
    void typing_data();
    void typing();
};

void tst_anwender1::init() { ResetState(); }

void tst_anwender1::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_anwender1::design()
{
    Tanwender1frm dialog;
    QCOMPARE(dialog.windowTitle(), QString(19, u' '));
    QCOMPARE(dialog.size(), QSize(602, 183));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
    QVERIFY(platform::HasOkLook(dialog.b_ok));
    QVERIFY(dialog.hintLabel->isHidden());  // until a character is refused
    // Its caption is blank; a screen reader still hears what it asks for.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&dialog);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Name des Teammitglieds"));
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.Edit1)->text(QAccessible::Name),
             QStringLiteral("Name des Teammitglieds"));

    // Enter in the field goes on to "&OK" instead of closing the dialog.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.Edit1->setFocus();
    QTRY_VERIFY(dialog.Edit1->hasFocus());
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);
    QTRY_VERIFY(dialog.b_ok->hasFocus());
    QVERIFY(dialog.isVisible());
}

void tst_anwender1::controlDesign_data()
{
    AddDesignColumns();
    AddDesignRow(QStringLiteral("Label3"), QRect(48, 16, 505, 24), QStringLiteral("Name des Teammitglieds"));
    AddDesignRow(QStringLiteral("Edit1"), QRect(48, 48, 441, 24), QString());
    AddDesignRow(QStringLiteral("hintLabel"), QRect(48, 74, 505, 18), QString());
    AddDesignRow(QStringLiteral("b_ok"), QRect(224, 96, 113, 33), QStringLiteral("&OK"), int(platform::Glyph::Check));
}

void tst_anwender1::controlDesign()
{
    Tanwender1frm dialog;
    CheckDesignRow(dialog);
}

void tst_anwender1::emptyNameKeepsDialogOpen()
{
    ScriptedPrompter prompter;
    prompter.acknowledge();
    auto handler = WhenActive<Tanwender1frm>([&](Tanwender1frm *dialog) {
        dialog->b_ok->click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Bitte geben Sie Ihren Namen an")});
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY(dialog->Edit1->hasFocus());
        TypeText(dialog->Edit1, QStringLiteral("Zoë"));
        dialog->b_ok->click();
        QVERIFY(!dialog->isVisible());
    });
    Tanwender1frm dialog;
    dialog.exec();
    QVERIFY(handler->handled());
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("Zoë"));
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_anwender1::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refused");  // named by the hint; empty: no hint

    QTest::newRow("stops at 50") << QString(60, u'x') << QString(50, u'x') << QString();
    QTest::newRow("umlauts and euro") << QStringLiteral("Jürgen Strauß €") << QStringLiteral("Jürgen Strauß €")
                                      << QString();
    QTest::newRow("not in cp1252") << QStringLiteral("Paweł") << QStringLiteral("Pawe") << QStringLiteral("ł");
    QTest::newRow("emoji") << QStringLiteral("Anna🙂") << QStringLiteral("Anna") << QStringLiteral("🙂");
    QTest::newRow("refused, then typed on")
        << QStringLiteral("Łukasz Wójcik") << QStringLiteral("ukasz Wójcik") << QString();
    QTest::newRow("refused last") << QStringLiteral("Anna Ł") << QStringLiteral("Anna ") << QStringLiteral("Ł");
}

void tst_anwender1::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, refused);
    Tanwender1frm dialog;
    dialog.show();
    QSignalSpy changes(dialog.Edit1, &QLineEdit::textChanged);
    TypeText(dialog.Edit1, typed);
    QCOMPARE(dialog.Edit1->text(), shown);
    // A refused key never reaches the field, so not even for a moment.
    QCOMPARE(changes.size(), std::min<qsizetype>(shown.size(), 50));
    // A refused character is named below the field, and to a screen reader,
    // until the user changes the name; moving about in it changes nothing.
    QTest::keyClick(dialog.Edit1, Qt::Key_Home);
    QTest::keyClick(dialog.Edit1, Qt::Key_Right);
    QCOMPARE(dialog.hintLabel->isVisible(), !refused.isEmpty());
    if (!refused.isEmpty()) {
        QCOMPARE(dialog.hintLabel->text(), Tanwender1frm::RefusedHint(refused));
        QVERIFY(dialog.hintLabel->text().contains(refused));
        QCOMPARE(dialog.Edit1->accessibleDescription(), dialog.hintLabel->text());
        QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
        QVERIFY(dialog.hintLabel->isHidden());
        QVERIFY(dialog.Edit1->accessibleDescription().isEmpty());
    }
    dialog.close();
}

QTEST_MAIN(tst_anwender1)
#include "tst_anwender1.moc"
