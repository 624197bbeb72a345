#pragma once

#include <functional>

class QMenu;
class QPoint;

namespace zilumo {

// Every pop-up menu is shown through show(), so a test can see which menu a
// click or a key brought up without one opening (setShower).
namespace PopupMenus {

using Shower = std::function<void(QMenu *menu, const QPoint &at)>;

// Pops the menu up at a point of the screen (none set: the toolkit's popup).
void show(QMenu *menu, const QPoint &at);
// Shows every pop-up menu from now on (none: the toolkit's popup); returns
// the shower it replaces.
Shower setShower(Shower shower);

}  // namespace PopupMenus

}  // namespace zilumo
