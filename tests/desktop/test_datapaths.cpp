// Where the program keeps its data: beside a portable copy, or in the user's
// data folder of an installed program with the shipped library copied there.

#include "app/DataPaths.h"
#include "app/Program.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zilumo;

namespace {

// OneCard and OtherCard differ in their character and its fields, so libraries built from them
// give different SHA-256 digests, which is how the tests tell the shipped library from an edited
// one.
const QString OneCard = QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t天空\t今天天气很好。\t夫\t1\t0\n");
const QString OtherCard = QStringLiteral("1\t1\t1\t1\t2\t地\tdì\t土地\t地上有花。\t他\t1\t0\n");

// Hashes the whole file with SHA-256, or returns an empty array when the file cannot be opened; an
// empty array never equals a real 32-byte digest.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// An installation under a temporary prefix: bin/ without a library, the
// default library under share/zilumo/libraries/default/.
struct Installation {
    // The constructor cannot use QVERIFY, so a library that fails to build ends the whole test run
    // with qFatal instead.
    Installation()
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("home"));
        QDir().mkpath(shipped());
        if (!test::makeLibrary(shipped(), OneCard))
            qFatal("fixture library could not be built");
    }
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
    QString shipped() const { return root.filePath(QStringLiteral("share/zilumo/libraries/default")); }
    // The user folder home/Zilumo is not created here, so prepare has to make it.
    QString user() const { return root.filePath(QStringLiteral("home/Zilumo")); }
    // Every folder of the installation lives under this QTemporaryDir, which removes them all when
    // the Installation is destroyed.
    QTemporaryDir root;
};

}  // namespace

class TestDataPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void portableCopyKeepsEverythingBesideTheProgram()
    {
        QTemporaryDir program, home;
        QVERIFY(test::makeLibrary(program.path(), OneCard));
        // The library is renamed cnWord.mdb, and the folder still counts as a portable copy with
        // that spelling.
        QFile::rename(program.filePath(LibraryFileName), program.filePath(QStringLiteral("cnWord.mdb")));
        // prepare takes the program's folder and the data folder it would use if installed; for a
        // portable copy that data folder must stay uncreated.
        const DataPaths::Preparation result = DataPaths::prepare(program.path(), home.filePath(QStringLiteral("Zilumo")));
        QVERIFY(result.portable);
        QCOMPARE(result.folder, QDir::cleanPath(program.path()));
        QVERIFY(!result.copiedLibrary);
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Zilumo"))));
        QCOMPARE(DataPaths::sharedDataFolder(program.path()), QDir::cleanPath(program.path()));
    }

    void installedProgramCopiesTheShippedLibraryOnce()
    {
        Installation install;
        // For a program in root/bin, the shared data folder is root/share/zilumo, one level up
        // from bin and then down into share/zilumo.
        QCOMPARE(DataPaths::sharedDataFolder(install.bin()), install.root.filePath(QStringLiteral("share/zilumo")));
        QVERIFY(!DataPaths::isPortable(install.bin()));
        const QByteArray shippedLibrary = digest(QDir(install.shipped()).filePath(LibraryFileName));
        const QByteArray shippedKey = digest(QDir(install.shipped()).filePath(KeyFileName));

        // On the first run the user folder holds nothing, so prepare copies the shipped library
        // and key there and reports no problem.
        DataPaths::Preparation result = DataPaths::prepare(install.bin(), install.user());
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        QVERIFY(!result.portable);
        QVERIFY(result.copiedLibrary);
        QCOMPARE(result.folder, install.user());
        const QDir user(install.user());
        QCOMPARE(digest(user.filePath(LibraryFileName)), shippedLibrary);
        QCOMPARE(digest(user.filePath(KeyFileName)), shippedKey);
        // The copied key must be readable by its owner and have both the group and other read bits
        // cleared.
        const QFileDevice::Permissions keyPermissions = QFile::permissions(user.filePath(KeyFileName));
        QVERIFY(keyPermissions.testFlag(QFileDevice::ReadOwner));
        QVERIFY(!(keyPermissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        // After the copy no file matching *.part may remain in the user folder, and bin must stay
        // empty.
        QVERIFY(user.entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
        QVERIFY(QDir(install.bin()).isEmpty());

        // The user's library, once edited, is never replaced by the shipped one.
        QFile::remove(user.filePath(LibraryFileName));
        // The user's library and key are replaced by one built from OtherCard; a second prepare
        // must not copy, and both the edited library and the shipped one keep their digests.
        QFile::remove(user.filePath(KeyFileName));
        QVERIFY(test::makeLibrary(install.user(), OtherCard));
        const QByteArray edited = digest(user.filePath(LibraryFileName));
        result = DataPaths::prepare(install.bin(), install.user());
        QVERIFY(!result.copiedLibrary);
        QVERIFY(result.problem.isEmpty());
        QCOMPARE(digest(user.filePath(LibraryFileName)), edited);
        QCOMPARE(digest(QDir(install.shipped()).filePath(LibraryFileName)), shippedLibrary);
    }

    // When the user folder has a key but no library, prepare still copies, and the stale key is
    // overwritten with the shipped one.
    void keyFileLeftWithoutItsLibraryIsReplaced()
    {
        Installation install;
        QVERIFY(QDir().mkpath(install.user()));
        QFile stale(QDir(install.user()).filePath(KeyFileName));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        const DataPaths::Preparation result = DataPaths::prepare(install.bin(), install.user());
        QVERIFY2(result.copiedLibrary, qPrintable(result.problem));
        QCOMPARE(digest(QDir(install.user()).filePath(KeyFileName)), digest(QDir(install.shipped()).filePath(KeyFileName)));
    }

    // An empty program folder has no library beside it, so it is not portable, and its share
    // folder has no shipped library; the problem text names libraries/default.
    void withoutAShippedLibraryTheReasonIsGiven()
    {
        QTemporaryDir program, home;
        const DataPaths::Preparation result = DataPaths::prepare(program.path(), home.filePath(QStringLiteral("Zilumo")));
        QVERIFY(!result.portable);
        QVERIFY(!result.copiedLibrary);
        QVERIFY(result.problem.contains(QStringLiteral("libraries/default")));
        QVERIFY(QDir(home.filePath(QStringLiteral("Zilumo"))).isEmpty());
    }

    // A data folder that cannot be made or written to is told with the
    // folder and the reason, in Chinese.
    void anUnwritableDataFolderIsToldWithItsReason_data()
    {
        // blocker is either "file", a plain file created at home/Zilumo, or "link", a symbolic
        // link at that path pointing at root/gone, which is never created.
        QTest::addColumn<QString>("blocker");  // what stands in the way of home/Zilumo
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("是一个文件，不是文件夹");
        QTest::newRow("a dangling link") << QStringLiteral("link") << QStringLiteral("是一个指向不存在位置的链接");
    }

    void anUnwritableDataFolderIsToldWithItsReason()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        Installation install;
        if (blocker == QStringLiteral("file")) {
            QFile file(install.user());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::link(install.root.filePath(QStringLiteral("gone")), install.user()));
        }
        // The data folder asked for lies one level below the blocker, so prepare must fail to
        // create it; the message names that folder with native separators and gives the blocker's
        // reason.
        const QString data = QDir(install.user()).filePath(QStringLiteral("data"));
        const DataPaths::Preparation result = DataPaths::prepare(install.bin(), data);
        QVERIFY(!result.copiedLibrary);
        QVERIFY2(result.problem.contains(QStringLiteral("“%1”不能写入").arg(QDir::toNativeSeparators(data))),
                 qPrintable(result.problem));
        QVERIFY2(result.problem.contains(reason), qPrintable(result.problem));
    }

    // A library file named on the command line opens only when it is one of
    // the program's own; one from elsewhere is refused, and the remembered
    // library opens instead.
    void theCommandLineOpensOnlyTheProgramsOwnLibraries()
    {
        Installation install;
        // prepare runs first so that the user folder holds the program's own copy of the library.
        QVERIFY(DataPaths::prepare(install.bin(), install.user()).copiedLibrary);
        QTemporaryDir outside;
        QVERIFY(test::makeLibrary(outside.path(), OtherCard));
        const QString own = QDir(install.user()).filePath(LibraryFileName);
        const QString foreign = QDir(outside.path()).filePath(LibraryFileName);
        test::MessageBoxRecorder boxes;
        // The program's own library comes back unchanged and no message box is shown.
        QCOMPARE(LibraryChoice::forStart(own, install.bin(), install.user()), own);
        QVERIFY(boxes.boxes().isEmpty());
        // A library from outside is replaced by the remembered one, and exactly one box is shown,
        // with the text foreignLibraryMessage gives for that path.
        const QString opened = LibraryChoice::forStart(foreign, install.bin(), install.user());
        QCOMPARE(opened, LibraryChoice::remembered(install.user()));
        QVERIFY(opened != foreign);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, LibraryChoice::foreignLibraryMessage(foreign));
    }

    void libraryAndKeyFile_data()
    {
        QTest::addColumn<QStringList>("files");
        // Each row lists the files to create in the program folder, the library to give (empty for
        // none), and the library and key names expected.
        QTest::addColumn<QString>("library");  // empty: the program folder's
        QTest::addColumn<QString>("expectedLibrary");
        QTest::addColumn<QString>("expectedKey");
        // The names are matched as spelt on disk: cnword.mdb is found, not a differently cased
        // name.
        QTest::newRow("program folder, spelt on disk")
            << QStringList{QStringLiteral("cnword.mdb"), QStringLiteral("CnWord.key")} << QString()
            << QStringLiteral("cnword.mdb") << QStringLiteral("CnWord.key");
        // With no files at all, the default names CnWord.mdb and CnWord.key are still returned.
        QTest::newRow("program folder, no library yet") << QStringList() << QString()
                                                        << QStringLiteral("CnWord.mdb") << QStringLiteral("CnWord.key");
        // Given Class3.mdb with Class3.key beside it, Class3.key is chosen over CnWord.key.
        QTest::newRow("given file with its own key")
            << QStringList{QStringLiteral("Class3.mdb"), QStringLiteral("Class3.key"), QStringLiteral("CnWord.key")}
            << QStringLiteral("Class3.mdb") << QStringLiteral("Class3.mdb") << QStringLiteral("Class3.key");
        // Given Class3.mdb without Class3.key, the key falls back to cnword.key, kept in its
        // on-disk spelling.
        QTest::newRow("given file beside CnWord.key")
            << QStringList{QStringLiteral("Class3.mdb"), QStringLiteral("cnword.key")} << QStringLiteral("Class3.mdb")
            << QStringLiteral("Class3.mdb") << QStringLiteral("cnword.key");
    }

    void libraryAndKeyFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, library);
        QFETCH(QString, expectedLibrary);
        QFETCH(QString, expectedKey);
        test::ProgramFolder folder;
        for (const QString &name : files) {
            QFile file(folder.file(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty library column leaves no override, so libraryFile gives the program folder's
        // library.
        DataPaths::setLibraryFile(library.isEmpty() ? QString() : folder.file(library));
        QCOMPARE(DataPaths::libraryFile(), folder.file(expectedLibrary));
        QCOMPARE(DataPaths::keyFileFor(DataPaths::libraryFile()), folder.file(expectedKey));
        // The override is cleared so the next row starts with no library given.
        DataPaths::setLibraryFile(QString());
    }
};

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication instead of a GUI application.
QTEST_GUILESS_MAIN(TestDataPaths)
#include "test_datapaths.moc"
