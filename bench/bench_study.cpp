// The study window on a 20,000-record library: opening it with its first card,
// moving to the next card, and a filter change through the list chain.

#include "BenchLibrary.h"

#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "library/Database.h"
#include "library/MdlDba.h"
#include "ui/study/frmMain.h"

#include <QPushButton>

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
        frmMain window(vars);
        window.Form_Load();
        benchmark::DoNotOptimize(vars.card.CurCharacter);
    }
}
BENCHMARK(BM_OpenLibraryAndFirstCard)->Unit(benchmark::kMillisecond);

static void BM_NextCard(benchmark::State &state)
{
    Program::setFolder(library().folder());
    MdlVar vars;
    frmMain window(vars);
    window.Form_Load();
    window.cmbUnit->setText(QStringLiteral("全部"));  // a larger selection to move through
    for (auto _ : state)
        window.MoveCard(MoveNextRecord, 0);
    state.counters["cards"] = vars.CardRecordset->recordCount();
}
BENCHMARK(BM_NextCard)->Unit(benchmark::kMicrosecond);

static void BM_FilterChange(benchmark::State &state)
{
    Program::setFolder(library().folder());
    MdlVar vars;
    frmMain window(vars);
    window.Form_Load();
    int grade = 0;
    for (auto _ : state) {
        // A new grade refills the unit and lesson lists and opens the selection.
        window.cmbLevel->setListIndex(grade);
        grade = (grade + 1) % window.cmbLevel->entryCount();
    }
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);
