// Where team-file dialogs start: the last team file's folder, remembered
// across runs and shared by both programs, else the documents folder.
#include "teamfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_teamfiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startFolder_data();
    void startFolder();
    void rememberedFolderIsSharedByBothPrograms();
    void settingsWrittenOnlyWhenTheyChange_data();
    void settingsWrittenOnlyWhenTheyChange();
    void dialogOffersTeamFilesFirst();
    void lastFileIsProposed_data();
    void lastFileIsProposed();
    void nextFreeName_data();
    void nextFreeName();
    void settingsThatAreNoRegularFileAreNeverOpened_data();
    void settingsThatAreNoRegularFileAreNeverOpened();
    void settingsBehindALinkAreUsed();

private:
    QTemporaryDir m_home;
    QString Home(const QString &relative = {}) const { return QDir(m_home.path()).filePath(relative); }
    QString SettingsFile() const { return Home(QStringLiteral(".config/Orvane/Quillon.conf")); }
};

namespace {

// Longer than reading and writing a small settings file can take, however
// loaded the machine; a FIFO opened for reading waits for ever.
constexpr unsigned long kPromptlyMs = 10000;

// How long a thread caught on the FIFO is given to get free once writers
// come and go.
constexpr int kReleaseMs = 5000;
constexpr int kReleaseStepMs = 10;

// Runs `work` in a thread of its own and tells whether it ended within
// kPromptlyMs. A thread caught in opening `fifo` is let go (a writer comes
// and goes) so that the test can fail instead of hanging; one that still
// waits (QSettings retrying its lock for ever) ends the test program.
bool EndsPromptly(const std::function<void()> &work, const QString &fifo)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    if (thread->wait(kPromptlyMs))
        return true;
    for (int waited = 0; !thread->wait(kReleaseStepMs); waited += kReleaseStepMs) {
        if (waited >= kReleaseMs)
            qFatal("The settings are still being read from %s; the test cannot go on.", qPrintable(fifo));
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return false;
}

// What `work` writes to standard error, line by line.
QStringList StandardErrorOf(const std::function<void()> &work)
{
    QTemporaryFile captured;
    if (!captured.open())
        return {QStringLiteral("(no file to capture standard error)")};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    captured.seek(0);
    return QString::fromUtf8(captured.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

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

void tst_teamfiles::settingsWrittenOnlyWhenTheyChange_data()
{
    QTest::addColumn<QString>("first");   // relative to the home folder
    QTest::addColumn<QString>("second");  // remembered after it
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("the same file again") << "Workshop/TEAM.dat"
                                         << "Workshop/TEAM.dat" << false;
    QTest::newRow("another name, same folder") << "Workshop/TEAM.dat"
                                               << "Workshop/Vertrieb.dat" << true;
    QTest::newRow("same name, another folder") << "Workshop/TEAM.dat"
                                               << "Archiv/TEAM.dat" << true;
}

void tst_teamfiles::settingsWrittenOnlyWhenTheyChange()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, rewritten);
    for (const QString &path : {first, second})
        QVERIFY(QDir().mkpath(QFileInfo(Home(path)).absolutePath()));
    platform::RememberTeamFile(Home(first));
    QFile settings(SettingsFile());
    QVERIFY(settings.exists());
    // A time stamp of yesterday, so that a rewrite in the same second shows.
    constexpr int kSecondsPerHour = 3600;
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    QVERIFY(settings.open(QIODevice::ReadWrite));
    QVERIFY(settings.setFileTime(old, QFileDevice::FileModificationTime));
    settings.close();

    platform::RememberTeamFile(Home(second));
    const bool touchedToday = QFileInfo(SettingsFile()).lastModified() > old.addSecs(kSecondsPerHour);
    QCOMPARE(touchedToday, rewritten);
    QCOMPARE(platform::TeamFileFolder(), QFileInfo(Home(second)).absolutePath());
}

void tst_teamfiles::lastFileIsProposed_data()
{
    QTest::addColumn<QString>("remembered");     // relative to the home folder; empty: none
    QTest::addColumn<QString>("removed");        // taken away after it was remembered
    QTest::addColumn<bool>("folderInItsPlace");  // a folder of that name made where it was
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing remembered") << QString() << QString() << false << "TEAM.dat";
    QTest::newRow("another name") << "Workshop/Vertrieb.dat" << QString() << false << "Vertrieb.dat";
    QTest::newRow("the usual name") << "Workshop/TEAM.dat" << QString() << false << "TEAM.dat";
    QTest::newRow("file gone") << "Workshop/Vertrieb.dat"
                               << "Workshop/Vertrieb.dat" << false << "TEAM.dat";
    QTest::newRow("folder gone") << "Workshop/Vertrieb.dat"
                                 << "Workshop" << false << "TEAM.dat";
    QTest::newRow("a folder by that name") << "Workshop/Vertrieb.dat"
                                           << "Workshop/Vertrieb.dat" << true << "TEAM.dat";
}

void tst_teamfiles::lastFileIsProposed()
{
    QFETCH(QString, remembered);
    QFETCH(QString, removed);
    QFETCH(bool, folderInItsPlace);
    QFETCH(QString, expected);
    if (!remembered.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(Home(remembered)).absolutePath()));
        QFile file(Home(remembered));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        platform::RememberTeamFile(Home(remembered));
    }
    if (!removed.isEmpty()) {
        QFileInfo gone(Home(removed));
        if (gone.isDir())
            QVERIFY(QDir(Home(removed)).removeRecursively());
        else
            QVERIFY(QFile::remove(Home(removed)));
        if (folderInItsPlace)
            QVERIFY(QDir().mkpath(Home(removed)));
    }
    QCOMPARE(platform::LastTeamFileName(), expected);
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

// A FIFO (or a folder) where the settings file or QSettings' lock beside it
// belongs is never opened: the dialogs start in the default folder at
// once, nothing is remembered, the thing stays as it is, and each time a
// note on standard error says why.
void tst_teamfiles::settingsThatAreNoRegularFileAreNeverOpened_data()
{
    QTest::addColumn<QString>("name");  // in the settings folder
    QTest::addColumn<QString>("kind");  // "fifo", "link to fifo", "folder"
    QTest::newRow("FIFO as the settings file") << QStringLiteral("Quillon.conf") << QStringLiteral("fifo");
    QTest::newRow("link to a FIFO") << QStringLiteral("Quillon.conf") << QStringLiteral("link to fifo");
    QTest::newRow("FIFO as the lock") << QStringLiteral("Quillon.conf.lock") << QStringLiteral("fifo");
    QTest::newRow("folder as the settings file") << QStringLiteral("Quillon.conf") << QStringLiteral("folder");
}

void tst_teamfiles::settingsThatAreNoRegularFileAreNeverOpened()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QDir settingsFolder(Home(QStringLiteral(".config/Orvane")));
    QVERIFY(settingsFolder.mkpath(QStringLiteral(".")));
    QVERIFY(QDir().mkpath(Home(QStringLiteral("Documents"))));
    QVERIFY(QDir().mkpath(Home(QStringLiteral("Workshop"))));
    const QString fifo =
        kind == QStringLiteral("link to fifo") ? Home(QStringLiteral("elsewhere.fifo")) : settingsFolder.filePath(name);
    if (kind == QStringLiteral("folder"))
        QVERIFY(settingsFolder.mkdir(name));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == QStringLiteral("link to fifo"))
        QVERIFY(QFile::link(fifo, settingsFolder.filePath(name)));

    QString before;
    QString after;
    QStringList notes;
    const bool prompt = EndsPromptly(
        [&] {
            notes = StandardErrorOf([&] {
                before = platform::TeamFileFolder();
                platform::RememberTeamFile(Home(QStringLiteral("Workshop/TEAM.dat")));
                after = platform::TeamFileDialogSettings(QString()).initialFolder;
            });
        },
        fifo);
    QVERIFY2(prompt, "the settings were opened and waited for a writer");
    QCOMPARE(before, Home(QStringLiteral("Documents")));
    QCOMPARE(after, Home(QStringLiteral("Documents")));  // nothing was remembered
    QCOMPARE(notes.size(), 3);
    for (const QString &note : std::as_const(notes))
        QCOMPARE(note, platform::SettingsIgnoredNote(settingsFolder.filePath(name)));
    QVERIFY2(notes.constFirst().contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(notes.constFirst()));
    struct stat left { };
    QCOMPARE(::lstat(QFile::encodeName(settingsFolder.filePath(name)).constData(), &left), 0);
    QVERIFY(kind == QStringLiteral("folder")     ? S_ISDIR(left.st_mode)
                : kind == QStringLiteral("fifo") ? S_ISFIFO(left.st_mode)
                                                 : S_ISLNK(left.st_mode));
}

// A link to a regular file is a settings file like any other: read,
// written through, and left a link.
void tst_teamfiles::settingsBehindALinkAreUsed()
{
    QVERIFY(QDir().mkpath(Home(QStringLiteral(".config/Orvane"))));
    QVERIFY(QDir().mkpath(Home(QStringLiteral("Workshop"))));
    QVERIFY(QDir().mkpath(Home(QStringLiteral("dotfiles"))));
    QFile real(Home(QStringLiteral("dotfiles/Quillon.conf")));
    QVERIFY(real.open(QIODevice::WriteOnly));
    real.close();
    QVERIFY(QFile::link(real.fileName(), SettingsFile()));
    const QStringList notes = StandardErrorOf([&] {
        platform::RememberTeamFile(Home(QStringLiteral("Workshop/TEAM.dat")));
        QCOMPARE(platform::TeamFileFolder(), Home(QStringLiteral("Workshop")));
    });
    QCOMPARE(notes, QStringList());
    QVERIFY(QFileInfo(SettingsFile()).isSymLink());
    QVERIFY(real.size() > 0);
}

QTEST_GUILESS_MAIN(tst_teamfiles)
#include "tst_teamfiles.moc"
