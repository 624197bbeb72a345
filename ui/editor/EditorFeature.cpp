/*
 * Adds the 字库管理 button to the study shell and opens the library editor from it, keeping one
 * frmDbaCre alive between openings.
 */
#include "ui/editor/EditorFeature.h"

#include "app/Events.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"
#include "ui/editor/frmDbaCre.h"

#include <QPushButton>

namespace zilumo {

EditorFeature::EditorFeature(StudyShell &shell) : QObject(shell.widget()), m_shell(shell)
{
    setObjectName(QStringLiteral("EditorFeature"));
    QPushButton *button = shell.addButton({QStringLiteral("cmdCreWordDba"), QStringLiteral("字库管理"), {}, {},
                                           StudyShell::keyOf(QStringLiteral("cmdCreWordDba"))},
                                          StudyShell::Area::Window, QRect(6240, 7680, 970, 375));
    Events::connect(button, &QPushButton::clicked, this, &EditorFeature::open);
}

// Cycling stops first. The editor is created and loaded only when none is held; discarded clears
// the pointer so the next opening builds a fresh one. ChangeDba is set to 0 on every opening
// before the modal show.
void EditorFeature::open()
{
    m_shell.stopCycling();
    if (!m_editor) {
        m_editor = new frmDbaCre(m_shell, m_shell.state());
        Events::connect(m_editor, &frmDbaCre::discarded, this, [this] { m_editor = nullptr; });
        m_editor->Form_Load();
    }
    m_editor->ChangeDba = 0;
    Windows::showModal(m_editor);
}

}  // namespace zilumo
