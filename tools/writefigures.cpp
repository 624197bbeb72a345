// zilumo-write-figures: how well the stroke judge tells right strokes from
// wrong ones, on strokes written the way children write them
// (render/SloppyWriting.h says how).
//
//   zilumo-write-figures [--seed N] [--verbose] [CHARACTERS]
//
// Without CHARACTERS it takes every character of the stroke file. It prints
// the rates of right strokes accepted and of backwards, other and moved
// strokes refused, over all strokes and over the first strokes alone.

#include "FigureArguments.h"
#include "render/SloppyWriting.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace zilumo;

namespace {

void line(QTextStream &out, const char *what, const JudgeFigures::Count &all, const JudgeFigures::Count &first)
{
    out << QStringLiteral("%1 %2 % of %3   first strokes %4 % of %5\n")
               .arg(QString::fromLatin1(what), -26)
               .arg(100 * all.rate(), 6, 'f', 2)
               .arg(all.tried, 6)
               .arg(100 * first.rate(), 6, 'f', 2)
               .arg(first.tried);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<FigureArguments> arguments = parseFigureArguments(
        app.arguments(), QStringLiteral("zilumo-write-figures"), QStringLiteral("[--seed N] [CHARACTERS]"), false);
    if (!arguments)
        return 2;
    const quint32 seed = arguments->seed;
    QList<char32_t> characters = arguments->characters;
    const StrokeData &data = StrokeData::shipped();
    if (characters.isEmpty())
        characters = data.characters();
    const JudgeFigures f = measureJudge(data, characters, seed);
    QTextStream out(stdout);
    out << "characters " << f.characters << ", seed " << seed << "\n";
    line(out, "right strokes accepted", f.right, f.firstRight);
    line(out, "backwards refused", f.backwards, f.firstBackwards);
    line(out, "other strokes refused", f.other, f.firstOther);
    line(out, "moved strokes refused", f.moved, f.firstMoved);
    return 0;
}
