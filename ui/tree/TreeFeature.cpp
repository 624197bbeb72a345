#include "ui/tree/TreeFeature.h"

#include "app/Events.h"
#include "app/MdlVar.h"
#include "ui/app/StudyShell.h"
#include "ui/tree/frmTreeContent.h"

#include <QAction>

namespace zilumo {

TreeFeature::TreeFeature(StudyShell &shell) : QObject(shell.widget()), m_shell(shell)
{
    setObjectName(QStringLiteral("TreeFeature"));
    QAction *item = shell.addMenuItem(
        {QStringLiteral("mnContent"), QStringLiteral("课文选择"), {}, {}, StudyShell::keyOf(QStringLiteral("mnContent"))},
        StudyShell::MenuPart::Lessons);
    Events::connect(item, &QAction::triggered, this, &TreeFeature::open);
    // The next 课文选择 builds the tree from the changed library.
    shell.onLibraryChanged([this] { discard(); });
}

void TreeFeature::open()
{
    MdlVar &state = m_shell.state();
    if (state.TreeOpen != 0)
        return;
    m_shell.setTreeStatus(TreeBuildingText);
    state.TreeOpen = -1;
    if (!m_window) {
        m_window = new frmTreeContent(m_shell);
        Events::connect(m_window, &frmTreeContent::unloaded, this, [this] { m_window = nullptr; });
        m_window->Form_Load();
    }
    m_window->show();
}

void TreeFeature::discard()
{
    m_shell.state().TreeOpen = 0;
    if (!m_window)
        return;
    frmTreeContent *window = m_window;
    m_window = nullptr;
    window->hide();
    window->deleteLater();
}

}  // namespace zilumo
