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

// Ends the program: the event loop (and any modal loop in it) ends when the
// running handler returns, and main returns.
void endProgram();
EndHandler setEndHandler(EndHandler handler);

// Runs work once, when the event loop is back after the widget's first paint,
// or after FirstPaintDeadlineMs if the widget is not painted by then (a
// window that opens hidden or minimized); not at all if the widget goes
// first. For what the first sight of a window need not wait for.
inline constexpr int FirstPaintDeadlineMs = 2000;
void afterFirstPaint(QWidget *widget, std::function<void()> work);

// Tells assistive technology that a widget of its own (not a dialog) is a
// window, as a screen reader needs to name it when it opens.
void announceAsWindow(QWidget *window);

// The font substitutions for the font names the windows and the card are
// defined with (CardRenderer::installFontSubstitutions).
void installFontSubstitutions();

}  // namespace zilumo::Windows
