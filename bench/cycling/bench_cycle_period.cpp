// Measures how long one automatic cycling period really lasts with the real
// timer: the study window cycles through a library, and every iteration waits
// for the next card. The reported time is the period; the counter
// "deviation_pct" is how far the mean lies from the slider's seconds.
//
//   bench_cycle_period [--benchmark_filter=...]

#include "BenchLibrary.h"

#include "ui/app/CheckBox.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "ui/app/Windows.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace zilumo;

namespace {

void BM_CyclePeriod(benchmark::State &run)
{
    const int seconds = int(run.range(0));
    bench::BenchLibrary library(200);
    Program::setFolder(library.folder());
    Windows::setEndHandler([] {});
    MdlVar state;
    const std::unique_ptr<StudyShell> study = Start::studyWindow(state);
    study->Form_Load();
    QWidget &window = *study->widget();
    window.findChild<QSlider *>(QStringLiteral("SldSpeed"))->setValue(seconds);

    // After the window's own handler: a tick that moved has started a new period.
    QEventLoop loop;
    QObject::connect(window.findChild<QTimer *>(QStringLiteral("TimProg")), &QTimer::timeout, &loop, [&] {
        if (state.CycleElapsed == 0)
            loop.quit();
    });

    double total = 0;
    double longest = 0;
    QElapsedTimer clock;
    window.findChild<CheckBox *>(QStringLiteral("ChkCycleAuto"))->QAbstractButton::click();
    clock.start();
    for (auto _ : run) {
        loop.exec();
        const double period = double(clock.nsecsElapsed()) / 1e9;
        clock.restart();
        run.SetIterationTime(period);
        total += period;
        longest = std::max(longest, period);
    }
    window.findChild<CheckBox *>(QStringLiteral("ChkCycleAuto"))->QAbstractButton::click();
    const double mean = total / double(run.iterations());
    run.counters["period_s"] = mean;
    run.counters["longest_s"] = longest;
    run.counters["deviation_pct"] = (mean - seconds) / seconds * 100.0;
    Program::setFolder(QString());
}

BENCHMARK(BM_CyclePeriod)->Arg(2)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CyclePeriod)->Arg(10)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
