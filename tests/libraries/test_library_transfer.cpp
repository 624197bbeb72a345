// Import, export, new libraries and packages inside the program, driven
// through the study window's menu and the library windows: the work runs off
// the window thread behind a progress window and ends with a message giving
// the count or naming the fault.

#include "study/StudyFixture.h"
#include "support/FileAnswers.h"

#include "app/BackgroundJob.h"
#include "app/DataPaths.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/LibraryTransfer.h"
#include "library/Package.h"
#include "library/SourceTable.h"
#include "ui/app/Windows.h"
#include "ui/libraries/LibraryDialogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace zilumo;

namespace {

// Four records; the first two agree in their first five columns, which makes them the open
// selection that the export test expects to get back.
const QString Fixture = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t一个\t一是数字。\t二\t1\t0\n"
    "1\t1\t1\t1\t2\t二\tèr\t二月\t\t\t1\t1\n"
    "1\t1\t1\t2\t1\t上\tshàng\t上下\t\t\t1\t0\n"
    "2\t1\t1\t1\t2\t天\ttiān\t天空\t今天天气很好。\t夫\t1\t0\n");

// qFatal stops the run if the file cannot be opened or fewer bytes are written than given; the
// path is returned so one call can both write the file and name it.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The key file is found from the library's path and also builds the FieldCodec, so records come
// back decoded and can be compared with records read from a table.
QList<SourceRecord> recordsOf(const QString &libraryPath)
{
    const LibraryKeys keys = LibraryKeys::load(DataPaths::keyFileFor(libraryPath));
    auto db = Database::open(libraryPath, keys.password);
    return SourceTable::load(*db, FieldCodec(keys));
}

// Keeps only the character of each record, in order, for short list comparisons.
QStringList characters(const QList<SourceRecord> &records)
{
    QStringList list;
    for (const SourceRecord &r : records)
        list << r.character;
    return list;
}

// Drives the modal windows: the progress window runs until its job ends;
// any other dialog is handed to the step given for its object name.
struct Dialogs {
    // One step for each dialog object name; a step drives the dialog, and its result is handed
    // back to the caller as the modal outcome.
    QMap<QString, std::function<void(QDialog *)>> steps;
    // Object names in the order they were shown, so a test can check that no extra dialog
    // appeared.
    QStringList shown;
    Dialogs()
    {
        Windows::setModalHandler([this](QDialog *dialog) {
            shown << dialog->objectName();
            // The progress window is executed for real, so the job runs behind it and the call
            // returns when the dialog closes.
            if (dialog->objectName() == QStringLiteral("TransferDialog"))
                return dialog->exec();
            // Any dialog without a step ends the whole run at once instead of blocking on a modal
            // loop.
            if (!steps.contains(dialog->objectName()))
                qFatal("unexpected dialog %s", qPrintable(dialog->objectName()));
            steps[dialog->objectName()](dialog);
            return dialog->result();
        });
    }
    // The handler captures this, so it is cleared when the object goes away and cannot run on a
    // dead object.
    ~Dialogs() { Windows::setModalHandler({}); }
};

// Returns an empty string when no box was shown, so contains checks fail cleanly instead of
// reading past the end.
QString lastBox(const test::StudyWindow &w) { return w.boxes.boxes().isEmpty() ? QString() : w.boxes.boxes().last().text; }

}  // namespace

class TestLibraryTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        DataPaths::setLibraryFile(QString());
        Windows::setModalHandler({});
    }

    void aTableIsImportedIntoTheOpenLibrary()
    {
        test::StudyWindow w(Fixture);
        // Columns in another order, as a spreadsheet may save them.
        const QString table = writeFile(w.folder->file(QStringLiteral("class.csv")),
                                        QStringLiteral("生字,拼音,年级,学期,单元,课,表12,组词,造句,相近字,Type,难字\n"
                                                       "山,shān,3,1,1,1,2,\"高山,山水\",,,1,0\n"
                                                       "水,shuǐ,3,1,1,1,2,,,,1,0\n")
                                            .toUtf8());
        // The file answers hold the table path, which the import reads when the menu item asks for
        // a file.
        test::FileAnswers files({table});
        Dialogs dialogs;
        test::control<QAction>(*w.window, "mnImportTable")->trigger();
        // Only the progress window appeared: an import needs no other dialog.
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("TransferDialog")});
        QVERIFY2(lastBox(w).contains(QStringLiteral("导入 2 个字")), qPrintable(lastBox(w)));
        const QList<SourceRecord> records = recordsOf(DataPaths::libraryFile());
        // The four Fixture records stay first and the imported ones follow them in table order.
        QCOMPARE(characters(records).mid(4), (QStringList{QStringLiteral("山"), QStringLiteral("水")}));
        // The quoted CSV field keeps its inner comma and stays one field.
        QCOMPARE(records[4].phrases, QStringLiteral("高山,山水"));
        // The lists are refilled from the changed library.
        QVERIFY(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbLevel")).contains(QStringLiteral("3")));
    }

    void aBadLineAddsNothingAndIsNamed()
    {
        test::StudyWindow w(Fixture);
        const QString table = writeFile(w.folder->file(QStringLiteral("bad.tsv")),
                                        (test::sourceHeader() +
                                         QStringLiteral("3\t1\t1\t1\t2\t山\tshān\t\t\t\t1\t0\n"
                                                        "3\t1\t三\t1\t2\t水\tshuǐ\t\t\t\t1\t0\n"))
                                            .toUtf8());
        test::FileAnswers files({table});
        Dialogs dialogs;
        test::control<QAction>(*w.window, "mnImportTable")->trigger();
        QVERIFY2(lastBox(w).contains(QStringLiteral("没有导入任何字")), qPrintable(lastBox(w)));
        QVERIFY2(lastBox(w).contains(QStringLiteral("bad.tsv:3")) && lastBox(w).contains(QStringLiteral("单元")),
                 qPrintable(lastBox(w)));
        QCOMPARE(recordsOf(DataPaths::libraryFile()).size(), 4);
    }

    void theLibraryAndTheSelectionAreExported()
    {
        test::StudyWindow w(Fixture);
        const QString whole = w.folder->file(QStringLiteral("whole.tsv"));
        const QString part = w.folder->file(QStringLiteral("part.csv"));
        // Answers are used in order: whole for the first export, part for the second.
        test::FileAnswers files({whole, part});
        Dialogs dialogs;
        // The step reads selection when the dialog appears, so the same step can drive both
        // exports.
        bool selection = false;
        dialogs.steps[QStringLiteral("ExportScopeDialog")] = [&](QDialog *dialog) {
            test::control<QRadioButton>(*dialog, selection ? "optSelection" : "optWholeLibrary")->setChecked(true);
            test::control<QPushButton>(*dialog, "cmdExport")->click();
        };
        auto *item = test::control<QAction>(*w.window, "mnExportTable");
        item->trigger();
        QVERIFY2(lastBox(w).contains(QStringLiteral("4 个字")), qPrintable(lastBox(w)));
        // Exporting the whole library and reading the table back gives exactly the stored records.
        QCOMPARE(SourceTable::read(whole), recordsOf(DataPaths::libraryFile()));

        selection = true;  // the open selection: grade 1, term 1, unit 1, lesson 1, 表2
        item->trigger();
        QCOMPARE(characters(SourceTable::read(part)), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
        QVERIFY2(lastBox(w).contains(QStringLiteral("当前选择的 2 个字")), qPrintable(lastBox(w)));
    }

    void aNewLibraryIsMadeEmptyOrFromATable()
    {
        test::StudyWindow w(Fixture);
        const QString table = w.folder->file(QStringLiteral("all.tsv"));
        SourceTable::write(table, recordsOf(DataPaths::libraryFile()));
        // The steps read these when the dialog opens, so changing them between triggers changes
        // what gets typed.
        QString name, tableFile;
        Dialogs dialogs;
        dialogs.steps[QStringLiteral("LibraryChooser")] = [](QDialog *dialog) {
            test::control<QPushButton>(*dialog, "cmdNewLibrary")->click();
        };
        dialogs.steps[QStringLiteral("NewLibraryDialog")] = [&](QDialog *dialog) {
            test::control<QLineEdit>(*dialog, "txtLibraryName")->setText(name);
            test::control<QLineEdit>(*dialog, "txtTableFile")->setText(tableFile);
            test::control<QPushButton>(*dialog, "cmdCreate")->click();
        };
        auto *item = test::control<QAction>(*w.window, "mnLibrary");

        // From the table exported from the default library: the same records.
        name = QStringLiteral("二班");
        tableFile = table;
        item->trigger();
        QVERIFY2(lastBox(w).contains(QStringLiteral("导入了 4 个字")), qPrintable(lastBox(w)));
        QCOMPARE(test::control<QLabel>(*w.window, "LibraryPanel")->text(), QStringLiteral("二班"));
        // The new library is placed under the libraries folder and opened at once, and its records
        // equal the table it was made from.
        QVERIFY(DataPaths::libraryFile().contains(QStringLiteral("/libraries/")));
        QCOMPARE(recordsOf(DataPaths::libraryFile()), SourceTable::read(table));
        QCOMPARE(w.character(), QStringLiteral("一"));

        // The same name again: refused, the open library stays.
        const QString open = DataPaths::libraryFile();
        // Asking again with the name 二班 is refused with a box, and the library opened before stays
        // open.
        item->trigger();
        QVERIFY2(lastBox(w).contains(QStringLiteral("已经有一个叫“二班”的字库")), qPrintable(lastBox(w)));
        QCOMPARE(DataPaths::libraryFile(), open);

        // A table with faults: all of them are told, the dialog stays open
        // with what the user typed, and no library is made.
        name = QStringLiteral("三班");
        tableFile = writeFile(w.folder->file(QStringLiteral("bad.tsv")),
                              (test::sourceHeader() + QStringLiteral("1\t1\t1\t1\t2\t\tshān\t\t\t\t1\t0\n"
                                                                     "1\t1\t1\t1\t2\t山\tshān\t\t\t\n"))
                                  .toUtf8());
        QString typed;
        int result = -1;
        dialogs.steps[QStringLiteral("NewLibraryDialog")] = [&](QDialog *dialog) {
            test::control<QLineEdit>(*dialog, "txtLibraryName")->setText(name);
            test::control<QLineEdit>(*dialog, "txtTableFile")->setText(tableFile);
            QVERIFY(test::control<QLabel>(*dialog, "lblTableHelp")->text().contains(QStringLiteral("表12：1 写字表")));
            test::control<QPushButton>(*dialog, "cmdCreate")->click();
            // The result and the field contents are read after the click, which shows that the
            // dialog was not accepted and still holds what was typed.
            result = dialog->result();
            typed = test::control<QLineEdit>(*dialog, "txtLibraryName")->text() + u'|'
                    + test::control<QLineEdit>(*dialog, "txtTableFile")->text();
        };
        item->trigger();
        QVERIFY2(lastBox(w).contains(QStringLiteral("bad.tsv:2: 缺少生字")), qPrintable(lastBox(w)));
        QVERIFY2(lastBox(w).contains(QStringLiteral("第 3 行有 10 个字段，标题行有 12 个")), qPrintable(lastBox(w)));
        QVERIFY(result != QDialog::Accepted);
        // The table path comes back with native separators, so the comparison converts the
        // expected path the same way.
        QCOMPARE(typed, name + u'|' + QDir::toNativeSeparators(tableFile));
        QVERIFY(!QFileInfo::exists(Package::librariesFolder(w.folder->path()) + QStringLiteral("/三班")));
        QCOMPARE(DataPaths::libraryFile(), open);
        // This is the first step again, without the help check, for the empty library that
        // follows.
        dialogs.steps[QStringLiteral("NewLibraryDialog")] = [&](QDialog *dialog) {
            test::control<QLineEdit>(*dialog, "txtLibraryName")->setText(name);
            test::control<QLineEdit>(*dialog, "txtTableFile")->setText(tableFile);
            test::control<QPushButton>(*dialog, "cmdCreate")->click();
        };

        // An empty library opens with empty lists.
        name = QStringLiteral("四班");
        // An empty table path makes an empty library: no records and no levels in cmbLevel.
        tableFile.clear();
        item->trigger();
        QVERIFY2(lastBox(w).contains(QStringLiteral("已建立空字库“四班”")), qPrintable(lastBox(w)));
        QCOMPARE(test::control<QLabel>(*w.window, "LibraryPanel")->text(), QStringLiteral("四班"));
        QCOMPARE(test::control<DropList>(*w.window, "cmbLevel")->entryCount(), 0);
        QVERIFY(recordsOf(DataPaths::libraryFile()).isEmpty());
    }

    void aSharedPackageOpensInTheChooserOfAnotherHome()
    {
        QTemporaryDir outside;
        const QString package = outside.filePath(QStringLiteral("class.zilumo"));
        QList<SourceRecord> shared;
        {
            // The teacher's window lives only inside this block; the package, the raw library file
            // and its key are left in outside for the parent's machine.
            test::StudyWindow teacher(Fixture);
            test::FileAnswers files({package});
            Dialogs dialogs;
            test::control<QAction>(*teacher.window, "mnShareLibrary")->trigger();
            QVERIFY2(lastBox(teacher).contains(QStringLiteral("已写成字库包")), qPrintable(lastBox(teacher)));
            shared = recordsOf(DataPaths::libraryFile());
            // The teacher's library file itself, sent as it is.
            QVERIFY(QFile::copy(DataPaths::libraryFile(), outside.filePath(LibraryFileName)));
            QVERIFY(QFile::copy(DataPaths::keyFileFor(DataPaths::libraryFile()), outside.filePath(KeyFileName)));
        }
        // The global library file is cleared so the parent's window opens its own default rather
        // than the teacher's library.
        DataPaths::setLibraryFile(QString());
        // Another home: a parent's machine with another default library.
        test::StudyWindow parent(QStringLiteral("1\t1\t1\t1\t2\t山\tshān\t\t\t\t1\t0\n"));
        test::FileAnswers files({package});
        Dialogs dialogs;
        dialogs.steps[QStringLiteral("LibraryChooser")] = [](QDialog *dialog) {
            // cmdOtherFile takes its path from the file answers, which here hold the package.
            test::control<QPushButton>(*dialog, "cmdOtherFile")->click();
        };
        test::control<QAction>(*parent.window, "mnLibrary")->trigger();
        // The package is installed under the parent's libraries folder and opened; its name,
        // records and first character 一 all come from the teacher's library.
        QCOMPARE(test::control<QLabel>(*parent.window, "LibraryPanel")->text(), QStringLiteral("默认字库"));
        QVERIFY(DataPaths::libraryFile().startsWith(Package::librariesFolder(parent.folder->path())));
        QCOMPARE(recordsOf(DataPaths::libraryFile()), shared);
        QCOMPARE(parent.character(), QStringLiteral("一"));

        // A library file from elsewhere is refused unopened: it comes as a package.
        const QString installed = DataPaths::libraryFile();
        // The raw library file is offered instead of a package; it is refused with a box and the
        // installed library stays open.
        test::FileAnswers foreign({outside.filePath(LibraryFileName)});
        test::control<QAction>(*parent.window, "mnLibrary")->trigger();
        QVERIFY2(lastBox(parent).contains(QStringLiteral("是别处来的字库文件")), qPrintable(lastBox(parent)));
        QCOMPARE(DataPaths::libraryFile(), installed);
    }

    void aJobShowsItsProgressAndStopsWhenCancelled()
    {
        bool sawProgress = false;
        Windows::setModalHandler([&](QDialog *dialog) {
            auto *bar = test::control<QProgressBar>(*dialog, "barTransfer");
            // qWaitFor polls, with events running, until the bar has a maximum of 1000 and a
            // positive value, or until its default timeout passes.
            sawProgress = QTest::qWaitFor([bar] { return bar->maximum() == 1000 && bar->value() > 0; });
            test::control<QPushButton>(*dialog, "cmdCancelTransfer")->click();
            // Cancel is clicked before exec, and exec then runs until the cancelled job has ended.
            return dialog->exec();
        });
        // The job never returns by itself, so the outcome can only be a cancellation.
        const JobOutcome outcome = runWithProgress(nullptr, QStringLiteral("t"), QStringLiteral("t"), [](const Progress &report) {
            for (qint64 i = 0;; ++i) {  // ends only when cancelled
                // i % 1000 keeps the reported value between 0 and 999 against a total of 1000.
                report(i % 1000, 1000);
                QThread::msleep(1);
            }
        });
        QVERIFY(sawProgress);
        QVERIFY(outcome.cancelled);
        // A cancelled job reports no error text.
        QVERIFY(outcome.error.isEmpty());
    }

    void aCancelledImportAddsNothing()
    {
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), Fixture));
        const QString library = folder.file(LibraryFileName);
        const QString table = folder.file(QStringLiteral("more.tsv"));
        SourceTable::write(table, recordsOf(library));
        // The callback cancels the job once two records are done; job is captured by reference, so
        // it must outlive the running work.
        BackgroundJob job([&](const Progress &report) {
            LibraryTransfer::importTable(library, folder.file(KeyFileName), table, [&](qint64 done, qint64 total) {
                if (done == 2)
                    job.cancel();
                report(done, total);
            });
        });
        job.start();
        // QTRY_VERIFY keeps the event loop running while it waits for the job to finish.
        QTRY_VERIFY(job.isFinished());
        QVERIFY(job.cancelled());
        // The library still has four records: the records imported before the cancel were
        // discarded.
        QCOMPARE(recordsOf(library).size(), 4);
    }
};

QTEST_MAIN(TestLibraryTransfer)
#include "test_library_transfer.moc"
