#pragma once

#include <QIcon>

// The pictures on the program's picture buttons, drawn by the program: they
// look the same under every style and desktop theme, and showing them reads
// no image file (the first image read through Qt scans and loads the image
// plugins, on the way to the first window).
namespace zilumo::ButtonPictures {

enum class Move { First, Previous, Next, Last };

// The card moves: |◀◀, ◀◀, ▶▶ and ▶▶|, dark on any ground, grey when the
// button is disabled; sharp at any size and screen scale.
QIcon move(Move which);

// The editor's 增加: a green plus sign, 21 x 20 pixels.
QIcon plus();

}  // namespace zilumo::ButtonPictures
