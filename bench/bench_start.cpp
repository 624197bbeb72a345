// The whole start, from process start to the first card painted, on the
// default library and on a 20,000-record library, beside the start of a bare
// Qt Widgets window: in a program that links Qt Widgets only (bare_probe),
// and in this program with all its libraries (start_probe bare). Each
// iteration runs a probe as a new process and times it from just before the
// process is started to the first paint, which the probe reports; what the
// process does after it is not timed. The counter rss_kB is the idle resident
// memory once the start has settled.

#include "BenchLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void runProbe(benchmark::State &state, const QString &program, const QString &argument = {})
{
    long rss = 0;
    for (auto _ : state) {
        QProcess probe;
        const long long started = std::chrono::steady_clock::now().time_since_epoch().count();
        probe.start(program, argument.isEmpty() ? QStringList() : QStringList{argument});
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
            state.SkipWithError("the probe failed");
            return;
        }
        const QList<QByteArray> report = probe.readAllStandardOutput().trimmed().split(' ');
        const long long painted = report.value(0).toLongLong();
        if (report.size() != 2 || painted <= started) {
            state.SkipWithError("the probe reported no first paint");
            return;
        }
        state.SetIterationTime(double(painted - started) / 1e9);
        rss = report.value(1).toLong();
    }
    state.counters["rss_kB"] = double(rss);
}

const QString StartProbe = QStringLiteral(ZILUMO_START_PROBE);

void BM_StartBareWindow(benchmark::State &state) { runProbe(state, QStringLiteral(ZILUMO_BARE_PROBE)); }
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartBareWindowInProgram(benchmark::State &state) { runProbe(state, StartProbe, QStringLiteral("bare")); }
BENCHMARK(BM_StartBareWindowInProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartDefaultLibrary(benchmark::State &state)
{
    QTemporaryDir folder;
    for (const char *name : {"CnWord.mdb", "CnWord.key"})
        QFile::copy(QDir(QStringLiteral(ZILUMO_PROGRAM_FOLDER)).filePath(QString::fromLatin1(name)),
                    folder.filePath(QString::fromLatin1(name)));
    runProbe(state, StartProbe, folder.path());
}
BENCHMARK(BM_StartDefaultLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartLargeLibrary(benchmark::State &state)
{
    const zilumo::bench::BenchLibrary library(20000);
    runProbe(state, StartProbe, library.folder());
}
BENCHMARK(BM_StartLargeLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
