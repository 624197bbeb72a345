// Library packages: one made by the library tool opens on a second machine
// (another home folder) with the same cards, an installed library is
// replaced only when the user says so, and damaged packages are refused with
// a clear message and nothing installed.

#include "app/DataPaths.h"
#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/LibraryTransfer.h"
#include "library/MdlDba.h"
#include "library/Package.h"
#include "study/StudySession.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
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
        QTest::newRow("cut short") << "cut";
        QTest::newRow("one byte changed") << "flip";
        QTest::newRow("not a package") << "text";
        QTest::newRow("empty") << "empty";
        QTest::newRow("library with a foreign key file") << "foreign key";
    }
    void damagedPackagesAreRefused()
    {
        QFETCH(QString, damage);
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
        if (damage == u"foreign key") {
            const QString key = QDir(dir.path()).filePath(KeyFileName);
            LibraryKeys::generate().save(key);
            Package::write(teachersLibrary(), key, QStringLiteral("class3"), package);
        } else {
            writeBytes(package, data);
        }
        test::MessageBoxRecorder boxes;
        const QString data_folder = QDir(dir.path()).filePath(QStringLiteral("data"));
        QCOMPARE(Package::openForStart(package, data_folder), QString());
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().icon, MsgIcon::Stop);
        QVERIFY2(boxes.boxes().first().text.contains(QStringLiteral("字库包“broken.zilumo”已损坏或不是字库包")),
                 qPrintable(boxes.boxes().first().text));
        QVERIFY(!QFileInfo::exists(Package::librariesFolder(data_folder)));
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
