#pragma once

#include <QObject>

namespace zilumo {

class StudyShell;
class frmTreeContent;

// 课文选择 (menu item and F8) beside the study window: the lesson tree window,
// built from the library when it first opens and discarded when the library
// changes, so that the next opening builds it anew.
class TreeFeature : public QObject {
    Q_OBJECT
public:
    explicit TreeFeature(StudyShell &shell);

    // Shows the tree window, building it first when it is not loaded; does
    // nothing while it is open.
    void open();
    // The loaded tree window; nullptr before open() and after it has been
    // discarded.
    frmTreeContent *window() const { return m_window; }
    // Discards the tree window.
    void discard();

private:
    StudyShell &m_shell;
    frmTreeContent *m_window = nullptr;
};

}  // namespace zilumo
