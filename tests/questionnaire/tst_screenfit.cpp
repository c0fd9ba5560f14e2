// Quillon's windows on the screen they get: never larger than its
// available area, and everything on them reachable by scrolling. The test
// program runs once per screen size and scale factor (see CMakeLists.txt).
#include "catalogue.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace quillontest;

namespace {

enum class Window { Main, Questionnaire, NameDialog };

std::unique_ptr<QWidget> MakeWindow(Window which)
{
    switch (which) {
    case Window::Main:
        return std::make_unique<Tteam0frm>();
    case Window::Questionnaire:
        return std::make_unique<Tteam1frm>();
    case Window::NameDialog:
        return std::make_unique<Tanwender1frm>();
    }
    return {};
}

// The control a row names, found in the window by object name; for a
// statement number, the list beside that statement.
QWidget *Control(QWidget *window, const QString &name)
{
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    if (isNumber)
        return static_cast<Tteam1frm *>(window)->ComboBox(teamGLOBAL::SlotOfStatement(number));
    return window->findChild<QWidget *>(name);
}

}  // namespace

Q_DECLARE_METATYPE(Window)

class tst_screenfit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everythingReachable_data();
    void everythingReachable();
};

void tst_screenfit::init()
{
    ResetState();
    teamGLOBAL::ResetAnswers();
    teamGLOBAL::currentMember = 1;
}

void tst_screenfit::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_screenfit::everythingReachable_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("controls");  // object names, or statement numbers

    QStringList questionnaire{QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"), QStringLiteral("Label3"),
                              QStringLiteral("Image1")};
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
        questionnaire << QString::number(number);
    QTest::newRow("questionnaire") << Window::Questionnaire << questionnaire;
    QTest::newRow("main window") << Window::Main << QStringList{QStringLiteral("Edit1"),
                                                                QStringLiteral("button3"),
                                                                QStringLiteral("BitBtn1"),
                                                                QStringLiteral("BitBtn2"),
                                                                QStringLiteral("button_fragebogen"),
                                                                QStringLiteral("Label3"),
                                                                QStringLiteral("Image1")};
    QTest::newRow("name dialog") << Window::NameDialog << QStringList{QStringLiteral("Edit1"), QStringLiteral("b_ok")};
}

void tst_screenfit::everythingReachable()
{
    QFETCH(Window, window);
    QFETCH(QStringList, controls);

    // The main window's start question is answered "&Ja".
    testsupport::ScriptedPrompter prompter;
    prompter.answer(platform::Button::Yes);
    std::unique_ptr<QWidget> shown = MakeWindow(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QRect available = shown->screen()->availableGeometry();
    QTRY_VERIFY2(available.contains(shown->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside %5x%6")
                                .arg(shown->frameGeometry().x())
                                .arg(shown->frameGeometry().y())
                                .arg(shown->frameGeometry().width())
                                .arg(shown->frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));

    auto *scrollArea = shown->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(scrollArea);
    for (const QString &name : controls) {
        QWidget *control = Control(shown.get(), name);
        QVERIFY2(control, qPrintable(name));
        scrollArea->ensureWidgetVisible(control);
        const QRect inViewport(control->mapTo(scrollArea->viewport(), QPoint()), control->size());
        QVERIFY2(inViewport.intersects(scrollArea->viewport()->rect()), qPrintable(name));
    }
    // Both ways back: the first statement and the logo after the last ones.
    if (window == Window::Questionnaire) {
        QWidget *first = Control(shown.get(), QStringLiteral("1"));
        scrollArea->ensureWidgetVisible(first);
        QVERIFY(QRect(first->mapTo(scrollArea->viewport(), QPoint()), first->size())
                    .intersects(scrollArea->viewport()->rect()));
    }
    team0::quitConfirmed = true;   // no quit question
    team1::answersHandled = true;  // nothing to take over, no name dialog
    shown->close();
}

QTEST_MAIN(tst_screenfit)
#include "tst_screenfit.moc"
