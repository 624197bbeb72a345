#pragma once

#include <QObject>

namespace zilumo {

class StudyShell;
class frmDbaCre;

// 字库管理 (button and F9) beside the study window: switches cycling off and
// shows the library editor modally, loading it first when it is not loaded.
// The editor tells the window when the library changed
// (StudyWindow::RefreshAfterLibraryChange).
class EditorFeature : public QObject {
    Q_OBJECT
public:
    explicit EditorFeature(StudyShell &shell);

    void open();
    // The loaded editor; nullptr when not loaded (its close box discards it).
    frmDbaCre *editor() const { return m_editor; }

private:
    StudyShell &m_shell;
    frmDbaCre *m_editor = nullptr;
};

}  // namespace zilumo
