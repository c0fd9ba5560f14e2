// Costs that need no other process and no baseline beside them, as QtTest
// benchmark rows (measured once each: the first time in a process is what
// a user waits for); the harness runs this program once and prints its rows.
#include "application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTest>

class tst_costs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowIcon_data();
    void windowIcon();
    void cleanupTestCase();

private:
    QWidget m_mainWindow;
    QMessageBox m_box;
};

void tst_costs::initTestCase()
{
    m_mainWindow.resize(741, 484);
    m_mainWindow.show();
    m_box.setText(QStringLiteral("Neue Quillon-Ermittlung?"));
    m_box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_box));
}

void tst_costs::windowIcon_data()
{
    QTest::addColumn<bool>("fromTheme");
    QTest::newRow("start icon (48 px) on the main window and the box") << false;
    QTest::newRow("theme icon looked up and set, after the first box") << true;
}

// What a user waits for when a program sets its icon: looking through the
// icon theme and handing every size to the window system for each window.
void tst_costs::windowIcon()
{
    QFETCH(bool, fromTheme);
    const QString name = QStringLiteral("de.orvane.Quillon");
    QBENCHMARK
    {
        // Each time as the first time: the icon theme looked through anew.
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
        QApplication::setWindowIcon(fromTheme ? platform::ProgramIcon(name) : platform::StartProgramIcon(name));
        QCoreApplication::processEvents();
    }
    QVERIFY(!QApplication::windowIcon().isNull());
}

void tst_costs::cleanupTestCase()
{
    m_box.hide();
    m_mainWindow.hide();
}

QTEST_MAIN(tst_costs)
#include "tst_costs.moc"
