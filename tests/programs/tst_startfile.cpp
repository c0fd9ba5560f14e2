// A data file given on the command line: Verrant opens it without the open
// dialog, Quillon continues it as if "&Nein" had been answered and the file
// chosen.
#include "files.h"
#include "glyphs.h"
#include "quillontest.h"
#include "scriptedprompter.h"
#include "team0.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "verrant.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using platform::Button;
using testsupport::ScriptedPrompter;

Q_DECLARE_METATYPE(platform::Button)

namespace {

// A saved team of `count` with the given members done; the window under
// test starts from an empty record and reads it.
QString SaveTeam(const QTemporaryDir &dir, int count, const QList<int> &doneMembers)
{
    testsupport::TeamRecord record;
    record.setCount(count);
    for (int member = 1; member <= count; ++member)
        record.setNameFromText(member, QStringLiteral("Mitglied %1").arg(member))
            .setAnswer(member, 1, member % 3)
            .setDone(member, doneMembers.contains(member) ? 1 : 0);
    const QString path = dir.filePath(QStringLiteral("Team Süd.dat"));
    return record.writeTo(path) ? path : QString();
}

}  // namespace

class tst_startfile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void verrantOpensTheGivenFile_data();
    void verrantOpensTheGivenFile();
    void verrantEndsOnAnUnreadableGivenFile();
    void quillonContinuesTheGivenSurvey_data();
    void quillonContinuesTheGivenSurvey();
    void quillonEndsOnAnUnreadableGivenFile();
};

void tst_startfile::init() { quillontest::ResetState(); }

void tst_startfile::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_startfile::verrantOpensTheGivenFile_data()
{
    QTest::addColumn<Button>("graphicsAnswer");
    QTest::newRow("graphics wanted") << Button::Yes;
    QTest::newRow("no graphics") << Button::No;
}

void tst_startfile::verrantOpensTheGivenFile()
{
    QFETCH(Button, graphicsAnswer);
    QTemporaryDir dir;
    const QString path = SaveTeam(dir, 2, {1, 2});
    QVERIFY(!path.isEmpty());

    ScriptedPrompter prompter;
    prompter.answer(graphicsAnswer);
    Tverrantfrm w;
    w.OpenAtStart(path);
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("2"));

    // The graphics question is the only thing asked: no open dialog.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Sollen die Grafiken abgespeichert werden?")});
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.surprises().isEmpty());
    QCOMPARE(teamGLOBAL::teamFileName, path);
    QCOMPARE(teamGLOBAL::saveGraphics, graphicsAnswer == Button::Yes);
    QVERIFY(w.Button2->isVisible());
    QVERIFY(!w.Button3->isVisible());
    QTRY_COMPARE(w.focusWidget(), w.Button1);
    w.close();
}

void tst_startfile::verrantEndsOnAnUnreadableGivenFile()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    prompter.acknowledge();
    Tverrantfrm w;
    w.OpenAtStart(dir.filePath(QStringLiteral("fehlt.dat")));
    w.show();
    QTRY_VERIFY(prompter.scriptDone());
    QTRY_VERIFY(!w.isVisible());
    // Said before any question, and no open dialog: the command line named
    // the file, so there is nothing to choose again.
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Datei lässt sich nicht öffnen\n\nDie Datei „%1“ gibt es nicht.")
                             .arg(dir.filePath(QStringLiteral("fehlt.dat")))});
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_startfile::quillonContinuesTheGivenSurvey_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("doneMembers");
    QTest::newRow("two, first done") << 2 << QList<int>{1};
    QTest::newRow("three, all done") << 3 << QList<int>{1, 2, 3};
    QTest::newRow("one, not done") << 1 << QList<int>{};
}

void tst_startfile::quillonContinuesTheGivenSurvey()
{
    QFETCH(int, count);
    QFETCH(QList<int>, doneMembers);
    QTemporaryDir dir;
    const QString path = SaveTeam(dir, count, doneMembers);
    QVERIFY(!path.isEmpty());

    ScriptedPrompter prompter;
    Tteam0frm w;
    w.ContinueAtStart(path);
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QString::number(count));

    // Neither "Neue Quillon-Ermittlung?" nor the open dialog.
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QVERIFY(!w.Edit1->isEnabled());
    QCOMPARE(w.SaveDialogFileName(), path);
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member) {
        QPushButton *button = w.MemberButton(member);
        QCOMPARE(button->isEnabled(), member <= count);
        // One answer each: a member done is marked as handed in unfinished.
        const bool done = doneMembers.contains(member);
        QCOMPARE(platform::HasUnfinishedLook(button), done);
        QVERIFY(!platform::HasOkLook(button));
        QCOMPARE(button->text(),
                 QStringLiteral("Teammitglied %1").arg(member) + (done ? QStringLiteral(" (1/32)") : QString()));
    }
    QCOMPARE(teamGLOBAL::MemberName(teamGLOBAL::teamData.member(count)), QStringLiteral("Mitglied %1").arg(count));
    // The answers were reset first and then loaded from the file.
    QCOMPARE(teamGLOBAL::teamData.member(1).answer(1), 1);
    QCOMPARE(teamGLOBAL::teamData.member(1).answer(2), teamGLOBAL::kNotAnswered);

    prompter.answer(Button::Yes);  // quit without saving
    w.close();
    QTRY_VERIFY(!w.isVisible());
}

void tst_startfile::quillonEndsOnAnUnreadableGivenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kurz.dat"));
    QVERIFY(testsupport::WriteFile(path, QByteArray(100, '\x01')));
    ScriptedPrompter prompter;
    prompter.acknowledge();
    Tteam0frm w;
    w.ContinueAtStart(path);
    w.show();
    QTRY_VERIFY(prompter.scriptDone());
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Datei lässt sich nicht öffnen\n\nDie Datei „%1“ ist zu kurz für "
                                        "eine Quillon-Ermittlung.")
                             .arg(path)});
    QVERIFY(prompter.surprises().isEmpty());
}

QTEST_MAIN(tst_startfile)
#include "tst_startfile.moc"
