// The library editor on a 20,000-record library: every keystroke in the unit
// box and in the lesson box runs the editor's query again and shows the first
// record of the new filter. The keys go through the window as a user's do.

#include "BenchLibrary.h"

#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "ui/app/Windows.h"
#include "ui/editor/frmDbaCre.h"
#include "library/Database.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"
#include "ui/editor/EditorFeature.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <benchmark/benchmark.h>

using namespace zilumo;

namespace {

bench::BenchLibrary &library()
{
    static bench::BenchLibrary lib(20000);
    return lib;
}

// The study window with its editor open (shown without waiting).
struct OpenEditor {
    MdlVar vars;
    std::unique_ptr<StudyShell> window = Start::studyWindow(vars);
    frmDbaCre *editor = nullptr;

    OpenEditor()
    {
        Program::setFolder(library().folder());
        window->Form_Load();
        Windows::setModalHandler([](QDialog *dialog) {
            dialog->show();
            return 0;
        });
        window->widget()->findChild<QPushButton *>(QStringLiteral("cmdCreWordDba"))->click();
        editor = window->widget()->findChild<EditorFeature *>()->editor();
    }
};

}  // namespace

// Replacing the unit digit: "1" and "2" alternately, the text selected first.
static void BM_UnitKeystroke(benchmark::State &state)
{
    OpenEditor open;
    QLineEdit *unit = open.editor->findChild<QLineEdit *>(QStringLiteral("TxtUnit"));
    unit->setFocus();
    const Qt::Key keys[] = {Qt::Key_2, Qt::Key_1};
    int i = 0;
    for (auto _ : state) {
        unit->selectAll();
        QTest::keyClick(unit, keys[i++ % 2]);
    }
    state.counters["records"] = open.editor->records() ? open.editor->records()->recordCount() : 0;
}
BENCHMARK(BM_UnitKeystroke)->Unit(benchmark::kMillisecond);

// Typing a lesson number digit by digit: "1", then "12" (no records), then back.
static void BM_LessonKeystroke(benchmark::State &state)
{
    OpenEditor open;
    DropList *lesson = open.editor->findChild<DropList *>(QStringLiteral("cmbChapter"));
    lesson->setFocus();
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0)
            QTest::keyClick(lesson, Qt::Key_2);
        else
            QTest::keyClick(lesson, Qt::Key_Backspace);
    }
}
BENCHMARK(BM_LessonKeystroke)->Unit(benchmark::kMillisecond);

// The query alone, without the window: the share of the library engine.
static void BM_EditorQueryOnly(benchmark::State &state)
{
    OpenEditor open;
    const auto text = [&](const char *name) {
        return open.editor->findChild<DropList *>(QString::fromLatin1(name))->text();
    };
    const EditorFilter filter{text("cmbLevel"), text("CmbTerm"),
                              open.editor->findChild<QLineEdit *>(QStringLiteral("TxtUnit"))->text(),
                              text("cmbChapter"), text("CmbTable")};
    const SelectQuery query = filter.query();
    for (auto _ : state)
        benchmark::DoNotOptimize(open.vars.LibraryDb->openRecordset(query));
}
BENCHMARK(BM_EditorQueryOnly)->Unit(benchmark::kMillisecond);
