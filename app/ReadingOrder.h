#pragma once

#include <QList>
#include <QRect>

namespace zilumo::ReadingOrder {

// The order in which a reader meets boxes laid out on a surface: row by row
// from the top, left to right within a row. A box joins the row of the box
// above it when its top lies less than rowTolerance below that row's first
// top (controls of one row stand a little higher or lower than each other).
// Gives the indexes of places in that order; boxes that tie keep their order.
QList<int> order(const QList<QRect> &places, int rowTolerance);

}  // namespace zilumo::ReadingOrder
