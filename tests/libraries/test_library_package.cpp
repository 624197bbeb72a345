// Library packages: one made by the library tool opens on a second machine
// (another home folder) with the same cards, titles, edition and readings in a
// library built afresh with a key of its own; an installed library is
// replaced only when the user says so, and whole (a kill leaves the old
// library or the new one); damaged and old-format packages are refused with a
// clear message and nothing installed.

#include "app/DataPaths.h"
#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/LibraryTransfer.h"
#include "library/MdlDba.h"
#include "library/Package.h"
#include "library/Readings.h"
#include "study/StudySession.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zilumo;

namespace {

const QString Fixture = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t一个\t一是数字。\t二\t1\t0\n"
    "1\t1\t1\t1\t2\t二\tèr\t二月\t\t\t1\t1\n"
    "1\t1\t1\t1\t2\tā\tā\t\t\t\t0\t0\n"
    "1\t1\t2\t3\t1\t上\tshàng\t上下\t\t\t1\t0\n");

// The cards of grade 1, unit 1, lesson 1 as the study session shows them.
QStringList cards(const QString &libraryPath)
{
    MdlVar state;
    StudySession session(state);
    session.openLibrary(libraryPath, DataPaths::keyFileFor(libraryPath));
    QStringList shown;
    if (!session.openSelection())
        return shown;
    for (int i = 0; i < session.count(); ++i) {
        session.move(MoveToPosition, i);
        const CharacterCard &c = session.card();
        shown << QStringList{c.CurCharacter, c.CurPinyin, c.CurPhrases, c.CurSentence, QString::number(c.CurDifficult)}
                     .join(u'|');
    }
    return shown;
}

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class TestLibraryPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_first;   // the teacher's machine
    QString m_package;

    QString teachersLibrary() const { return QDir(m_first.path()).filePath(QStringLiteral("class3/CnWord.mdb")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_first.isValid());
        const QString folder = QDir(m_first.path()).filePath(QStringLiteral("class3"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(test::makeLibrary(folder, Fixture));
        m_package = QDir(m_first.path()).filePath(QStringLiteral("class3.zilumo"));
        QVERIFY(test::runLibraryTool({QStringLiteral("--pack"), folder, m_package}));
        QCOMPARE(cards(teachersLibrary()).size(), 3);
    }

    void aPackageOpensOnAnotherMachineWithTheSameCards()
    {
        QTemporaryDir home;  // the parent's machine
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral(".local/share")).toLocal8Bit());
        const QString data = DataPaths::userDataFolder();
        QVERIFY2(data.startsWith(home.path()), qPrintable(data));
        test::MessageBoxRecorder boxes;

        const QString installed = Package::openForStart(m_package, data);
        QCOMPARE(installed, QDir(data).filePath(QStringLiteral("libraries/class3/CnWord.mdb")));
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(LibraryChoice::remembered(data), installed);  // the chosen library from then on
        QCOMPARE(cards(installed), cards(teachersLibrary()));

        // Opened again after the parent marked a card: asked; "No" keeps the
        // installed library as it is and opens it.
        {
            auto db = Database::open(installed, LibraryKeys::load(DataPaths::keyFileFor(installed)).password);
            db->execute(QStringLiteral("UPDATE word SET 难字=1"));
        }
        const QByteArray marked = bytes(installed);
        boxes.answerNext(MsgResult::No);
        QCOMPARE(Package::openForStart(m_package, data), installed);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().buttons, MsgButtons::YesNo);
        QVERIFY(boxes.boxes().first().text.contains(QStringLiteral("class3")));
        QCOMPARE(bytes(installed), marked);
        // "Yes" replaces it with the package's library.
        boxes.answerNext(MsgResult::Yes);
        QCOMPARE(Package::openForStart(m_package, data), installed);
        QCOMPARE(cards(installed), cards(teachersLibrary()));
    }

    void damagedPackagesAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        const QString broken = QStringLiteral("字库包“broken.zilumo”已损坏或不是字库包");
        QTest::newRow("cut short") << "cut" << broken;
        QTest::newRow("one byte changed") << "flip" << broken;
        QTest::newRow("not a package") << "text" << broken;
        QTest::newRow("empty") << "empty" << broken;
        // The sum fits, the records do not: the table's own check names the line.
        QTest::newRow("bad record") << "record" << QStringLiteral("字表:3: Type 必须是 0、1 或 2");
        // The first format carried a library file: refused unopened.
        QTest::newRow("old format") << "version 1" << QStringLiteral("字库包“broken.zilumo”是旧格式的");
        // Far larger than any library: refused before it is read.
        QTest::newRow("too large") << "huge" << QStringLiteral("文件大于 20 MB，不会是字库包");
    }
    void damagedPackagesAreRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString package = QDir(dir.path()).filePath(QStringLiteral("broken.zilumo"));
        QByteArray data = bytes(m_package);
        if (damage == u"cut")
            data.chop(data.size() / 3);
        else if (damage == u"flip")
            data[data.size() / 2] = char(data[data.size() / 2] ^ 0x20);
        else if (damage == u"text")
            data = "年级\t学期\n";
        else if (damage == u"empty")
            data.clear();
        else if (damage == u"record") {
            Package::Contents contents = Package::read(m_package);
            contents.records[1].type = 7;
            data = Package::encode(contents);
        } else if (damage == u"version 1") {
            // A library file and its key file, as the first format held them.
            data.clear();
            QDataStream out(&data, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << QByteArray("ZILUMO-PACKAGE") << quint32(1) << QStringLiteral("class3") << bytes(teachersLibrary())
                << bytes(DataPaths::keyFileFor(teachersLibrary()));
            data += QCryptographicHash::hash(data, QCryptographicHash::Sha256);
        }
        writeBytes(package, data);
        if (damage == u"huge")
            QVERIFY(QFile(package).resize(Package::MaxSize + 1));
        test::MessageBoxRecorder boxes;
        const QString data_folder = QDir(dir.path()).filePath(QStringLiteral("data"));
        QCOMPARE(Package::openForStart(package, data_folder), QString());
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().icon, MsgIcon::Stop);
        QVERIFY2(boxes.boxes().first().text.contains(message), qPrintable(boxes.boxes().first().text));
        QVERIFY(!QFileInfo::exists(Package::librariesFolder(data_folder)));
    }

    // The package carries the library's contents, never its file: what the
    // teacher's library holds besides them (a trigger here) does not travel,
    // and the installed library has a key of its own.
    void anInstalledLibraryIsBuiltAfreshFromTheContents()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("class4"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(test::makeLibrary(folder, Fixture, QStringLiteral("1 1 1 1 天地人\n1 1 2 3 上下\n")));
        const QString library = QDir(folder).filePath(LibraryFileName);
        const LibraryKeys teachersKeys = LibraryKeys::load(DataPaths::keyFileFor(library));
        {
            auto db = Database::open(library, teachersKeys.password);
            LibraryChoice::storeName(*db, QStringLiteral("三年级二班"));
            ReviewedReadings::store(*db, QStringLiteral("一个"), QStringLiteral("yí gè"));
            db->execute(QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON word BEGIN DELETE FROM word; END"));
        }
        const QString package = QDir(dir.path()).filePath(QStringLiteral("class4.zilumo"));
        QVERIFY(test::runLibraryTool({QStringLiteral("--pack"), folder, package}));

        const QString libraries = QDir(dir.path()).filePath(QStringLiteral("home/libraries"));
        const QString installed = Package::install(package, libraries, [](const QString &) { return false; });
        const LibraryKeys keys = LibraryKeys::load(DataPaths::keyFileFor(installed));
        QVERIFY(keys.password != teachersKeys.password);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther;
        QVERIFY(!(QFileInfo(DataPaths::keyFileFor(installed)).permissions() & others));
        QCOMPARE(cards(installed), cards(library));
        auto db = Database::open(installed, keys.password);
        QCOMPARE(LibraryChoice::storedName(*db), QStringLiteral("三年级二班"));
        QCOMPARE(LessonTitles::load(*db).title(1, 1, 2, QStringLiteral("3")), QStringLiteral("上下"));
        QCOMPARE(ReviewedReadings::load(*db).value(QStringLiteral("一个")), QStringLiteral("yí gè"));
        auto triggers =
            db->openForwardOnly(SelectQuery{QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"), {}});
        QVERIFY(triggers->eof());
    }

    void aShippedLibraryIsCopiedOnFirstChoiceAndNeverOverwritten()
    {
        QTemporaryDir program;
        QTemporaryDir data;
        const QString shipped = QDir(program.path()).filePath(QStringLiteral("libraries/revised"));
        QVERIFY(QDir().mkpath(shipped) && test::makeLibrary(shipped, Fixture));
        QVERIFY(QFile::copy(teachersLibrary(), QDir(data.path()).filePath(LibraryFileName)));
        const QList<LibraryChoice::Entry> entries = LibraryChoice::available(program.path(), data.path());
        QCOMPARE(entries.size(), 2);
        // Two shipped editions: both named by their edition.
        QCOMPARE(entries[0].name, LibraryChoice::DefaultName);
        QCOMPARE(entries[1].name, LibraryChoice::RevisedName);
        const QString copy = LibraryChoice::prepare(entries[1]);
        QCOMPARE(copy, QDir(data.path()).filePath(QStringLiteral("libraries/revised/CnWord.mdb")));
        QCOMPARE(cards(copy), cards(QDir(shipped).filePath(LibraryFileName)));
        {
            auto db = Database::open(copy, LibraryKeys::load(DataPaths::keyFileFor(copy)).password);
            db->execute(QStringLiteral("UPDATE word SET 难字=1"));
        }
        const QByteArray edited = bytes(copy);
        QCOMPARE(LibraryChoice::prepare(LibraryChoice::available(program.path(), data.path())[1]), copy);
        QCOMPARE(bytes(copy), edited);
        // Listed once, as the shipped library, though it lies among the installed ones.
        QCOMPARE(LibraryChoice::available(program.path(), data.path()).size(), 2);
        // A new user starts on the revised edition, offered first.
        const QList<LibraryChoice::Entry> editions = LibraryChoice::editions(program.path(), data.path());
        QCOMPARE(editions.size(), 2);
        QCOMPARE(editions[0].name, LibraryChoice::RevisedName);
        QCOMPARE(LibraryChoice::newUserLibrary(program.path(), data.path()), copy);
        QCOMPARE(bytes(copy), edited);
        // The remembered choice outlives a start, not the file.
        LibraryChoice::remember(data.path(), copy);
        QCOMPARE(LibraryChoice::remembered(data.path()), copy);
        QVERIFY(QFile::remove(copy));
        QCOMPARE(LibraryChoice::remembered(data.path()), QString());
    }

    void withOneEditionShippedANewUserStartsOnTheDataFoldersLibrary()
    {
        QTemporaryDir program;
        QTemporaryDir data;
        QVERIFY(QFile::copy(teachersLibrary(), QDir(data.path()).filePath(LibraryFileName)));
        QCOMPARE(LibraryChoice::available(program.path(), data.path()).first().name, QStringLiteral("默认字库"));
        QCOMPARE(LibraryChoice::editions(program.path(), data.path()).size(), 1);
        QCOMPARE(LibraryChoice::newUserLibrary(program.path(), data.path()), QString());
    }

    // A package's name never leads its library out of the libraries folder,
    // and never over the data folder's own library.
    void namesStayInsideTheLibrariesFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("blank before dots") << " .." << "library";
        QTest::newRow("dot blank dots") << ". .." << "library";
        QTest::newRow("ideographic blank") << QStringLiteral("\u3000..") << "library";
        QTest::newRow("dots") << ".." << "library";
        QTest::newRow("dot") << "." << "library";
        QTest::newRow("dot blank dot") << ". ." << "library";
        QTest::newRow("path") << "../x" << "_x";
        QTest::newRow("dots around") << QStringLiteral(" .三年级二班. ") << QStringLiteral("三年级二班");
        QTest::newRow("plain") << "class3" << "class3";
        QTest::newRow("long name") << QString(300, QChar(u'长')) << QString(Package::MaxFolderNameLength, QChar(u'长'));
    }

    // A dangling link in place of the libraries folder fails in Chinese,
    // naming the link, not the whole path.
    void aDanglingLibrariesLinkIsTold()
    {
        QTemporaryDir data;
        const QString libraries = Package::librariesFolder(data.path());
        QVERIFY(QFile::link(QDir(data.path()).filePath(QStringLiteral("gone")), libraries));
        const QString package = QDir(data.path()).filePath(QStringLiteral("given.zilumo"));
        Package::write(teachersLibrary(), DataPaths::keyFileFor(teachersLibrary()), QStringLiteral("class3"), package);
        test::MessageBoxRecorder boxes;
        QVERIFY(Package::openForStart(package, data.path()).isEmpty());
        QCOMPARE(boxes.boxes().size(), 1);
        const QString told = boxes.boxes().first().text;
        QVERIFY2(told.contains(QStringLiteral("“libraries”是一个指向不存在位置的链接")), qPrintable(told));
        QVERIFY2(!told.contains(data.path()), qPrintable(told));
    }

    void namesStayInsideTheLibrariesFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QTemporaryDir data;
        const QString libraries = Package::librariesFolder(data.path());
        QCOMPARE(Package::installFolder(libraries, name), QDir(libraries).filePath(folder));

        // Installed for real: the data folder's library is untouched.
        writeBytes(QDir(data.path()).filePath(LibraryFileName), "the family's library");
        const QString package = QDir(data.path()).filePath(QStringLiteral("given.zilumo"));
        Package::write(teachersLibrary(), DataPaths::keyFileFor(teachersLibrary()), name, package);
        test::MessageBoxRecorder boxes;
        const QString installed = Package::openForStart(package, data.path());
        QCOMPARE(installed, QDir(libraries).filePath(folder + QStringLiteral("/CnWord.mdb")));
        QCOMPARE(bytes(QDir(data.path()).filePath(LibraryFileName)), QByteArray("the family's library"));
    }

    // A new library given up (a table with a fault) takes only what was made
    // for it: a folder holding anything else stays.
    void aDiscardedNewLibraryLeavesOtherFilesAlone()
    {
        QTemporaryDir data;
        const QString libraries = Package::librariesFolder(data.path());
        const QString made = LibraryTransfer::createLibrary(libraries, QStringLiteral("class4"));
        QVERIFY(QFileInfo::exists(made));
        LibraryTransfer::discardNewLibrary(made);
        QVERIFY(!QFileInfo::exists(QFileInfo(made).path()));
        QVERIFY(QFileInfo::exists(libraries));

        const QString sibling = QDir(libraries).filePath(QStringLiteral("class5/notes.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(sibling).path()));
        writeBytes(sibling, "keep");
        const QString second = LibraryTransfer::createLibrary(libraries, QStringLiteral("class5"));
        LibraryTransfer::discardNewLibrary(second);
        QVERIFY(!QFileInfo::exists(second));
        QCOMPARE(bytes(sibling), QByteArray("keep"));
    }

    // Killed at any moment, an install over a same-name library leaves the
    // old library with its key and marks or the new one, and nothing that the
    // next run does not clear away.
    void aKilledInstallLeavesTheOldLibraryOrTheNew()
    {
        QTemporaryDir dir;
        const QString libraries = QDir(dir.path()).filePath(QStringLiteral("libraries"));
        const QStringList arguments{QStringLiteral("--install"), m_package, libraries};
        const QString target = QDir(libraries).filePath(QStringLiteral("class3/CnWord.mdb"));
        QVERIFY(test::runLibraryTool(arguments));
        const QStringList fresh = cards(target);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(test::runLibraryTool(arguments));
        const int span = int(timer.elapsed());
        int keptOld = 0, tookNew = 0;
        for (int round = 0; round < 20; ++round) {
            {
                auto db = Database::open(target, LibraryKeys::load(DataPaths::keyFileFor(target)).password);
                db->execute(QStringLiteral("UPDATE word SET 难字=1"));
            }
            const QStringList marked = cards(target);
            QVERIFY(marked != fresh);
            QProcess tool;
            tool.start(QStringLiteral(ZILUMO_MKLIB), arguments);
            QVERIFY(tool.waitForStarted());
            QTest::qWait(int(QRandomGenerator::global()->bounded(span + 1)));
            tool.kill();
            tool.waitForFinished();
            Package::recoverInstalls(libraries);
            QCOMPARE(QDir(libraries).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("class3")});
            const QStringList now = cards(target);
            if (now == marked) {
                ++keptOld;
            } else {
                QCOMPARE(now, fresh);
                ++tookNew;
            }
        }
        qInfo("killed installs: %d kept the old library, %d gave the new one", keptOld, tookNew);
    }

    void theToolRefusesAFolderWithoutALibrary()
    {
        QTemporaryDir dir;
        QVERIFY(!test::runLibraryTool(
            {QStringLiteral("--pack"), dir.path(), QDir(dir.path()).filePath(QStringLiteral("x.zilumo"))}));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zilumo"));
    TestLibraryPackage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_library_package.moc"
