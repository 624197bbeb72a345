#include "app/ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace zilumo::ReadingOrder {

QList<int> order(const QList<QRect> &places, int rowTolerance)
{
    QList<int> byTop(places.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) { return places[a].top() < places[b].top(); });
    // Each box's row: the first box of a row sets where the row stands.
    QList<int> row(places.size());
    int current = -1;
    int rowTop = 0;
    for (const int i : byTop) {
        if (current < 0 || places[i].top() - rowTop >= rowTolerance) {
            ++current;
            rowTop = places[i].top();
        }
        row[i] = current;
    }
    QList<int> result = byTop;
    std::stable_sort(result.begin(), result.end(), [&](int a, int b) {
        return row[a] != row[b] ? row[a] < row[b] : places[a].left() < places[b].left();
    });
    return result;
}

}  // namespace zilumo::ReadingOrder
