#pragma once

#include <functional>

class QDialog;
class QWidget;

// Modal showing and the end of the program go through these seams, so that a
// test can drive a modal window and observe the end without a killed process.
namespace zilumo::Windows {

using ModalHandler = std::function<int(QDialog *)>;
using EndHandler = std::function<void()>;

// Shows the dialog modally and returns when it is hidden or closed.
int showModal(QDialog *dialog);
ModalHandler setModalHandler(ModalHandler handler);

// Stops the program at once: no further handler of any window runs.
void endProgram();
EndHandler setEndHandler(EndHandler handler);

// The font substitutions for the font names the windows are defined with.
void installFontSubstitutions();

}  // namespace zilumo::Windows
