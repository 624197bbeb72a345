// Measures how long one automatic cycling period really lasts with the real
// timer: the study window cycles through the default library, and every
// iteration waits for the next card. The reported time is the period; the
// counter "deviation_pct" is how far the mean lies from the slider's seconds.
//
//   bench_cycle_period [--benchmark_filter=...]

#include "app/CheckBox.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/Windows.h"
#include "study/frmMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace zilumo;

namespace {

bool buildLibrary(const QString &dir)
{
    QProcess tool;
    tool.start(QStringLiteral(ZILUMO_MKLIB), {QStringLiteral("--out"), dir, QStringLiteral(ZILUMO_SOURCE_TABLE)});
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

void BM_CyclePeriod(benchmark::State &bench)
{
    const int seconds = int(bench.range(0));
    QTemporaryDir folder;
    if (!buildLibrary(folder.path())) {
        bench.SkipWithError("the library tool failed");
        return;
    }
    Program::setFolder(folder.path());
    Windows::setEndHandler([] {});
    MdlVar state;
    frmMain window(state);
    window.Form_Load();
    window.SldSpeed->setValue(seconds);

    // After the window's own handler: a tick that moved has started a new period.
    QEventLoop loop;
    QObject::connect(window.TimProg, &QTimer::timeout, &loop, [&] {
        if (state.CycleElapsed == 0)
            loop.quit();
    });

    double total = 0;
    double longest = 0;
    QElapsedTimer clock;
    window.ChkCycleAuto->QAbstractButton::click();
    clock.start();
    for (auto _ : bench) {
        loop.exec();
        const double period = double(clock.nsecsElapsed()) / 1e9;
        clock.restart();
        bench.SetIterationTime(period);
        total += period;
        longest = std::max(longest, period);
    }
    window.ChkCycleAuto->QAbstractButton::click();
    const double mean = total / double(bench.iterations());
    bench.counters["period_s"] = mean;
    bench.counters["longest_s"] = longest;
    bench.counters["deviation_pct"] = (mean - seconds) / seconds * 100.0;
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
