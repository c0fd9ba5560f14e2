// Where team-file dialogs start: the last team file's folder, remembered
// across runs and shared by both programs, else the documents folder.
#include "teamfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_teamfiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startFolder_data();
    void startFolder();
    void rememberedFolderIsSharedByBothPrograms();
    void dialogOffersTeamFilesFirst();

private:
    QTemporaryDir m_home;
    QString Home(const QString &relative = {}) const { return QDir(m_home.path()).filePath(relative); }
};

void tst_teamfiles::initTestCase()
{
    QVERIFY(m_home.isValid());
    // A home of its own, so the test neither reads nor changes the user's settings.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Home(QStringLiteral(".config")).toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
}

void tst_teamfiles::init()
{
    QDir(Home(QStringLiteral(".config"))).removeRecursively();
    QDir(Home(QStringLiteral("Documents"))).removeRecursively();
    QDir(Home(QStringLiteral("Workshop"))).removeRecursively();
}

void tst_teamfiles::startFolder_data()
{
    QTest::addColumn<bool>("documentsExists");
    QTest::addColumn<QString>("remembered");  // relative to home; empty: nothing remembered
    QTest::addColumn<bool>("rememberedStillExists");
    QTest::addColumn<QString>("expected");  // relative to home

    QTest::newRow("nothing remembered, documents") << true << QString() << false << QStringLiteral("Documents");
    QTest::newRow("nothing remembered, no documents") << false << QString() << false << QString();
    QTest::newRow("last file's folder") << true << QStringLiteral("Workshop") << true << QStringLiteral("Workshop");
    QTest::newRow("last folder removed since")
        << true << QStringLiteral("Workshop") << false << QStringLiteral("Documents");
}

void tst_teamfiles::startFolder()
{
    QFETCH(bool, documentsExists);
    QFETCH(QString, remembered);
    QFETCH(bool, rememberedStillExists);
    QFETCH(QString, expected);

    if (documentsExists)
        QVERIFY(QDir().mkpath(Home(QStringLiteral("Documents"))));
    if (!remembered.isEmpty()) {
        QVERIFY(QDir().mkpath(Home(remembered)));
        platform::RememberTeamFile(QDir(Home(remembered)).filePath(QStringLiteral("TEAM.dat")));
        if (!rememberedStillExists)
            QVERIFY(QDir(Home(remembered)).removeRecursively());
    }
    QCOMPARE(QDir(platform::TeamFileFolder()).canonicalPath(), QDir(Home(expected)).canonicalPath());
}

void tst_teamfiles::rememberedFolderIsSharedByBothPrograms()
{
    QVERIFY(QDir().mkpath(Home(QStringLiteral("Workshop"))));
    QCoreApplication::setApplicationName(QStringLiteral("quillon"));
    platform::RememberTeamFile(Home(QStringLiteral("Workshop/TEAM-2.dat")));
    QCoreApplication::setApplicationName(QStringLiteral("verrant"));
    QCOMPARE(platform::TeamFileFolder(), Home(QStringLiteral("Workshop")));
}

void tst_teamfiles::dialogOffersTeamFilesFirst()
{
    QVERIFY(QDir().mkpath(Home(QStringLiteral("Workshop"))));
    platform::RememberTeamFile(Home(QStringLiteral("Workshop/TEAM.dat")));
    const platform::FileDialogSettings settings = platform::TeamFileDialogSettings(QStringLiteral("TEAM-3.dat"));
    QCOMPARE(settings.fileName, QStringLiteral("TEAM-3.dat"));
    QCOMPARE(settings.initialFolder, Home(QStringLiteral("Workshop")));
    QCOMPARE(settings.filter.split(QStringLiteral(";;")),
             QStringList({QStringLiteral("Teamdateien (*.dat)"), QStringLiteral("Alle Dateien (*)")}));
    QCOMPARE(settings.defaultSuffix, QStringLiteral("dat"));
}

QTEST_GUILESS_MAIN(tst_teamfiles)
#include "tst_teamfiles.moc"
