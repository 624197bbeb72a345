/*
 * Runs a dictation in its own window. cmdStart_Click collects items from the study session into a
 * DictationRun; ask then reads each prompt aloud through the study window, and mark or written
 * records the result before asking again. When 孩子在格子里写 is ticked, a DictationGridMarks works
 * alongside the run: cards on the WritingSurface are judged by the program, and each mark becomes
 * a tickable row in lstJudged whose WritingSession sits at the same index in m_written. showState
 * alone derives enabled, visible and label state from m_run and m_marks, so every step that
 * changes them calls it afterwards.
 */
#include "ui/dictation/frmDictation.h"

#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "library/LessonCharacters.h"
#include "render/CardRenderer.h"
#include "render/Colors.h"
#include "speech/SapiXml.h"
#include "study/StudySession.h"
#include "ui/app/Windows.h"
#include "ui/sheets/frmSheet.h"
#include "ui/app/StudyWindow.h"
#include "ui/writing/MissedStrokesView.h"
#include "ui/writing/WritingSurface.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zilumo {

namespace {
// Every command button in the window is made here. The caption doubles as the accessible name, and
// the parent owns the button through Qt's object tree.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);  // the keys stay with the window
    return b;
}
}  // namespace

// Builds and lays out the controls, wires the buttons and shortcuts, and ends with showState. The
// window therefore opens idle: options enabled, answer buttons disabled, and grid, list and
// drawing hidden.
frmDictation::frmDictation(StudyWindow &study, QWidget *parent) : QWidget(parent, Qt::Window), m_study(study)
{
    setObjectName(QStringLiteral("frmDictation"));
    setWindowTitle(QStringLiteral("听写"));
    Windows::announceAsWindow(this);
    // Closing only hides the window, so this object and any run it holds survive a close and the
    // same instance can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    cboSource = new QComboBox(this);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    cboSource->setAccessibleName(QStringLiteral("听写内容"));
    // The item order matters: cmdStart_Click maps index 1 to Source::DifficultOnly and any other
    // index to Source::Selection.
    cboSource->addItems({QStringLiteral("当前选择的生字"), QStringLiteral("当前选择中的难字")});
    chkShuffle = new QCheckBox(QStringLiteral("打乱顺序"), this);
    chkShuffle->setObjectName(QStringLiteral("chkShuffle"));
    chkLeaveDifficult = new QCheckBox(QStringLiteral("三天答对后移出难字"), this);
    chkLeaveDifficult->setObjectName(QStringLiteral("chkLeaveDifficult"));
    chkLeaveDifficult->setChecked(true);
    chkWriteOnGrid = new QCheckBox(QStringLiteral("孩子在格子里写"), this);
    chkWriteOnGrid->setObjectName(QStringLiteral("chkWriteOnGrid"));
    chkWriteOnGrid->setToolTip(QStringLiteral("孩子在格子里一笔一笔写，程序自己评对错；结束前家长还可以改。"));
    cmdStart = button(this, QStringLiteral("cmdStart"), QStringLiteral("开始"), QStringLiteral("开始听写（Enter 键）"));
    // 开始 is reached with Tab after the options and pressed with Enter.
    cmdStart->setFocusPolicy(Qt::StrongFocus);
    cmdStart->setDefault(true);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblCard = new QLabel(this);
    lblCard->setObjectName(QStringLiteral("lblCard"));
    lblCard->setAlignment(Qt::AlignCenter);
    lblCard->setMinimumSize(260, 200);
    QFont big = lblCard->font();
    big.setPointSize(48);
    lblCard->setFont(CardRenderer::pinyinFont(big));  // the pinyin under the character
    lblCard->setFrameShape(QFrame::Box);
    // cmdRepeat_Click hands this edit to SpeakCommand, so the spoken text travels through its
    // contents; ask fills it before speaking.
    txtPrompt = new QLineEdit(this);
    txtPrompt->setObjectName(QStringLiteral("txtPrompt"));
    txtPrompt->setReadOnly(true);
    txtPrompt->hide();
    writingGrid = new WritingSurface(this);
    writingGrid->setObjectName(QStringLiteral("writingGrid"));
    writingGrid->setMode(WritingSurface::Mode::Memory);
    writingGrid->setMinimumSize(260, 260);
    writingGrid->hide();
    lblJudged = new QLabel(this);
    lblJudged->setObjectName(QStringLiteral("lblJudged"));
    lstJudged = new QListWidget(this);
    lstJudged->setObjectName(QStringLiteral("lstJudged"));
    lstJudged->setAccessibleName(QStringLiteral("程序评的分"));
    lstJudged->setToolTip(QStringLiteral("打勾是对，不打勾是错；结束前可以改。"));
    // Like the buttons, the list takes no focus, so typed Y, N and R keep reaching the window's
    // shortcuts; ticks are changed with the mouse.
    lstJudged->setFocusPolicy(Qt::NoFocus);
    lstJudged->setMaximumWidth(240);
    lstJudged->hide();
    picMissed = new MissedStrokesView(this);
    picMissed->setObjectName(QStringLiteral("picMissed"));
    picMissed->setMaximumWidth(240);
    picMissed->hide();

    cmdReveal = button(this, QStringLiteral("cmdReveal"), QStringLiteral("显示"), QStringLiteral("显示生字（空格键）"));
    cmdRight = button(this, QStringLiteral("cmdRight"), QStringLiteral("对"), QStringLiteral("写对了（Y 键）"));
    cmdWrong = button(this, QStringLiteral("cmdWrong"), QStringLiteral("错"), QStringLiteral("写错了（N 键）"));
    cmdRepeat = button(this, QStringLiteral("cmdRepeat"), QStringLiteral("再读"), QStringLiteral("再读一遍（R 键）"));
    cmdEnd = button(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), QStringLiteral("结束听写，保留已评的字（Esc 键）"));

    auto *options = new QHBoxLayout;
    options->addWidget(cboSource);
    options->addWidget(chkShuffle);
    options->addWidget(chkLeaveDifficult);
    options->addWidget(chkWriteOnGrid);
    options->addWidget(cmdStart);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdReveal, cmdRight, cmdWrong, cmdRepeat, cmdEnd})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(lblProgress);
    auto *cardRow = new QHBoxLayout;
    // Both get stretch 1, so the card and the grid share the row's width equally when both are
    // visible.
    cardRow->addWidget(lblCard, 1);
    cardRow->addWidget(writingGrid, 1);
    auto *judgedColumn = new QVBoxLayout;
    judgedColumn->addWidget(lstJudged, 1);
    judgedColumn->addWidget(picMissed);
    cardRow->addLayout(judgedColumn);
    layout->addLayout(cardRow, 1);
    layout->addWidget(lblJudged);
    layout->addLayout(buttons);

    Events::connect(cmdStart, &QPushButton::clicked, this, &frmDictation::cmdStart_Click);
    Events::connect(cmdReveal, &QPushButton::clicked, this, &frmDictation::cmdReveal_Click);
    Events::connect(cmdRight, &QPushButton::clicked, this, &frmDictation::cmdRight_Click);
    Events::connect(cmdWrong, &QPushButton::clicked, this, &frmDictation::cmdWrong_Click);
    Events::connect(cmdRepeat, &QPushButton::clicked, this, &frmDictation::cmdRepeat_Click);
    Events::connect(cmdEnd, &QPushButton::clicked, this, &frmDictation::cmdEnd_Click);
    Events::connect(writingGrid, &WritingSurface::completed, this, &frmDictation::written);
    // Tick changes arrive here. addJudged and judgedChanged block the list's signals while they
    // set state or text themselves, so only a user's tick reaches judgedChanged.
    Events::connectWithArguments(lstJudged, &QListWidget::itemChanged, this, &frmDictation::judgedChanged);
    // Choosing another row in the list draws that character's writing under it.
    Events::connectWithArguments(lstJudged, &QListWidget::currentRowChanged, this, &frmDictation::showJudgedDrawing);
    // Each shortcut clicks its button only while the button is enabled, so showState's enabling
    // decides which keys act. For example, Y before 显示 does nothing because cmdRight is still
    // disabled.
    const auto key = [this](QKeySequence sequence, QPushButton *target) {
        auto *shortcut = new QShortcut(sequence, this);
        Events::connect(shortcut, &QShortcut::activated, target, [target] {
            if (target->isEnabled())
                target->click();
        });
        return shortcut;
    };
    // Before the start Space belongs to the control with the focus (a tick, 开始).
    m_revealKey = key(QKeySequence(Qt::Key_Space), cmdReveal);
    // Both the main Return key and the keypad Enter key start the run.
    key(QKeySequence(Qt::Key_Return), cmdStart);
    key(QKeySequence(Qt::Key_Enter), cmdStart);
    key(QKeySequence(Qt::Key_Y), cmdRight);
    key(QKeySequence(Qt::Key_N), cmdWrong);
    key(QKeySequence(Qt::Key_R), cmdRepeat);
    key(QKeySequence(Qt::Key_Escape), cmdEnd);
    showState();
}

frmDictation::~frmDictation() = default;

// Reads the options, collects the items and creates the run. Start is only enabled while m_run is
// null, because showState disables it and the shortcut checks isEnabled, so no earlier run is
// replaced here.
void frmDictation::cmdStart_Click()
{
    StudySession &session = m_study.session();
    const auto source = cboSource->currentIndex() == 1 ? DictationRun::Source::DifficultOnly
                                                       : DictationRun::Source::Selection;
    QList<DictationItem> items = DictationRun::collect(session, source);
    // With nothing to ask, the message names 字 or 难字 according to the source, and no run is
    // created, so the window stays idle.
    if (items.isEmpty()) {
        msgBox(QStringLiteral("没有可听写的生字：当前选择中没有%1。")
                   .arg(source == DictationRun::Source::Selection ? QStringLiteral("字") : QStringLiteral("难字")),
               QStringLiteral("听写"), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    m_run = std::make_unique<DictationRun>(session, std::move(items),
                                           chkShuffle->isChecked() ? DictationRun::Order::Shuffled
                                                                   : DictationRun::Order::InOrder);
    m_run->askLast(session.currentId());
    m_run->setLeaveDifficult(chkLeaveDifficult->isChecked());
    // Whether m_marks exists is what later switches ask, mark and showState into grid mode. It
    // holds a reference to *m_run, which is why finish resets it before the run.
    m_marks = chkWriteOnGrid->isChecked() ? std::make_unique<DictationGridMarks>(*m_run) : nullptr;
    // Starting from an empty list and an empty m_written keeps row n of lstJudged and m_written[n]
    // describing the same mark.
    lstJudged->clear();
    m_written.clear();
    picMissed->clear();
    lblJudged->clear();
    Q_EMIT started();
    ask();
}

// On a finished run, a grid run stays open so the parent can review the ticks before pressing 结束,
// while a run the parent marked finishes at once. Otherwise the next card is set up and its prompt
// is spoken.
void frmDictation::ask()
{
    if (m_run->finished()) {
        if (m_marks)
            showState();  // the parent looks the marks over, then 结束
        else
            finish();
        return;
    }
    if (m_marks)
        m_marks->setCardOnGrid(writingGrid->setCharacter(m_run->current().character));
    // The prompt is filled in before cmdRepeat_Click, which speaks from txtPrompt.
    txtPrompt->setText(m_run->currentPrompt());
    showState();
    cmdRepeat_Click();
}

void frmDictation::cmdReveal_Click()
{
    if (!m_run || m_run->finished())
        return;
    m_run->reveal();
    showState();
}

void frmDictation::cmdRight_Click() { mark(true); }
void frmDictation::cmdWrong_Click() { mark(false); }

// Requires a revealed card. For a grid card cmdReveal stays disabled, so revealed() stays false
// and this returns; such cards are marked only by written. Speech stops before the next prompt is
// spoken.
void frmDictation::mark(bool right)
{
    if (!m_run || m_run->finished() || !m_run->revealed())
        return;
    m_study.StopSpeakCommand();
    if (m_marks)
        addJudged(m_marks->markedByParent(right));
    else
        m_run->mark(right);
    ask();
}

// The gridCard check also guarantees that m_marks is non-null before it is dereferenced.
void frmDictation::written()
{
    if (!m_run || m_run->finished() || !gridCard())
        return;
    const WritingSession &session = *writingGrid->session();
    m_study.StopSpeakCommand();
    // A copy: the grid starts the next character.
    addJudged(m_marks->written(session.rightInDictation(), session.missedStrokes()), session);
    ask();
}

// The new row is appended to both lstJudged and m_written, keeping their indices aligned. The row
// starts ticked or unticked from m_marks->right(i).
void frmDictation::addJudged(int i, std::optional<WritingSession> written)
{
    const QSignalBlocker block(lstJudged);
    auto *row = new QListWidgetItem(m_marks->text(i), lstJudged);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(m_marks->right(i) ? Qt::Checked : Qt::Unchecked);
    m_written.push_back(std::move(written));
    // currentRowChanged is blocked here, so the drawing for the new row is shown by the explicit
    // call below rather than by the signal.
    lstJudged->setCurrentItem(row);
    lstJudged->scrollToItem(row);
    lblJudged->setText(QStringLiteral("上一个：") + row->text());
    showJudgedDrawing(lstJudged->row(row));
}

// Row is -1 when the list has no current row. A row whose slot is empty, or that is out of range,
// clears the drawing.
void frmDictation::showJudgedDrawing(int row)
{
    if (row >= 0 && std::size_t(row) < m_written.size() && m_written[std::size_t(row)])
        picMissed->showWritten(*m_written[std::size_t(row)]);
    else
        picMissed->clear();  // marked by the parent: nothing was written
}

// The index passed to m_marks is the list row. When change returns false, neither the text nor the
// state is touched.
void frmDictation::judgedChanged(QListWidgetItem *row)
{
    const int i = lstJudged->row(row);
    if (!m_marks || !m_marks->change(i, row->checkState() == Qt::Checked))
        return;
    // setText would raise itemChanged again and re-enter this method, so the list's signals are
    // blocked. showState then updates the right count.
    const QSignalBlocker block(lstJudged);
    row->setText(m_marks->text(i));
    showState();
}

// Speaks txtPrompt, with the current character and pinyin as the pronunciation hint.
void frmDictation::cmdRepeat_Click()
{
    if (!m_run || m_run->finished())
        return;
    const DictationItem &item = m_run->current();
    m_study.SpeakCommand(txtPrompt, PronunciationHint{item.character, item.pinyin});
}

// With no run, 结束 or Esc simply closes the window.
void frmDictation::cmdEnd_Click()
{
    if (!m_run) {
        close();
        return;
    }
    m_run->end();
    finish();
}

// Speech is stopped and the marks are stored before the summary appears. frmDictationResult reads
// *m_run by reference, so m_marks and then m_run are released only after it closes; the window is
// then hidden and finished is emitted.
void frmDictation::finish()
{
    m_study.StopSpeakCommand();
    m_run->storeMarks();
    showState();
    frmDictationResult result(*m_run, this);
    Windows::showModal(&result);
    m_marks.reset();
    m_run.reset();
    lstJudged->clear();
    m_written.clear();
    picMissed->clear();
    lblJudged->clear();
    showState();
    hide();
    Q_EMIT finished();
}

void frmDictation::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the run as 结束 does.
    if (m_run) {
        // The run is ended by cmdEnd_Click through Events::run and the close is accepted; finish
        // later shows the summary and emits finished.
        Events::run([this] { cmdEnd_Click(); });
        event->accept();
        return;
    }
    // The idle path also emits finished, so listeners hear finished whether or not a run was under
    // way.
    QWidget::closeEvent(event);
    Q_EMIT finished();
}

void frmDictation::showState()
{
    // Running excludes a finished grid run that is waiting for review. The options stay disabled
    // as long as any run object exists.
    const bool running = m_run && !m_run->finished();
    for (QWidget *option : {static_cast<QWidget *>(cboSource), static_cast<QWidget *>(chkShuffle),
                            static_cast<QWidget *>(chkLeaveDifficult), static_cast<QWidget *>(chkWriteOnGrid),
                            static_cast<QWidget *>(cmdStart)})
        option->setEnabled(!m_run);
    // On the grid the program marks; a card without stroke data is left to the parent.
    cmdReveal->setEnabled(running && !m_run->revealed() && !gridCard());
    cmdRight->setEnabled(running && m_run->revealed());
    cmdWrong->setEnabled(running && m_run->revealed());
    cmdRepeat->setEnabled(running);
    cmdEnd->setEnabled(true);
    // Space is a shortcut only while a card is being asked; at other times it goes to the focused
    // control.
    m_revealKey->setEnabled(running);
    writingGrid->setVisible(running && gridCard());
    lstJudged->setVisible(m_run && m_marks);
    // The drawing pane appears only once the first row has been added.
    picMissed->setVisible(m_run && m_marks && !m_written.empty());
    if (!m_run) {
        lblProgress->setText(QStringLiteral("选好内容后按“开始”。"));
        lblCard->clear();
        return;
    }
    if (!running) {
        // Reached only by grid runs, since other runs finish at once. For example, 8 right of 10
        // marked shows 都写完了，已对 8 / 10 个.
        lblProgress->setText(QStringLiteral("都写完了，已对 %1 / %2 个：看过评分后按“结束”。").arg(m_run->right()).arg(m_run->marked()));
        lblCard->clear();
        return;
    }
    // index() + 1 is shown. For example, index 2 of 12 with 2 right reads 第 3 / 12 个，已对 2 个.
    lblProgress->setText(QStringLiteral("第 %1 / %2 个，已对 %3 个").arg(m_run->index() + 1).arg(m_run->count()).arg(m_run->right()));
    const DictationItem &item = m_run->current();
    lblCard->setText(m_run->revealed() ? item.character + QStringLiteral("\n") + item.pinyin : QStringLiteral("？"));
    // While hidden, the label's text is ？ and its accessible name is 隐藏, so a screen reader does
    // not give the character away.
    lblCard->setAccessibleName(m_run->revealed() ? item.character : QStringLiteral("隐藏"));
    // Focus moves to the grid, so the child's writing and keys reach it.
    if (gridCard())
        writingGrid->setFocus();
}

// ---- The summary ------------------------------------------------------------

frmDictationResult::frmDictationResult(DictationRun &run, QWidget *parent) : QDialog(parent), m_run(run)
{
    // The summary is built once from the run. After that, only the 难字 button's own text and state
    // change.
    setObjectName(QStringLiteral("frmDictationResult"));
    setWindowTitle(QStringLiteral("听写结果"));
    lblScore = new QLabel(QStringLiteral("得分：%1").arg(run.scoreText()), this);
    lblScore->setObjectName(QStringLiteral("lblScore"));
    // There are three titles: nothing marked, no misses, or misses to list.
    auto *missTitle = new QLabel(run.marked() == 0          ? QStringLiteral("还没有评分")
                                 : run.misses().isEmpty() ? QStringLiteral("全部写对了！")
                                                          : QStringLiteral("写错的字："),
                                 this);
    missTitle->setObjectName(QStringLiteral("lblMissTitle"));
    lstMisses = new QListWidget(this);
    lstMisses->setObjectName(QStringLiteral("lstMisses"));
    lstMisses->setAccessibleName(QStringLiteral("写错的字"));
    // Each miss row shows the character, its pinyin and the prompt built from its phrases.
    for (const DictationItem &miss : run.misses())
        lstMisses->addItem(miss.character + QStringLiteral("  ") + miss.pinyin + QStringLiteral("  ")
                           + DictationRun::prompt(miss.character, miss.phrases));
    QString left;
    for (const DictationItem &item : run.leftDifficult())
        left += item.character;
    // The characters that left 难字 are joined without separators; with none, the label is empty.
    auto *lblLeft = new QLabel(left.isEmpty() ? QString() : QStringLiteral("已移出难字：%1").arg(left), this);
    lblLeft->setObjectName(QStringLiteral("lblLeftDifficult"));
    cmdMarkDifficult = new QPushButton(QStringLiteral("错字加入难字"), this);
    cmdMarkDifficult->setObjectName(QStringLiteral("cmdMarkDifficult"));
    cmdMarkDifficult->setAccessibleName(cmdMarkDifficult->text());
    // Both actions are disabled when there are no misses.
    cmdMarkDifficult->setEnabled(!run.misses().isEmpty());
    cmdSheet = new QPushButton(QStringLiteral("练习字帖"), this);
    cmdSheet->setObjectName(QStringLiteral("cmdSheet"));
    cmdSheet->setAccessibleName(cmdSheet->text());
    cmdSheet->setEnabled(!run.misses().isEmpty());
    cmdSheet->setToolTip(run.misses().isEmpty() ? QStringLiteral("没有写错的字，不需要练习字帖。")
                                                : QStringLiteral("把写错的字打印或保存成描红练习字帖。"));
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdMarkDifficult);
    buttons->addWidget(cmdSheet);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblScore);
    layout->addWidget(missTitle);
    layout->addWidget(lstMisses, 1);
    layout->addWidget(lblLeft);
    layout->addLayout(buttons);

    Events::connect(cmdMarkDifficult, &QPushButton::clicked, this, &frmDictationResult::cmdMarkDifficult_Click);
    Events::connect(cmdSheet, &QPushButton::clicked, this, &frmDictationResult::cmdSheet_Click);
    Events::connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmDictationResult::cmdMarkDifficult_Click()
{
    // The button is then disabled, so the misses are added as 难字 at most once per summary.
    m_run.markMissesDifficult();
    cmdMarkDifficult->setEnabled(false);
    cmdMarkDifficult->setText(QStringLiteral("已加入难字"));
}

// Builds one sheet entry per miss and opens the practice-sheet window modally over the summary.
// With no misses it returns without opening anything.
void frmDictationResult::cmdSheet_Click()
{
    QList<SheetEntry> misses;
    for (const DictationItem &miss : m_run.misses())
        misses << SheetEntry{miss.character, miss.pinyin};
    if (misses.isEmpty())
        return;
    const MdlVar &state = m_run.session().state();
    const LessonChoice &choice = m_run.session().choice();
    frmSheet sheet(state.LibraryDb, state.Codec, choice, this);
    // The settings hold colours in BGR order, so they are converted before use.
    sheet.setInk(Colors::fromBgr(state.settings.CardForeColor), Colors::fromBgr(state.settings.GridColor));
    sheet.setGiven(misses, QStringLiteral("听写写错的字"),
                   choice.title() + QStringLiteral(" 听写错字"));
    Windows::showModal(&sheet);
}

}  // namespace zilumo
