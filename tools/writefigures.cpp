// zilumo-write-figures: how well the stroke judge tells right strokes from
// wrong ones, on strokes written the way children write them
// (render/SloppyWriting.h says how).
//
//   zilumo-write-figures [--seed N] [--verbose] [CHARACTERS]
//
// Without CHARACTERS it takes every character of the stroke file. It prints
// the rates of right strokes accepted and of backwards, other and moved
// strokes refused, over all strokes and over the first strokes alone.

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
    quint32 seed = 1;
    QList<char32_t> characters;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--seed") && i + 1 < args.size()) {
            bool ok = false;
            seed = args[++i].toUInt(&ok);
            if (!ok) {
                QTextStream(stderr) << "zilumo-write-figures: --seed needs a number\n";
                return 2;
            }
        } else if (args[i].startsWith(QLatin1String("--"))) {
            QTextStream(stderr) << "usage: zilumo-write-figures [--seed N] [CHARACTERS]\n";
            return 2;
        } else {
            for (const char32_t c : args[i].toUcs4())
                characters << c;
        }
    }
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
