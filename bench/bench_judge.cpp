// The stroke judge: judging one written stroke of a character, with no
// strokes before it and with all the others accepted before it (the most
// work: every accepted stroke takes part in the fit), on a 17-stroke
// character; and building the judge for a character.

#include "render/SloppyWriting.h"

#include <benchmark/benchmark.h>

using namespace zilumo;

namespace {

const QString Character = QStringLiteral("赢");

void BM_JudgeStroke(benchmark::State &state)
{
    const StrokeJudge judge(StrokeData::shipped().strokes(Character));
    SloppyWriter writer(1);
    const WriterStyle style = writer.style();
    QList<QPolygonF> written;
    for (int k = 0; k < judge.strokeCount(); ++k)
        written << writer.write(judge.median(k), style);
    const int k = state.range(0) ? judge.strokeCount() - 1 : 0;
    const QList<QPolygonF> accepted = written.mid(0, k);
    bool right = true;
    for (auto _ : state) {
        const StrokeJudge::Verdict verdict = judge.judge(accepted, written[k]);
        right = right && verdict.accepted;
        benchmark::DoNotOptimize(verdict);
    }
    if (!right)
        state.SkipWithError("the right stroke was refused");
    state.counters["accepted"] = double(k);
}
BENCHMARK(BM_JudgeStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_JudgeForCharacter(benchmark::State &state)
{
    StrokeData::shipped();  // read once, as the program has by then
    for (auto _ : state) {
        const StrokeJudge judge(StrokeData::shipped().strokes(Character));
        benchmark::DoNotOptimize(judge.strokeCount());
    }
}
BENCHMARK(BM_JudgeForCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
