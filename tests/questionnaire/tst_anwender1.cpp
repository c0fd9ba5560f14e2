// The member name dialog on its own: its look, the empty-name message, what
// the field lets through and what it says about it; and the names as the
// data file stores them after the dialog.
#include "accessibility.h"
#include "glyphs.h"
#include "nameinput.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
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
    void asksForTheMember_data();
    void asksForTheMember();
    void typing_data();
    void typing();
    void pasting_data();
    void pasting();
    void hintStaysUntilClosed();
    void namesAsStored_data();
    void namesAsStored();
};

namespace {

// The dialog's sentences, as the user reads them below the button.
const QString kLimit = nameinput::LimitSentence();
QString Replaced(const QList<nameinput::Change> &changes) { return nameinput::ReplacedSentence(changes); }
QString LeftOut(const QString &character) { return nameinput::LeftOutSentence({{character, QString()}}); }

// The dialog as the user meets it: active, the keyboard in the field.
bool ShownForTyping(Tanwender1frm &dialog)
{
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog) && QTest::qWaitFor([&] { return dialog.Edit1->hasFocus(); });
}

// Names of a given length, of plain letters, as typed.
QString NameOfLength(int length)
{
    const QString pattern = QStringLiteral("Maximiliane Johanna Friederike von Oberstdorf-Wallenstein");
    return pattern.left(length);
}

}  // namespace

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
    QVERIFY(dialog.hintLabel->isHidden());  // until something is changed
    QCOMPARE(dialog.Edit1->maxLength(), teamGLOBAL::kNameCapacity);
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
    AddDesignColumn();
    AddDesignRow({.name = QStringLiteral("Label3"),
                  .geometry = QRect(48, 16, 505, 24),
                  .text = QStringLiteral("Name des Teammitglieds")});
    AddDesignRow({.name = QStringLiteral("Edit1"), .geometry = QRect(48, 48, 441, 24)});
    AddDesignRow({.name = QStringLiteral("hintLabel"), .geometry = QRect(48, 136, 505, 44)});
    AddDesignRow({.name = QStringLiteral("b_ok"),
                  .geometry = QRect(224, 96, 113, 33),
                  .text = QStringLiteral("&OK"),
                  .glyph = int(platform::Glyph::Check)});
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

void tst_anwender1::asksForTheMember_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("question");
    QTest::newRow("member 2") << 2 << QStringLiteral("Name von Teammitglied 2");
    QTest::newRow("member 3") << 3 << QStringLiteral("Name von Teammitglied 3");
    QTest::newRow("no member set") << 0 << QStringLiteral("Name des Teammitglieds");
}

// The label says whose name it is; a screen reader hears the same as the
// dialog's and the field's name.
void tst_anwender1::asksForTheMember()
{
    QFETCH(int, member);
    QFETCH(QString, question);
    teamGLOBAL::currentMember = std::uint8_t(member);
    Tanwender1frm dialog;
    QCOMPARE(dialog.Label3->text(), question);
    QCOMPARE(QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name), question);
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.Edit1)->text(QAccessible::Name), question);
}

void tst_anwender1::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hint");  // empty: no hint

    const QString forty = NameOfLength(40);
    QTest::newRow("stops at 40") << NameOfLength(45) << forty << kLimit;
    QTest::newRow("40 exactly") << forty << forty << QString();
    QTest::newRow("umlauts and euro") << QStringLiteral("Jürgen Strauß €") << QStringLiteral("Jürgen Strauß €")
                                      << QString();
    QTest::newRow("L with stroke") << QStringLiteral("Łukasz") << QStringLiteral("Lukasz")
                                   << Replaced({{QStringLiteral("Ł"), QStringLiteral("L")}});
    QTest::newRow("two replaced") << QStringLiteral("Paweł Kaş") << QStringLiteral("Pawel Kas")
                                  << Replaced({{QStringLiteral("ł"), QStringLiteral("l")},
                                               {QStringLiteral("ş"), QStringLiteral("s")}});
    QTest::newRow("emoji") << QStringLiteral("Anna🙂") << QStringLiteral("Anna") << LeftOut(QStringLiteral("🙂"));
    QTest::newRow("replaced letter at the limit")
        << NameOfLength(39) + QStringLiteral("ćć") << NameOfLength(39) + QStringLiteral("c")
        << Replaced({{QStringLiteral("ć"), QStringLiteral("c")}}) + QLatin1Char('\n') + kLimit;
}

void tst_anwender1::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    Tanwender1frm dialog;
    QVERIFY(ShownForTyping(dialog));
    QSignalSpy changes(dialog.Edit1, &QLineEdit::textChanged);
    TypeText(dialog.Edit1, typed);
    QCOMPARE(dialog.Edit1->text(), shown);
    // Each key changes the field once, with what it will keep: a refused
    // character never shows, not even for a moment.
    QCOMPARE(changes.size(), shown.size());
    QCOMPARE(dialog.hintLabel->isVisible(), !hint.isEmpty());
    QCOMPARE(dialog.hintLabel->text(), hint);
    // A reader is told the same, without the quotes' and the dash's names.
    QCOMPARE(dialog.Edit1->accessibleDescription(), platform::ForSpeech(hint));
    QVERIFY(!dialog.Edit1->accessibleDescription().contains(QRegularExpression(QStringLiteral("[„“–]"))));
    dialog.close();
}

void tst_anwender1::pasting_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hint");

    QTest::newRow("letters replaced") << QStringLiteral("Łukasz Wałęsa") << QStringLiteral("Lukasz Walesa")
                                      << Replaced({{QStringLiteral("Ł"), QStringLiteral("L")},
                                                   {QStringLiteral("ł"), QStringLiteral("l")},
                                                   {QStringLiteral("ę"), QStringLiteral("e")}});
    QTest::newRow("emoji left out") << QStringLiteral("Bo 👍🏽 Berg") << QStringLiteral("Bo  Berg")
                                    << LeftOut(QStringLiteral("👍🏽"));
    QTest::newRow("too long: cut, and said") << NameOfLength(45) << NameOfLength(40) << kLimit;
    QTest::newRow("fits as it is") << QStringLiteral("Zoë Dupré") << QStringLiteral("Zoë Dupré") << QString();
}

// Text that arrives all at once, as from the clipboard, is fitted the same
// way as typed text.
void tst_anwender1::pasting()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    Tanwender1frm dialog;
    dialog.show();
    dialog.Edit1->insert(pasted);
    QCOMPARE(dialog.Edit1->text(), shown);
    QCOMPARE(dialog.hintLabel->text(), hint);
    QCOMPARE(dialog.hintLabel->isVisible(), !hint.isEmpty());
    // A reader is told the same, without the quotes' and the dash's names.
    QCOMPARE(dialog.Edit1->accessibleDescription(), platform::ForSpeech(hint));
    QVERIFY(!dialog.Edit1->accessibleDescription().contains(QRegularExpression(QStringLiteral("[„“–]"))));
    dialog.close();
}

// The hint does not go away at the next key: it stays, gathering every
// change, until the dialog closes; a screen reader hears each change.
void tst_anwender1::hintStaysUntilClosed()
{
    Tanwender1frm dialog;
    QVERIFY(ShownForTyping(dialog));
    TypeText(dialog.Edit1, QStringLiteral("Łu"));
    const QString first = Replaced({{QStringLiteral("Ł"), QStringLiteral("L")}});
    QCOMPARE(dialog.hintLabel->text(), first);
    QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
    QTest::keyClick(dialog.Edit1, Qt::Key_Home);
    TypeText(dialog.Edit1, QStringLiteral("A"));
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("AL"));
    QCOMPARE(dialog.hintLabel->text(), first);
    QVERIFY(dialog.hintLabel->isVisible());
    TypeText(dialog.Edit1, QStringLiteral("😀ő"));
    const QString all =
        Replaced({{QStringLiteral("Ł"), QStringLiteral("L")}, {QStringLiteral("ő"), QStringLiteral("o")}})
        + QLatin1Char('\n') + LeftOut(QStringLiteral("😀"));
    QCOMPARE(dialog.hintLabel->text(), all);
    QCOMPARE(dialog.Edit1->accessibleDescription(), platform::ForSpeech(all));
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("AoL"));
    dialog.Edit1->clear();
    QCOMPARE(dialog.hintLabel->text(), all);
    // Every line is seen whole inside the dialog.
    QVERIFY(dialog.hintLabel->heightForWidth(dialog.hintLabel->width()) <= dialog.hintLabel->height());
    QVERIFY(dialog.rect().contains(dialog.hintLabel->geometry()));
    dialog.close();
}

void tst_anwender1::namesAsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");  // the name field's bytes in the file (cp1252)
    QTest::addColumn<QString>("hint");       // below the button when "&OK" is pressed

    QTest::newRow("Ł") << QStringLiteral("Łukasz Nowak") << QByteArray("Lukasz Nowak")
                       << Replaced({{QStringLiteral("Ł"), QStringLiteral("L")}});
    QTest::newRow("ő") << QStringLiteral("Erdős Pál") << QByteArray("Erdos P\xe1l")
                       << Replaced({{QStringLiteral("ő"), QStringLiteral("o")}});
    QTest::newRow("ć") << QStringLiteral("Ana Ćosić") << QByteArray("Ana Cosic")
                       << Replaced(
                              {{QStringLiteral("Ć"), QStringLiteral("C")}, {QStringLiteral("ć"), QStringLiteral("c")}});
    QTest::newRow("ş") << QStringLiteral("Ayşe Kaya") << QByteArray("Ayse Kaya")
                       << Replaced({{QStringLiteral("ş"), QStringLiteral("s")}});
    QTest::newRow("emoji") << QStringLiteral("Anna🙂 Berg") << QByteArray("Anna Berg")
                           << LeftOut(QStringLiteral("🙂"));
    QTest::newRow("cp1252 letters stay") << QStringLiteral("Jürgen Groß") << QByteArray("J\xfcrgen Gro\xdf")
                                         << QString();
    QTest::newRow("39 characters") << NameOfLength(39) << NameOfLength(39).toLatin1() << QString();
    QTest::newRow("40 characters") << NameOfLength(40) << NameOfLength(40).toLatin1() << QString();
    QTest::newRow("41 characters") << NameOfLength(41) << NameOfLength(40).toLatin1() << kLimit;
    QTest::newRow("45 characters") << NameOfLength(45) << NameOfLength(40).toLatin1() << kLimit;
}

// From the keys in the name dialog to the bytes of the saved file: what the
// dialog shows at "&OK" is what the file holds, and every change was said.
void tst_anwender1::namesAsStored()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, hint);

    teamGLOBAL::ResetAnswers();
    teamGLOBAL::teamData.count = 1;
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k)  // all answered: no question about open ones
        teamGLOBAL::teamData.member(1).answer(k) = 1;
    QString shownAtOk;
    QString hintAtOk;
    auto name = WhenActive<Tanwender1frm>([&](Tanwender1frm *dialog) {
        TypeText(dialog->Edit1, typed);
        shownAtOk = dialog->Edit1->text();
        hintAtOk = dialog->hintLabel->isVisible() ? dialog->hintLabel->text() : QString();
        dialog->b_ok->click();
    });
    auto questionnaire = WhenActive<Tteam1frm>([](Tteam1frm *window) { window->BitBtn1->click(); });
    {
        Tteam1frm team1frm;
        teamGLOBAL::currentMember = 1;
        team1frm.exec();
    }
    QVERIFY(questionnaire->handled());
    QVERIFY(name->handled());
    QCOMPARE(hintAtOk, hint);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(teamGLOBAL::WriteTeamFile(path));
    const TeamRecord file(FileBytes(path));
    QCOMPARE(file.name(1), stored);
    // Nothing is cut or changed after the dialog: the file holds what it showed.
    QCOMPARE(stored.size(), shownAtOk.size());  // one byte per character
    QCOMPARE(teamGLOBAL::MemberName(teamGLOBAL::teamData.member(1)), shownAtOk);
}

QTEST_MAIN(tst_anwender1)
#include "tst_anwender1.moc"
