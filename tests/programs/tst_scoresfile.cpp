// "verrant --scores DATEI... -o DATEI.csv" as typed in a terminal without a
// display: the file holds exactly the bytes standard output would get, it is
// written through the careful writer, and every place that cannot take it
// is refused in German and left as it was.
#include "files.h"
#include "teamtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace verranttest;

namespace {

using Run = testsupport::ProgramRun;

Run Verrant(const QString &folder, const QStringList &arguments)
{
    return testsupport::RunWithoutDisplay(QStringLiteral(VERRANT_PROGRAM), folder, arguments);
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What sits at `path`, told without following a link: its kind, where a
// link leads, a regular file's permissions and bytes.
QString PlaceState(const QString &path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("kind %1").arg(status.st_mode & S_IFMT, 0, 8);
    return QStringLiteral("file %1 ").arg(status.st_mode & 07777, 0, 8) + QString::fromLatin1(Contents(path).toHex());
}

int PermissionsOf(const QString &path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

const QStringList kDataFiles{"eins.dat", "zwei.dat", "drei.dat"};
const QByteArray kOldTable = "alte Tabelle\r\n";
constexpr int kOldMode = 0640;       // an older table's: carried over to the new one
constexpr int kReadOnlyMode = 0444;  // refused whoever runs the program

// The three teams of the table, an older table, and the odd things a name
// can stand for, all in `folder`.
bool FillFolder(const QString &folder)
{
    const QDir dir(folder);
    for (const TableTeam &team : TeamTable())
        if (!SaveTableTeam(team, dir.filePath(team.fileName)))
            return false;
    return testsupport::WriteFile(dir.filePath("alt.csv"), kOldTable)
        && testsupport::WriteFile(dir.filePath("geschuetzt.csv"), kOldTable)
        && ::chmod(QFile::encodeName(dir.filePath("geschuetzt.csv")).constData(), kReadOnlyMode) == 0
        && ::chmod(QFile::encodeName(dir.filePath("alt.csv")).constData(), kOldMode) == 0
        && testsupport::WriteFile(dir.filePath("kaputt.dat"), QByteArray(100, '\x02'))
        && testsupport::MakeFifo(dir.filePath("fifo.csv")) && dir.mkdir("ordner.csv")
        && QFile::link("alt.csv", dir.filePath("verweis.csv")) && QFile::link("fifo.csv", dir.filePath("zur-fifo.csv"))
        && QFile::link("fehlt.csv", dir.filePath("ins-leere.csv"));
}

}  // namespace

class tst_scoresfile : public QObject {
    Q_OBJECT
private slots:
    void helpSaysWhereMinusOSends();
    void fileHoldsWhatStandardOutputGets_data();
    void fileHoldsWhatStandardOutputGets();
    void refusedPlacesStayAsTheyWere_data();
    void refusedPlacesStayAsTheyWere();
};

void tst_scoresfile::helpSaysWhereMinusOSends()
{
    QTemporaryDir dir;
    const Run run = Verrant(dir.path(), {"--help"});
    QCOMPARE(run.status, 0);
    const QString help = QString::fromUtf8(run.out).simplified();  // wrapped at any width
    for (const char *line : {"verrant --report DATEI... [-o ORDNER]", "verrant --scores DATEI... [-o DATEI.csv]",
                             "-o <ZIEL>", "Mit --report oder --handouts: der ORDNER",
                             "Mit --scores oder --answers: die DATEI für die CSV-Tabelle statt der Standardausgabe"})
        QVERIFY2(help.contains(QString::fromUtf8(line)), line);
}

void tst_scoresfile::fileHoldsWhatStandardOutputGets_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("target");   // as given after -o
    QTest::addColumn<QString>("written");  // the regular file that then holds the table
    QTest::addColumn<int>("mode");         // its permissions afterwards; 0: a new file's
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("errors");  // lines on standard error
    QTest::newRow("a new file") << kDataFiles << "punkte.csv"
                                << "punkte.csv" << 0 << 0 << 0;
    QTest::newRow("a new file in another folder, by its whole path") << kDataFiles << "$/unter/punkte.csv"
                                                                     << "unter/punkte.csv" << 0 << 0 << 0;
    QTest::newRow("an older table replaced, its permissions kept") << kDataFiles << "alt.csv"
                                                                   << "alt.csv" << kOldMode << 0 << 0;
    QTest::newRow("a link to a regular file: the file written, the link kept") << kDataFiles << "verweis.csv"
                                                                               << "alt.csv" << kOldMode << 0 << 0;
    QTest::newRow("an unreadable data file told, the others in the table")
        << QStringList{"eins.dat", "kaputt.dat", "fehlt.dat", "drei.dat"} << "punkte.csv"
        << "punkte.csv" << 0 << 1 << 2;
}

void tst_scoresfile::fileHoldsWhatStandardOutputGets()
{
    QFETCH(QStringList, files);
    QFETCH(QString, target);
    QFETCH(QString, written);
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(int, errors);
    QTemporaryDir dir;
    QVERIFY(FillFolder(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir("unter"));
    target.replace(QLatin1Char('$'), dir.path());
    const QString before = PlaceState(QDir(dir.path()).filePath(target));

    const Run toOutput = Verrant(dir.path(), QStringList{"--scores"} + files);
    const Run toFile = Verrant(dir.path(), QStringList{"--scores"} + files + QStringList{"-o", target});
    QCOMPARE(toFile.status, status);
    QCOMPARE(toFile.status, toOutput.status);
    QCOMPARE(toFile.err.size(), errors);
    QCOMPARE(toFile.err, toOutput.err);
    QCOMPARE(toFile.out, target.toUtf8() + '\n');  // named once it is in place, as --report does

    const QByteArray table = Contents(QDir(dir.path()).filePath(written));
    QCOMPARE(table, toOutput.out);
    // The format spreadsheets are told to expect: UTF-8 with its byte order
    // mark, semicolons, CR LF, names with umlauts as UTF-8.
    QVERIFY(table.startsWith("\xEF\xBB\xBF"
                             "Datei;Teammitglied;Name;Dauer;N\xC3\xA4he;Wechsel;Distanz;Beantwortet\r\n"));
    QCOMPARE(table.count("\r\n"), table.count('\n'));
    QVERIFY(table.contains("eins.dat;1;J\xC3\xBCrgen Wei\xC3\x9F;16;2;9;5;32\r\n"));
    QVERIFY(table.contains("drei.dat;3;\xC3\x84rger \xC3\x9C"
                           "bel;0;0;0;0;0\r\n"));
    QCOMPARE(table.contains("zwei.dat;"), files.contains("zwei.dat"));

    const QFileInfo info(dir.filePath(written));
    if (mode != 0)
        QCOMPARE(PermissionsOf(dir.filePath(written)), mode);
    if (before.startsWith(QStringLiteral("link to ")))
        QCOMPARE(PlaceState(QDir(dir.path()).filePath(target)), before);
    // No temporary left beside it.
    QCOMPARE(QDir(info.absolutePath()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot).filter(".tmp"),
             QStringList());
}

// Each place is refused in one German line that names it and says why;
// nothing goes to standard output and nothing at the place changes.
void tst_scoresfile::refusedPlacesStayAsTheyWere_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("why");
    const QString fifo = QStringLiteral("keine gewöhnliche Datei, sondern eine FIFO (benannte Pipe)");
    QTest::newRow("a device: /dev/full") << "/dev/full"
                                         << "sondern eine Gerätedatei";
    QTest::newRow("a path under a regular file") << "eins.dat/punkte.csv"
                                                 << "Ein Teil des Pfads ist kein Ordner";
    QTest::newRow("a folder") << "ordner.csv"
                              << "keine gewöhnliche Datei, sondern ein Ordner";
    QTest::newRow("a FIFO, not waited on") << "fifo.csv" << fifo;
    QTest::newRow("a link to a FIFO") << "zur-fifo.csv"
                                      << "ist eine Verknüpfung auf eine FIFO (benannte Pipe)";
    QTest::newRow("a link to nothing") << "ins-leere.csv"
                                       << "Verknüpfung auf eine Datei, die es nicht gibt";
    QTest::newRow("a read-only file") << "geschuetzt.csv"
                                      << "„geschuetzt.csv“ ist schreibgeschützt";
    QTest::newRow("a missing folder") << "fehlt/punkte.csv"
                                      << "Den Ordner „fehlt“ gibt es nicht";
    QTest::newRow("one of the data files read") << "zwei.dat"
                                                << "würde eine der gelesenen Dateien ersetzen";
}

void tst_scoresfile::refusedPlacesStayAsTheyWere()
{
    QFETCH(QString, target);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(FillFolder(dir.path()));
    const QString place = QDir(dir.path()).filePath(target);
    const QString before = PlaceState(place);

    const Run run = Verrant(dir.path(), QStringList{"--scores"} + kDataFiles + QStringList{"-o", target});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.constFirst().startsWith(QStringLiteral("verrant: %1: ").arg(target)), qPrintable(run.err[0]));
    QVERIFY2(run.err.constFirst().contains(why), qPrintable(run.err[0]));
    QCOMPARE(PlaceState(place), before);
    QCOMPARE(Contents(dir.filePath("alt.csv")), kOldTable);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot).filter(".tmp"),
             QStringList());
}

QTEST_MAIN(tst_scoresfile)
#include "tst_scoresfile.moc"
