// The program's command line: help, version and bad arguments end without a
// window, even without a display; a library file given opens instead of the
// program folder's.

#include "app/CommandLine.h"
#include "app/DataPaths.h"
#include "app/MdlVar.h"
#include "library/LibraryKeys.h"
#include "study/StudyFixture.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zilumo;

namespace {
// Two one-card rows that differ in their character: Heaven goes into the program folder's library
// and Earth into the library named on the command line, so the card shown at start tells which
// library opened.
const QString Heaven = QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t天空\t今天天气很好。\t夫\t1\t0\n");
const QString Earth = QStringLiteral("1\t1\t1\t1\t2\t地\tdì\t土地\t地上有花。\t他\t1\t0\n");
}  // namespace

// The early-ending cases run the built program as a child process, while the running cases call
// CommandLine::parse and Start::Main in this process.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The program itself, with no display and no platform chosen.
    void programEndsWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // -v and --version expect the same text, and because the check is a substring match, the
        // trailing newline requires the version to end its line.
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << QStringLiteral("Zilumo 1.0.66\n")
                                   << QString();
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << QStringLiteral("Zilumo 1.0.66\n") << QString();
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--version") << QString();
        // -h wins over the file beside it: the row expects exit code 0 and the Chinese usage on
        // standard output, not a complaint about x.mdb.
        QTest::newRow("-h beside a library") << QStringList{QStringLiteral("-h"), QStringLiteral("x.mdb")} << 0
                                             << QStringLiteral("用法：zilumo") << QString();
        // Every failing row expects exit code 2, nothing on standard output and its own message on
        // standard error; the test adds a check that standard error also points to "zilumo
        // --help".
        QTest::newRow("unknown long option") << QStringList{QStringLiteral("--frobnicate")} << 2 << QString()
                                             << QStringLiteral("未知的选项“--frobnicate”");
        QTest::newRow("unknown short option") << QStringList{QStringLiteral("-x")} << 2 << QString()
                                              << QStringLiteral("未知的选项“-x”");
        QTest::newRow("missing library") << QStringList{QStringLiteral("/nonexistent/a.mdb")} << 2 << QString()
                                         << QStringLiteral("找不到字库文件“/nonexistent/a.mdb”");
        QTest::newRow("not a library") << QStringList{QStringLiteral("lesson.txt")} << 2 << QString()
                                       << QStringLiteral("不是字库文件");
        QTest::newRow("missing package") << QStringList{QStringLiteral("/nonexistent/a.zilumo")} << 2 << QString()
                                         << QStringLiteral("找不到字库包“/nonexistent/a.zilumo”");
        QTest::newRow("two libraries") << QStringList{QStringLiteral("a.mdb"), QStringLiteral("b.mdb")} << 2
                                       << QString() << QStringLiteral("只能打开一个字库");
    }

    void programEndsWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these three variables removed, Qt has neither a display nor a chosen platform
        // plugin, so every row must finish without opening any window.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        // ZILUMO_PROGRAM is a macro expanded inside a string literal to the path of the program
        // under test.
        program.start(QStringLiteral(ZILUMO_PROGRAM), arguments);
        // The program gets 30 seconds to end; QVERIFY fails the row if it is still running by
        // then.
        QVERIFY(program.waitForFinished(30000));
        const QString standardOut = QString::fromUtf8(program.readAllStandardOutput());
        const QString standardErr = QString::fromUtf8(program.readAllStandardError());
        // A crash is a CrashExit, so checking the status first keeps a crash from being read as a
        // plain exit code.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        // On success standard output must contain the row's text and standard error must be empty;
        // on failure the two are reversed; qPrintable puts the actual stream in the failure
        // report.
        if (exitCode == 0) {
            QVERIFY2(standardOut.contains(out), qPrintable(standardOut));
            QCOMPARE(standardErr, QString());
        } else {
            QCOMPARE(standardOut, QString());
            QVERIFY2(standardErr.contains(err), qPrintable(standardErr));
            QVERIFY2(standardErr.contains(QStringLiteral("zilumo --help")), qPrintable(standardErr));
        }
    }

    // Qt reads its own options after the program's.
    void windowSystemOptionsPassThrough()
    {
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("Class3.MDB"));
        // The file is created, left empty, because the "missing library" row shows that parse
        // refuses a path that does not exist.
        QFile(library).open(QIODevice::WriteOnly);
        // -platform takes a value, so "offscreen" must not be taken as the library; -style=Fusion
        // and -reverse must also be skipped, which leaves the temporary file as the only file
        // named.
        const CommandLine::Request request =
            CommandLine::parse({QStringLiteral("zilumo"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                QStringLiteral("-style=Fusion"), QStringLiteral("-reverse"), library});
        QVERIFY2(request.action == CommandLine::Action::Run, qPrintable(request.message));
        QCOMPARE(request.libraryFile, library);
    }

    // The library given opens instead of the program folder's, with the key
    // file of its own name or the folder's CnWord.key.
    void givenLibraryOpens_data()
    {
        QTest::addColumn<bool>("ownKey");
        QTest::newRow("own key file") << true;
        QTest::newRow("CnWord.key beside it") << false;
    }

    void givenLibraryOpens()
    {
        QFETCH(bool, ownKey);
        const QString name = QStringLiteral("Class3");
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), Heaven));
        QTemporaryDir elsewhere;
        QVERIFY(test::makeLibrary(elsewhere.path(), Earth));
        const QDir other(elsewhere.path());
        // The given library is renamed Class3.mdb, so its name differs from the folder's own
        // library and the key lookup has to choose between Class3.key and KeyFileName.
        QVERIFY(QFile::rename(other.filePath(LibraryFileName), other.filePath(name + QStringLiteral(".mdb"))));
        // Only in the ownKey row does the key become Class3.key; otherwise it keeps the default
        // key name beside Class3.mdb.
        if (ownKey)
            QVERIFY(QFile::rename(other.filePath(KeyFileName), other.filePath(name + QStringLiteral(".key"))));

        const CommandLine::Request request =
            CommandLine::parse({QStringLiteral("zilumo"), other.filePath(name + QStringLiteral(".mdb"))});
        QVERIFY2(request.action == CommandLine::Action::Run, qPrintable(request.message));
        // The override is set before Start::Main and cleared just after it, ahead of any QVERIFY,
        // because a failing QVERIFY returns at once and would leave the override set for later
        // tests.
        DataPaths::setLibraryFile(request.libraryFile);
        test::MessageBoxRecorder boxes;
        // The end handler is swapped for one that does nothing while Main runs, and reset right
        // after on the same grounds as the library file.
        Windows::setEndHandler([] {});
        MdlVar state;
        std::unique_ptr<StudyShell> window(Start::Main(state));
        DataPaths::setLibraryFile(QString());
        Windows::setEndHandler({});
        QVERIFY(window);
        // Errors are looked for in the program folder's log, not in the given library's folder,
        // and the test expects none.
        QCOMPARE(test::loggedErrors(folder.path()), QStringList());
        // 地 comes only from the Earth row, so seeing it proves the given library opened and not
        // the folder's library, which holds 天.
        QCOMPARE(state.card.CurCharacter, QStringLiteral("地"));
        // The settings and the log stay in the program folder.
        QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("datelog.txt"))));
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
