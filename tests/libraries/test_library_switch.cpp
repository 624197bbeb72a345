// The study window switching libraries: lists, card and 难字 marks follow the
// open library, a library that fails to open leaves the open one, the choice
// is remembered, and the chooser reached by the menu and its shortcut.

#include "study/StudyFixture.h"

#include "ui/app/Start.h"
#include "study/StudySession.h"
#include "app/DataPaths.h"
#include "app/ErrorLog.h"
#include "app/Program.h"
#include "library/Database.h"
#include "library/LibraryChoice.h"
#include "library/MdlDba.h"
#include "library/LibraryKeys.h"
#include "library/Package.h"
#include "ui/app/Windows.h"
#include "ui/libraries/LibrariesFeature.h"

#include <QAction>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace zilumo;

namespace {

// First is the library every test window opens with; its first column gives the levels 1 and 2
// that cmbLevel shows, and its first record is the character shown after loading.
const QString First = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t二\tèr\t\t\t\t1\t0\n"
    "2\t1\t1\t1\t2\t天\ttiān\t\t\t\t1\t0\n");
// Second shares no character with First and has levels 1 and 3 instead of 1 and 2, so any list or
// card left over from the other library would break the comparisons.
const QString Second = QStringLiteral(
    "1\t1\t1\t1\t2\t山\tshān\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t水\tshuǐ\t\t\t\t1\t0\n"
    "3\t1\t1\t1\t2\t风\tfēng\t\t\t\t1\t0\n");

// Hashes the whole file with SHA-256, or returns an empty array when it cannot be opened; two
// unreadable files would therefore compare equal.
QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The panel label shows the open library's name, so the tests read it to learn which library is
// open.
QString panel(const test::StudyWindow &w) { return test::control<QLabel>(*w.window, "LibraryPanel")->text(); }

// The second library installed among the user's libraries, with its
// edition name stored.
QString installSecond(const test::StudyWindow &w)
{
    // The library goes into a class3 folder under the libraries folder of the fixture's data
    // folder, where the chooser later lists it; qFatal ends the whole run if either step fails.
    const QString folder = Package::librariesFolder(w.folder->path()) + QStringLiteral("/class3");
    if (!QDir().mkpath(folder) || !test::makeLibrary(folder, Second))
        qFatal("second library");
    const QString library = QDir(folder).filePath(LibraryFileName);
    // The key file beside the library supplies the password; the edition table with its single row
    // holds the name the panel is expected to show once this library is open.
    auto db = Database::open(library, LibraryKeys::load(QDir(folder).filePath(KeyFileName)).password);
    db->execute(QStringLiteral("CREATE TABLE edition (name TEXT)"));
    db->execute(QStringLiteral("INSERT INTO edition VALUES ('三班字库')"));
    return library;
}

}  // namespace

// QtTest runs each private slot as a test and calls cleanup after each one, so every test starts
// from its own fixture window.
class TestLibrarySwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // The library file and the modal handler are global, so both are reset; otherwise one
        // test's open library or dialog driver would carry into the next.
        DataPaths::setLibraryFile(QString());
        Windows::setModalHandler({});
    }

    void switchingAndBackKeepsEachLibrarysCardsAndMarks()
    {
        test::StudyWindow w(First);
        // Read before any switch, so the same path can be reopened later and compared with the
        // remembered choice.
        const QString first = DataPaths::libraryFile();
        const QString second = installSecond(w);
        QCOMPARE(panel(w), QStringLiteral("默认字库"));
        QCOMPARE(w.character(), QStringLiteral("一"));

        // switchLibrary reports success as a bool; after it the panel, the level list and the card
        // must all come from Second.
        QVERIFY(test::control<LibrariesFeature>(*w.window, "LibrariesFeature")->switchLibrary(second));
        QCOMPARE(panel(w), QStringLiteral("三班字库"));
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbLevel")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
        QCOMPARE(w.character(), QStringLiteral("山"));
        // Matches the two records of Second whose first column is 1, the level open after the
        // switch.
        QCOMPARE(w.window->session().count(), 2);
        // A mark made here belongs to this library.
        QVERIFY(w.window->session().markDifficult(true));
        // The choice is stored in the data folder as soon as the switch succeeds, not when the
        // window closes.
        QCOMPARE(LibraryChoice::remembered(w.folder->path()), second);

        QVERIFY(test::control<LibrariesFeature>(*w.window, "LibrariesFeature")->switchLibrary(first));
        QCOMPARE(panel(w), QStringLiteral("默认字库"));
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbLevel")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(w.character(), QStringLiteral("一"));
        // Back on First the card carries no difficult mark, so the mark made in Second was not
        // written into First.
        QCOMPARE(w.state.card.CurDifficult, 0);

        QVERIFY(test::control<LibrariesFeature>(*w.window, "LibrariesFeature")->switchLibrary(second));
        QCOMPARE(w.character(), QStringLiteral("山"));
        // Returning to Second shows the mark again, so it was kept with that library across the
        // round trip.
        QCOMPARE(w.state.card.CurDifficult, 1);
        // None of the three switches raised a message box.
        QVERIFY(w.boxes.boxes().isEmpty());
    }

    void aLibraryThatFailsToOpenLeavesTheOpenOne()
    {
        test::StudyWindow w(First);
        // The file holds plain text, and a key copied from the open library is put beside it, so
        // opening fails on the content rather than on a missing key.
        const QString broken = w.folder->file(QStringLiteral("broken.mdb"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library");
        file.close();
        QFile::copy(w.folder->file(KeyFileName), w.folder->file(QStringLiteral("broken.key")));

        // The failed switch returns false and shows exactly one box; the panel, the card and
        // movement through the session all still belong to First.
        QVERIFY(!test::control<LibrariesFeature>(*w.window, "LibrariesFeature")->switchLibrary(broken));
        QCOMPARE(w.boxes.boxes().size(), 1);
        QVERIFY(w.boxes.boxes().first().text.contains(QStringLiteral("打不开，仍用原来的字库")));
        QCOMPARE(panel(w), QStringLiteral("默认字库"));
        QCOMPARE(w.character(), QStringLiteral("一"));
        QVERIFY(w.window->session().move(MoveNextRecord));
        QCOMPARE(w.character(), QStringLiteral("二"));
        // Nothing is remembered, so a failed choice is not stored and the next start keeps the old
        // library.
        QCOMPARE(LibraryChoice::remembered(w.folder->path()), QString());
    }

    void aReadOnlyProgramFolderKeepsTheDataInTheUsersFolder()
    {
        // An installation: bin/ without a library, made read-only, the
        // shipped library under share/.
        QTemporaryDir root;
        const QString bin = root.filePath(QStringLiteral("bin"));
        const QString shipped = root.filePath(QStringLiteral("share/zilumo/libraries/default"));
        const QString user = root.filePath(QStringLiteral("home/Zilumo"));
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(shipped));
        QVERIFY(test::makeLibrary(shipped, First));
        const QByteArray shippedLibrary = digest(QDir(shipped).filePath(LibraryFileName));
        // The owner may read and enter bin but not write to it, so any file the program put there
        // would fail to be created.
        QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // With bin unwritable, prepare picks the user folder as the data folder and does not run
        // portable.
        const DataPaths::Preparation data = DataPaths::prepare(bin, user);
        QVERIFY2(data.problem.isEmpty(), qPrintable(data.problem));
        QVERIFY(!data.portable);
        QCOMPARE(data.folder, user);

        test::ProgramFolder restored;  // gives the program folder back afterwards
        Program::setFolder(data.folder);
        test::MessageBoxRecorder boxes;
        MdlVar state;
        {
            const auto window = Start::studyWindow(state);
            window->Form_Load();
            QCOMPARE(state.card.CurCharacter, QStringLiteral("一"));
            QVERIFY(window->session().markDifficult(true));
            test::control<QPushButton>(*window, "cmdSaveSetting")->click();
            QVERIFY(boxes.boxes().isEmpty());  // saved without a complaint
            // Logged with the arguments test, readOnly and 5, which appear in the log as the entry
            // test/readOnly/5.
            LogError(QStringLiteral("test"), QStringLiteral("readOnly"), 5, QStringLiteral("a failure"));
        }
        QVERIFY(QFileInfo::exists(QDir(user).filePath(QStringLiteral("Setting.sys"))));
        QCOMPARE(test::loggedErrors(user), QStringList{QStringLiteral("test/readOnly/5")});
        // bin must still be empty and the shipped library unchanged byte for byte: all data went
        // to the user folder.
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(digest(QDir(shipped).filePath(LibraryFileName)), shippedLibrary);
        // Write permission is given back so the temporary directory can delete bin when it is
        // destroyed.
        QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void theChooserOpensFromTheMenuAndItsShortcut()
    {
        test::StudyWindow w(First);
        installSecond(w);
        auto *item = test::control<QAction>(*w.window, "mnLibrary");
        QVERIFY(test::control<QMenu>(*w.window, "mnuPopupMenu")->actions().contains(item));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QStringList listed;
        // The handler reads every row of the chooser, selects class3 and clicks cmdOpen; the
        // dialog's result is returned as if the dialog had been executed normally.
        Windows::setModalHandler([&](QDialog *dialog) {
            auto *list = test::control<QListWidget>(*dialog, "lstLibraries");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            // indexOf returns -1 when class3 is missing, and setCurrentRow(-1) then clears the
            // selection, so the later checks fail instead of opening another row.
            list->setCurrentRow(int(listed.indexOf(QStringLiteral("class3"))));
            test::control<QPushButton>(*dialog, "cmdOpen")->click();
            return dialog->result();
        });
        item->trigger();
        // The default library comes first in the chooser, followed by the installed one under its
        // folder name.
        QCOMPARE(listed, (QStringList{QStringLiteral("默认字库"), QStringLiteral("class3")}));
        QCOMPARE(w.character(), QStringLiteral("山"));
        QCOMPARE(panel(w), QStringLiteral("三班字库"));
    }
};

// QTEST_MAIN provides main, which creates the application and runs every slot in turn.
QTEST_MAIN(TestLibrarySwitch)
#include "test_library_switch.moc"
