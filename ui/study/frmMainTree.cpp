// The study window's side of the lesson tree: opening it and discarding it.

#include "ui/study/frmMain.h"

#include "app/MdlVar.h"
#include "ui/tree/frmTreeContent.h"

#include <QLabel>

namespace zilumo {

// ---- The study window's side: "课文选择" -------------------------------------

void frmMain::mnContent_Click()
{
    if (m_state.TreeOpen != 0)
        return;
    StatusPanel2->setText(TreeBuildingText);
    StatusPanel2->repaint();  // the text stands while the tree is built
    m_state.TreeOpen = -1;
    if (!m_treeContent) {
        m_treeContent = new frmTreeContent(*this);
        connect(m_treeContent, &frmTreeContent::unloaded, this, [this] { m_treeContent = nullptr; });
        m_treeContent->Form_Load();
    }
    m_treeContent->show();
}

void frmMain::unloadTreeContent()
{
    m_state.TreeOpen = 0;
    if (!m_treeContent)
        return;
    frmTreeContent *window = m_treeContent;
    m_treeContent = nullptr;
    window->hide();
    window->deleteLater();
}

}  // namespace zilumo
