#pragma once

#include "ui/app/PopupMenus.h"

#include <QPoint>

#include <utility>

class QMenu;

namespace zilumo::test {

// Takes the pop-up menus of every window while it lives: none opens, and
// `last` is the last one asked for (nullptr before the first).
struct ShownMenus {
    ShownMenus()
        : m_previous(PopupMenus::setShower([this](QMenu *menu, const QPoint &) {
              last = menu;
          }))
    {
    }
    ~ShownMenus() { PopupMenus::setShower(std::move(m_previous)); }
    ShownMenus(const ShownMenus &) = delete;
    ShownMenus &operator=(const ShownMenus &) = delete;

    QMenu *last = nullptr;

private:
    PopupMenus::Shower m_previous;
};

}  // namespace zilumo::test
