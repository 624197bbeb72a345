#pragma once

#include <QRect>

// Window places and sizes are written in twips, as the program's layouts give
// them; 15 twips make one logical pixel.
namespace zilumo::Twips {

inline constexpr int PerPixel = 15;

constexpr int toPixels(int twips) { return twips >= 0 ? (twips + PerPixel / 2) / PerPixel : -((-twips + PerPixel / 2) / PerPixel); }
constexpr int fromPixels(int pixels) { return pixels * PerPixel; }
// A font size in points as pixels, through twips (20 twips a point), so that
// text keeps its size against a layout given in twips on any screen.
constexpr int pointsToPixels(double points) { return int(points * 20.0 / PerPixel + 0.5); }
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

}  // namespace zilumo::Twips
