#pragma once

#include <QRect>

// Window places and sizes are written in twips, as the program's layouts give
// them; 15 twips make one logical pixel.
namespace zilumo::Twips {

inline constexpr int PerPixel = 15;

constexpr int toPixels(int twips) { return twips >= 0 ? (twips + PerPixel / 2) / PerPixel : -((-twips + PerPixel / 2) / PerPixel); }
constexpr int fromPixels(int pixels) { return pixels * PerPixel; }
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

}  // namespace zilumo::Twips
