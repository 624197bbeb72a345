#include "ui/tree/frmTreeContent.h"

#include "render/Colors.h"
#include "app/Conversions.h"
#include "app/ErrorLog.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/LibraryChoice.h"
#include "render/Twips.h"
#include "study/StudySession.h"
#include "ui/app/StudyWindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>

namespace zilumo {

namespace {

// The sizable frame (borders and title bar) that the layout's outer window
// sizes include.
constexpr int ChromeWidthTwips = 115;
constexpr int ChromeHeightTwips = 510;

const QString Module = QStringLiteral("frmTreeContent");
const QString FirstTerm = QStringLiteral("上学期");
const QString SecondTerm = QStringLiteral("下学期");
const QString AllEntries = QStringLiteral("全部");

// Runs one step of the node handling; a step that fails is skipped.
template <class F>
void step(F &&action)
{
    try {
        action();
    } catch (const RuntimeError &) {
        // Each step sets one filter or box of the study window, whose handlers
        // report their own failures; the steps after it still apply.
    }
}

}  // namespace

const QString TreeBuildingText = QStringLiteral("正在搜索字库，请稍候...");

frmTreeContent::frmTreeContent(StudyWindow &main)
    : QWidget(main.widget(), Qt::Window), m_main(main), m_state(main.session().state())
{
    setObjectName(QStringLiteral("frmTreeContent"));
    setWindowTitle(QStringLiteral("章节树型结构"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(main.widget()->font());

    TVWContent = new QTreeWidget(this);
    TVWContent->setObjectName(QStringLiteral("TVWContent"));
    TVWContent->setAccessibleName(QStringLiteral("课文"));
    TVWContent->setHeaderHidden(true);
    TVWContent->setColumnCount(1);
    TVWContent->setToolTip(QStringLiteral("选择章节"));
    TVWContent->setGeometry(Twips::rect(120, 120, 2655, 6255));
    // Node texts are shown whole: the column is as wide as its longest text,
    // and the tree scrolls sideways when that is wider than the window.
    TVWContent->setTextElideMode(Qt::ElideNone);
    TVWContent->header()->setStretchLastSection(false);
    TVWContent->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TVWContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    cmdClose = new QPushButton(QStringLiteral("关  闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("关闭本窗口"));
    cmdClose->setGeometry(Twips::rect(1680, 6480, 975, 375));

    move(Twips::toPixels(645), Twips::toPixels(450));
    resize(Twips::toPixels(2880), Twips::toPixels(6975));

    Events::connect(cmdClose, &QPushButton::clicked, this, &frmTreeContent::cmdClose_Click);
    // Esc closes the window as "关  闭" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Events::connect(escape, &QShortcut::activated, cmdClose, &QPushButton::click);
    // Only a user's toggle raises NodeCheck: the marks this window sets itself
    // change items while m_handling is set.
    Events::connectWithArguments(TVWContent, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (!m_handling)
            TVWContent_NodeCheck(item);
    });
}

frmTreeContent::~frmTreeContent() = default;

// ---- Load -----------------------------------------------------------------

void frmTreeContent::Form_Load()
{
    bool complete = false;
    try {
        if (!m_state.LibraryDb)
            throw RuntimeError(ErrorNumber::ObjectRequired, Module, QStringLiteral("Object required"));
        // The root is named after the open library, as the chooser names it.
        m_tree.build(*m_state.LibraryDb, LibraryChoice::openName(m_state.LibraryDb.get()));
        complete = true;
    } catch (const std::exception &error) {
        LogError(Module, QStringLiteral("Form_Load"), error);
    }
    addItems();
    fitWidthToNodes();
    if (complete && !m_items.empty()) {
        m_items.front()->setExpanded(true);
        TVWContent->scrollToItem(m_items.front());
    }
    m_main.setTreeStatus({});
}

void frmTreeContent::addItems()
{
    const QScopedValueRollback handling(m_handling, true);
    m_items.reserve(m_tree.nodes().size());
    for (const LessonNode &lessonNode : m_tree.nodes()) {
        auto *item = lessonNode.parent < 0 ? new QTreeWidgetItem(TVWContent)
                                           : new QTreeWidgetItem(m_items[std::size_t(lessonNode.parent)]);
        item->setText(0, lessonNode.text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, int(m_items.size()));
        m_items.push_back(item);
    }
}

void frmTreeContent::fitWidthToNodes()
{
    // The widest node with its indentation and check box, expanded or not.
    const QFontMetrics metrics(TVWContent->font());
    const int checkBox = TVWContent->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, TVWContent)
                         + TVWContent->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, TVWContent);
    constexpr int ItemPadding = 12;  // the item's own margins and the focus frame
    int widest = 0;
    for (QTreeWidgetItem *item : m_items) {
        int depth = 1;  // the root's branch column too
        for (const QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            ++depth;
        widest = qMax(widest, depth * TVWContent->indentation() + checkBox + metrics.horizontalAdvance(item->text(0))
                                  + ItemPadding);
    }
    const int tree = widest + 2 * TVWContent->frameWidth()
                     + TVWContent->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TVWContent);
    // The window around the tree: Form_Resize keeps the tree this much narrower.
    const int margins = Twips::toPixels(340 - ChromeWidthTwips);
    int wanted = qMax(Twips::toPixels(2880), tree + margins);
    const QWidget *study = m_main.widget();
    if (const QScreen *screen = study->screen()) {
        // The window with its frame (as the window system frames the study
        // window) on the screen's free area.
        const QRect available = screen->availableGeometry();
        const int frame = study->frameGeometry().width() - study->width();
        wanted = qMin(wanted, available.width() - frame);
        if (x() + wanted + frame > available.right() + 1)
            move(qMax(available.left(), available.right() + 1 - wanted - frame), y());
    }
    resize(wanted, height());
}

const LessonNode &frmTreeContent::nodeOf(const QTreeWidgetItem *item) const
{
    return m_tree.node(item->data(0, Qt::UserRole).toInt());
}

QString frmTreeContent::nodeKey(const QTreeWidgetItem *item) const { return nodeOf(item).key; }

QTreeWidgetItem *frmTreeContent::node(const QString &key) const
{
    const int position = m_tree.find(key);
    return position < 0 ? nullptr : m_items[std::size_t(position)];
}

// ---- Showing, hiding and discarding ----------------------------------------

void frmTreeContent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_main.setTreeStatus({});
}

void frmTreeContent::cmdClose_Click()
{
    m_state.TreeOpen = 0;
    hide();
}

void frmTreeContent::closeEvent(QCloseEvent *event)
{
    m_state.TreeOpen = 0;
    event->accept();
    Q_EMIT unloaded();
}

void frmTreeContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmTreeContent::Form_Resize()
{
    const int windowWidth = Twips::fromPixels(width()) + ChromeWidthTwips;
    const int windowHeight = Twips::fromPixels(height()) + ChromeHeightTwips;
    // Each assignment stands alone: a size below zero is not taken, the control
    // keeps its last one, and the other assignments are still made.
    const int treeWidth = windowWidth - 340;
    if (treeWidth >= 0)
        TVWContent->resize(Twips::toPixels(treeWidth), TVWContent->height());
    const int treeHeight = windowHeight - 1230;
    if (treeHeight >= 0)
        TVWContent->resize(TVWContent->width(), Twips::toPixels(treeHeight));
    cmdClose->move(Twips::toPixels(windowWidth - 340 - Twips::fromPixels(cmdClose->width())), cmdClose->y());
    cmdClose->move(cmdClose->x(), Twips::toPixels(windowHeight - 630 - Twips::fromPixels(cmdClose->height())));
}

// ---- Checking a node --------------------------------------------------------

void frmTreeContent::TVWContent_NodeCheck(QTreeWidgetItem *Node)
{
    const QScopedValueRollback handling(m_handling, true);
    const LessonNode &checked = nodeOf(Node);

    // 1. Every other node: unchecked and white.
    const QColor white = Colors::fromBgr(0xFFFFFF);
    for (QTreeWidgetItem *item : m_items) {
        if (!Conversions::sameText(nodeKey(item), checked.key)) {
            item->setCheckState(0, Qt::Unchecked);
            item->setBackground(0, white);
        }
    }
    // 2. The path above the node: checked and button-face. The node itself
    // keeps the state the user's click gave it.
    const QColor marked = Colors::system(Colors::SysButtonFace);
    for (QTreeWidgetItem *current = Node; current->parent() && !Conversions::sameText(nodeKey(current), LessonKeys::Root);
         current = current->parent()) {
        current->parent()->setCheckState(0, Qt::Checked);
        current->parent()->setBackground(0, marked);
    }

    // 3.-7. The study window's filters, with speech stopped first and the
    // resulting card read once at the end.
    step([&] {
        if (m_state.IsSpeaking)
            m_main.StopSpeakCommand();
    });
    const std::int16_t soundOn = m_state.SoundOn;
    m_state.SoundOn = 0;
    applyFilters(checked.parts);
    if (soundOn == 1) {
        m_state.SoundOn = 1;
        step([&] { m_main.speakCard(); });
    }
}

void frmTreeContent::applyFilters(const QStringList &parts)
{
    const QString letter = parts.value(0).toUpper();
    if (letter == LessonKeys::Root)
        return;
    using Filter = StudyWindow::Filter;
    const auto setWhenDiffers = [this](Filter filter, const QString &text) {
        step([&] {
            if (!Conversions::sameText(m_main.filterText(filter), text))
                m_main.chooseFilter(filter, text);
        });
    };
    const auto setTerm = [this](const QString &termPart) {
        step([&] {
            const std::int16_t term = Conversions::toInt16(termPart);
            const QString shown = m_main.filterText(StudyWindow::Filter::Term);
            if (term == 1 && !Conversions::sameText(shown, FirstTerm))
                m_main.chooseFilter(StudyWindow::Filter::Term, FirstTerm);
            else if (term == 2 && !Conversions::sameText(shown, SecondTerm))
                m_main.chooseFilter(StudyWindow::Filter::Term, SecondTerm);
        });
    };

    if (letter == QStringLiteral("L")) {
        setWhenDiffers(Filter::Grade, parts.value(1));
        return;
    }
    if (letter == QStringLiteral("T")) {
        step([&] { m_main.chooseFilter(Filter::Grade, parts.value(2)); });
        setTerm(parts.value(1));
        setWhenDiffers(Filter::Unit, AllEntries);
        return;
    }
    // U, C and B: grade, term and unit, then the lesson and the tables.
    setWhenDiffers(Filter::Grade, parts.value(1));
    setTerm(parts.value(2));
    setWhenDiffers(Filter::Unit, parts.value(3));
    if (letter == QStringLiteral("U"))
        return;
    setWhenDiffers(Filter::Lesson, parts.value(4));
    if (letter != QStringLiteral("B"))
        return;
    if (parts.value(5) == QStringLiteral("1")) {
        step([&] {
            if (!m_main.tableTicked(1))
                m_main.tickTable(1, true);
        });
        step([&] { m_main.tickTable(2, false); });
    } else if (parts.value(5) == QStringLiteral("2")) {
        step([&] { m_main.tickTable(1, false); });
        step([&] {
            if (!m_main.tableTicked(2))
                m_main.tickTable(2, true);
        });
    }
}

}  // namespace zilumo
