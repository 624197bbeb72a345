// The whole start, from process start to the first card painted, on the
// default library and on a 20,000-record library (and to the splash, the
// program's first window, painted), beside the start of a bare
// Qt Widgets window: in a program that links Qt Widgets only (bare_probe),
// and in this program with all its libraries (start_probe bare). A run starts
// a probe as a new process and times it from just before the process is
// started to the first paint, which the probe reports; what the process does
// after it is not timed. The time is the median of 15 runs; the counter rss_kB
// is the idle resident memory once the start has settled.

#include "BenchLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

constexpr int Runs = 15;

// One run of a probe: the time from just before its start to its first paint
// (s) and its idle memory when asked to settle (kB); a negative time when it
// failed.
std::pair<double, long> runOnce(const QString &program, QStringList arguments, bool settle)
{
    if (settle)
        arguments << QStringLiteral("--settle");
    QProcess probe;
    const long long started = std::chrono::steady_clock::now().time_since_epoch().count();
    probe.start(program, arguments);
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return {-1, 0};
    const QList<QByteArray> report = probe.readAllStandardOutput().trimmed().split(' ');
    const long long painted = report.value(0).toLongLong();
    if (report.size() != 2 || painted <= started)
        return {-1, 0};
    return {double(painted - started) / 1e9, report.value(1).toLong()};
}

// Each iteration starts the probe Runs times and counts the median; min_ms is
// the fastest run. A last run that settles gives the idle memory (rss_kB).
void runProbe(benchmark::State &state, const QString &program, const QStringList &arguments = {})
{
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < Runs; ++i) {
            const double seconds = runOnce(program, arguments, false).first;
            if (seconds < 0) {
                state.SkipWithError("the probe failed or reported no first paint");
                return;
            }
            times.push_back(seconds);
        }
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2]);
    }
    const std::pair<double, long> settled = runOnce(program, arguments, true);
    if (settled.first < 0) {
        state.SkipWithError("the settling probe failed");
        return;
    }
    state.counters["min_ms"] = times.front() * 1000;
    state.counters["rss_kB"] = double(settled.second);
}

const QString StartProbe = QStringLiteral(ZILUMO_START_PROBE);

void BM_StartBareWindow(benchmark::State &state) { runProbe(state, QStringLiteral(ZILUMO_BARE_PROBE)); }
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_StartBareWindowInProgram(benchmark::State &state) { runProbe(state, StartProbe, {QStringLiteral("bare")}); }
BENCHMARK(BM_StartBareWindowInProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A program folder with a copy of the default library.
struct DefaultLibrary {
    DefaultLibrary()
    {
        for (const char *name : {"CnWord.mdb", "CnWord.key"})
            QFile::copy(QDir(QStringLiteral(ZILUMO_PROGRAM_FOLDER)).filePath(QString::fromLatin1(name)),
                        folder.filePath(QString::fromLatin1(name)));
    }
    QTemporaryDir folder;
};

// The program's first window, the splash, painted (the default library).
void BM_StartSplash(benchmark::State &state)
{
    const DefaultLibrary library;
    runProbe(state, StartProbe, {library.folder.path(), QStringLiteral("--splash")});
}
BENCHMARK(BM_StartSplash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_StartDefaultLibrary(benchmark::State &state)
{
    const DefaultLibrary library;
    runProbe(state, StartProbe, {library.folder.path()});
}
BENCHMARK(BM_StartDefaultLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_StartLargeLibrary(benchmark::State &state)
{
    const zilumo::bench::BenchLibrary library(20000);
    runProbe(state, StartProbe, {library.folder()});
}
BENCHMARK(BM_StartLargeLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
