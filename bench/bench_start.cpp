// The whole start, from process start to the study window and its first card
// painted, on the default library and on a 20,000-record library (and to the
// splash, the program's first window, painted), each against the start of a
// bare Qt Widgets window with a Chinese label in a program that links Qt
// Widgets only (bare_probe); and that window in this program with the
// libraries it loads at start (start_probe bare). A run starts a probe as a
// new process and times it from just before the process is started to the
// first paints the probe reports; what the process does after them is not
// timed. The bare window and the probe are started in turn, Runs times each,
// so that a busy machine slows both alike; the times are the medians, the
// ratios are the probe's medians over the bare window's (window_ratio: the
// study window painted; card_ratio: its first card, the benchmark's time).
// The counter rss_kB is the probe's idle resident memory once the start has
// settled.

#include "BenchLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 15;

// One run of a probe: the time from just before its start to each first paint
// it reports (s) and its idle memory when asked to settle (kB); no times when
// it failed.
struct Run {
    std::vector<double> seconds;
    long residentKilobytes = 0;
};

Run runOnce(const QString &program, QStringList arguments, bool settle)
{
    if (settle)
        arguments << QStringLiteral("--settle");
    QProcess probe;
    const long long started = std::chrono::steady_clock::now().time_since_epoch().count();
    probe.start(program, arguments);
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return {};
    const QList<QByteArray> report = probe.readAllStandardOutput().trimmed().split(' ');
    Run run;
    for (qsizetype i = 0; i + 1 < report.size(); ++i) {
        const long long painted = report.at(i).toLongLong();
        if (painted <= started)
            return {};
        run.seconds.push_back(double(painted - started) / 1e9);
    }
    run.residentKilobytes = report.last().toLong();
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const QString BareProbe = QStringLiteral(ZILUMO_BARE_PROBE);

// Starts the bare window and the probe in turn, Runs times each. The probe
// reports one paint per name of paints ("window", "card"); the last one is
// the benchmark's time. Counters: bare_ms, NAME_ms and NAME_ratio per paint,
// min_ms (the fastest last paint) and rss_kB.
void runAgainstBare(benchmark::State &state, const QString &program, const QStringList &arguments,
                    const std::vector<std::string> &paints)
{
    std::vector<double> bare;
    std::vector<std::vector<double>> probe(paints.size());
    for (auto _ : state) {
        bare.clear();
        for (std::vector<double> &times : probe)
            times.clear();
        for (int i = 0; i < Runs; ++i) {
            const Run floor = runOnce(BareProbe, {}, false);
            const Run run = runOnce(program, arguments, false);
            if (floor.seconds.size() != 1 || run.seconds.size() != paints.size()) {
                state.SkipWithError("a probe failed or reported other paints");
                return;
            }
            bare.push_back(floor.seconds.front());
            for (std::size_t p = 0; p < paints.size(); ++p)
                probe[p].push_back(run.seconds[p]);
        }
        state.SetIterationTime(median(probe.back()));
    }
    const Run settled = runOnce(program, arguments, true);
    if (settled.seconds.size() != paints.size()) {
        state.SkipWithError("the settling probe failed");
        return;
    }
    const double bareMedian = median(bare);
    state.counters["bare_ms"] = bareMedian * 1000;
    for (std::size_t p = 0; p < paints.size(); ++p) {
        state.counters[paints[p] + "_ms"] = median(probe[p]) * 1000;
        state.counters[paints[p] + "_ratio"] = median(probe[p]) / bareMedian;
    }
    state.counters["min_ms"] = *std::min_element(probe.back().begin(), probe.back().end()) * 1000;
    state.counters["rss_kB"] = double(settled.residentKilobytes);
}

const QString StartProbe = QStringLiteral(ZILUMO_START_PROBE);

void BM_StartBareWindowInProgram(benchmark::State &state)
{
    runAgainstBare(state, StartProbe, {QStringLiteral("bare")}, {"window"});
}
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
    runAgainstBare(state, StartProbe, {library.folder.path(), QStringLiteral("--splash")}, {"splash"});
}
BENCHMARK(BM_StartSplash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_StartDefaultLibrary(benchmark::State &state)
{
    const DefaultLibrary library;
    runAgainstBare(state, StartProbe, {library.folder.path()}, {"window", "card"});
}
BENCHMARK(BM_StartDefaultLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_StartLargeLibrary(benchmark::State &state)
{
    const zilumo::bench::BenchLibrary library(20000);
    runAgainstBare(state, StartProbe, {library.folder()}, {"window", "card"});
}
BENCHMARK(BM_StartLargeLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
