#pragma once

#include "tree/LessonTree.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zilumo {

class StudyWindow;
class RuntimeError;
struct MdlVar;

// The lesson tree window: the library's grades, terms, units, lessons and
// character tables as a tree with a check box on every node. Checking a node
// makes its path the one marked path and sets the study window's filters to
// the part of the library the node stands for.
//
// The window belongs to the study window. "关  闭" hides it with its tree and
// marks; the close box discards it, so the next opening builds the tree anew.
// The text the study window shows while the tree is built.
extern const QString TreeBuildingText;

class frmTreeContent : public QWidget {
    Q_OBJECT
public:
    explicit frmTreeContent(StudyWindow &main);
    ~frmTreeContent() override;

    // Load handler: builds the tree from the library. A failure is logged and
    // the window keeps the nodes added before it.
    void Form_Load();
    void Form_Resize();
    void cmdClose_Click();
    void TVWContent_NodeCheck(QTreeWidgetItem *Node);

    // The node with this key (case-insensitive), nullptr when there is none.
    QTreeWidgetItem *node(const QString &key) const;
    QString nodeKey(const QTreeWidgetItem *item) const;

    QTreeWidget *TVWContent = nullptr;
    QPushButton *cmdClose = nullptr;

Q_SIGNALS:
    // The close box is discarding the window.
    void unloaded();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addItems();
    // Makes the window as wide as its widest node (the longest lesson title),
    // within the screen.
    void fitWidthToNodes();
    const LessonNode &nodeOf(const QTreeWidgetItem *item) const;
    void applyFilters(const QStringList &parts);

    StudyWindow &m_main;
    MdlVar &m_state;
    LessonTree m_tree;
    std::vector<QTreeWidgetItem *> m_items;  // in the tree's node order
    bool m_handling = false;                 // marks and filters are being set
};

}  // namespace zilumo
