// A second Quillon started on a data file that a first one has open, as a
// user does by double-clicking the file twice: the second says which file is
// in use and why, ends, and the first one's window comes to the front, so
// the user goes on where the file is, not in the window that started the
// second (here a stand-in for a file manager). The real programs under the window
// manager openbox (see CMakeLists.txt).
#include "teamrecord.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// xdotool's answer, trimmed; empty when it found nothing.
QString XDoTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString WindowOf(const QProcess &program, const QString &title)
{
    return XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(program.processId()), QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), -1);
}

QString ActiveWindow() { return XDoTool({QStringLiteral("getactivewindow")}); }

// The active window with its title, to say which window has the keyboard
// when it is not the one expected.
QString ActiveWindowNamed()
{
    const QString window = ActiveWindow();
    return QStringLiteral("%1 \"%2\"").arg(window, XDoTool({QStringLiteral("getwindowname"), window}));
}

}  // namespace

class tst_secondquillon : public QObject {
    Q_OBJECT

private slots:
    void firstWindowComesToTheFront();
};

void tst_secondquillon::firstWindowComesToTheFront()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(testsupport::TeamRecord().setCount(2).writeTo(file));

    QProcess first;
    first.setWorkingDirectory(folder.path());
    first.start(QStringLiteral(QUILLON_PROGRAM), {file});
    QString firstWindow;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(firstWindow = WindowOf(first, QStringLiteral("^Ermittlung des Quillons Orvane$"))).isEmpty(), 20000);
    QTRY_COMPARE(ActiveWindow(), firstWindow);

    // The user starts the second from another program's window.
    QWidget fileManager;
    fileManager.setWindowTitle(QStringLiteral("Dateien"));
    fileManager.resize(400, 300);
    fileManager.show();
    fileManager.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fileManager));
    const QString fileManagerWindow = QString::number(fileManager.winId());
    QTRY_COMPARE(ActiveWindow(), fileManagerWindow);

    QProcess second;
    second.setWorkingDirectory(folder.path());
    second.start(QStringLiteral(QUILLON_PROGRAM), {file});
    QString box;
    QTRY_VERIFY_WITH_TIMEOUT(!(box = WindowOf(second, QStringLiteral("^Ermittlung Quillon Orvane$"))).isEmpty(), 20000);
    QTRY_COMPARE(ActiveWindow(), box);

    XDoTool({QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY2(ActiveWindow() == firstWindow,
                 qPrintable(QStringLiteral("active: %1, not the first Quillon's main window %2")
                                .arg(ActiveWindowNamed(), firstWindow)));
    QVERIFY(first.state() == QProcess::Running);

    first.kill();
    first.waitForFinished();
}

QTEST_MAIN(tst_secondquillon)
#include "tst_secondquillon.moc"
