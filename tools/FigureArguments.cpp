#include "FigureArguments.h"

#include <QTextStream>

namespace zilumo {

std::optional<FigureArguments> parseFigureArguments(const QStringList &arguments, const QString &tool,
                                                    const QString &usage, bool takesVerbose)
{
    FigureArguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--seed") && i + 1 < arguments.size()) {
            bool ok = false;
            parsed.seed = arguments[++i].toUInt(&ok);
            if (!ok) {
                QTextStream(stderr) << tool << ": --seed needs a number\n";
                return std::nullopt;
            }
        } else if (takesVerbose && argument == QLatin1String("--verbose")) {
            parsed.verbose = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            QTextStream(stderr) << "usage: " << tool << ' ' << usage << '\n';
            return std::nullopt;
        } else {
            for (const char32_t c : argument.toUcs4())
                parsed.characters << c;
        }
    }
    return parsed;
}

}  // namespace zilumo
