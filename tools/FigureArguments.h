#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zilumo {

// The command line of the stroke judge's figure tools (zilumo-write-figures,
// zilumo-write-pointer): [--seed N] [--verbose] [CHARACTERS].
struct FigureArguments {
    quint32 seed = 1;
    bool verbose = false;
    // The characters of every argument that is no option, in order.
    QList<char32_t> characters;
};

// Reads the arguments after the program's name. A seed that is no number
// ("TOOL: --seed needs a number") and an unknown option, or --verbose where
// the tool takes none ("usage: TOOL USAGE"), are told on standard error and
// give nothing.
std::optional<FigureArguments> parseFigureArguments(const QStringList &arguments, const QString &tool,
                                                    const QString &usage, bool takesVerbose);

}  // namespace zilumo
