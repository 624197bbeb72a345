// The study window on a 20,000-record library: opening it with its first card,
// moving to the next card, and a filter change through the list chain.

#include "BenchLibrary.h"

#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "library/Database.h"
#include "library/MdlDba.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"

#include <QPushButton>
#include <QWidget>

#include <memory>

#include <benchmark/benchmark.h>

using namespace zilumo;

namespace {
bench::BenchLibrary &library()
{
    static bench::BenchLibrary lib(20000);
    return lib;
}
}  // namespace

static void BM_OpenLibraryAndFirstCard(benchmark::State &state)
{
    Program::setFolder(library().folder());
    for (auto _ : state) {
        MdlVar vars;
        const std::unique_ptr<StudyShell> window = Start::studyWindow(vars);
        window->Form_Load();
        benchmark::DoNotOptimize(vars.card.CurCharacter);
    }
}
BENCHMARK(BM_OpenLibraryAndFirstCard)->Unit(benchmark::kMillisecond);

static void BM_NextCard(benchmark::State &state)
{
    Program::setFolder(library().folder());
    MdlVar vars;
    const std::unique_ptr<StudyShell> window = Start::studyWindow(vars);
    window->Form_Load();
    window->widget()->findChild<DropList *>(QStringLiteral("cmbUnit"))->setText(QStringLiteral("全部"));  // a larger selection to move through
    QPushButton *next = window->widget()->findChild<QPushButton *>(QStringLiteral("cmdNext"));
    for (auto _ : state)
        next->click();
    state.counters["cards"] = vars.CardRecordset->recordCount();
}
BENCHMARK(BM_NextCard)->Unit(benchmark::kMicrosecond);

static void BM_FilterChange(benchmark::State &state)
{
    Program::setFolder(library().folder());
    MdlVar vars;
    const std::unique_ptr<StudyShell> window = Start::studyWindow(vars);
    window->Form_Load();
    DropList *grades = window->widget()->findChild<DropList *>(QStringLiteral("cmbLevel"));
    int grade = 0;
    for (auto _ : state) {
        // A new grade refills the unit and lesson lists and opens the selection.
        grades->setListIndex(grade);
        grade = (grade + 1) % grades->entryCount();
    }
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);
