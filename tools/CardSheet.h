#pragma once

#include <QString>

namespace zilumo {

class frmMain;

// Saves cards-<grade>-<term>.png in outFolder for every grade and term of the
// loaded library: `cards` random character cards of the term, rendered by the
// study window (with phrases, sentence and look-alike boxes shown). Leaves the
// window's filters on the last term.
void saveCardSheets(frmMain &window, const QString &outFolder, int cards = 10);

}  // namespace zilumo
