// Where team-file dialogs start: the last team file's folder, remembered
// across runs and shared by both programs, else the documents folder.
#include "teamfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    void nextFreeName_data();
    void nextFreeName();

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

void tst_teamfiles::nextFreeName_data()
{
    // Entries in the folder: a name alone is a file, "name/" a folder,
    // "name->" a link to nowhere.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty folder") << QStringList() << QStringLiteral("TEAM.dat");
    QTest::newRow("other files only") << QStringList{QStringLiteral("TEAM.jpg"), QStringLiteral("TEAM1.jpg")}
                                      << QStringLiteral("TEAM.dat");
    QTest::newRow("TEAM.dat taken") << QStringList{QStringLiteral("TEAM.dat")} << QStringLiteral("TEAM-2.dat");
    QTest::newRow("first two taken") << QStringList{QStringLiteral("TEAM.dat"), QStringLiteral("TEAM-2.dat")}
                                     << QStringLiteral("TEAM-3.dat");
    QTest::newRow("gap after TEAM.dat") << QStringList{QStringLiteral("TEAM.dat"), QStringLiteral("TEAM-3.dat")}
                                        << QStringLiteral("TEAM-2.dat");
    QTest::newRow("only numbered ones") << QStringList{QStringLiteral("TEAM-2.dat")} << QStringLiteral("TEAM.dat");
    QTest::newRow("other case is another name")
        << QStringList{QStringLiteral("team.dat")} << QStringLiteral("TEAM.dat");
    QTest::newRow("folder at the name") << QStringList{QStringLiteral("TEAM.dat/")} << QStringLiteral("TEAM-2.dat");
    QTest::newRow("dangling link at the name")
        << QStringList{QStringLiteral("TEAM.dat->"), QStringLiteral("TEAM-2.dat")} << QStringLiteral("TEAM-3.dat");
    QTest::newRow("ten taken") << [] {
        QStringList names{QStringLiteral("TEAM.dat")};
        for (int number = 2; number <= 10; ++number)
            names << QStringLiteral("TEAM-%1.dat").arg(number);
        return names;
    }() << QStringLiteral("TEAM-11.dat");
}

void tst_teamfiles::nextFreeName()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (QString entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(folder.path()).mkdir(entry.chopped(1)));
        } else if (entry.endsWith(QStringLiteral("->"))) {
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(entry.chopped(2))));
        } else {
            QFile file(folder.filePath(entry));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    QCOMPARE(platform::NextFreeTeamFileName(folder.path()), expected);
}

QTEST_GUILESS_MAIN(tst_teamfiles)
#include "tst_teamfiles.moc"
