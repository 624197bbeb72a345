#include "ui/app/PopupMenus.h"

#include <QMenu>

#include <utility>

namespace zilumo::PopupMenus {

namespace {
Shower &shower()
{
    static Shower current;
    return current;
}
}  // namespace

void show(QMenu *menu, const QPoint &at)
{
    if (shower())
        shower()(menu, at);
    else
        menu->popup(at);
}

Shower setShower(Shower next)
{
    Shower previous = std::move(shower());
    shower() = std::move(next);
    return previous;
}

}  // namespace zilumo::PopupMenus
