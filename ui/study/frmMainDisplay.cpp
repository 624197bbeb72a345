// The study window's automatic cycling with its progress bar, the display
// options, the colours of the character box and the two layouts.

#include "ui/study/frmMain.h"

#include "ui/app/CheckBox.h"
#include "render/Colors.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "ui/app/PictureBox.h"
#include "app/RuntimeError.h"
#include "render/Twips.h"
#include "ui/app/Windows.h"
#include "library/MdlDba.h"
#include "study/CycleTimer.h"

#include <QAction>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

namespace zilumo {

namespace {

const QString SmallCaption = QStringLiteral("小屏幕");
const QString LargeCaption = QStringLiteral("大屏幕");
const QString ScreenTooNarrowMessage = QStringLiteral("屏幕太窄，放不下整个窗口，已改用小屏幕布局（可用“大屏幕”按钮换回）");
constexpr int ScreenMessageMs = 15000;
// How much narrower the small layout is (twips): at 2× on a 1280-pixel-wide
// screen its window fits the 640 pixels across with a frame around it. The
// buttons at the right edge move in less, clear of the buttons beside 退  出.
constexpr int SmallNarrowerTwips = 390;
constexpr int SmallButtonsInTwips = 345;

void setTop(QWidget *widget, int top) { widget->move(widget->x(), Twips::toPixels(top)); }
void setLeft(QWidget *widget, int left) { widget->move(Twips::toPixels(left), widget->y()); }
void setLeftTop(QWidget *widget, int left, int top) { widget->move(Twips::toPixels(left), Twips::toPixels(top)); }

// The layout flag: -1 small, 0 large.
template <class Flag>
void setSmallFlag(Flag &flag, bool small)
{
    flag = small ? Flag(-1) : Flag(0);
}

}  // namespace

void frmMain::connectDisplayHandlers()
{
    // The timer ticks in real time; every tick counts its own interval.
    TimProg->setTimerType(Qt::PreciseTimer);
    TimProg->setInterval(CycleTimer::TickMs);
    // The slider is used while cycling runs; cycling starts switched off.
    SldSpeed->setEnabled(false);

    auto on = [this](auto *sender, auto signal, void (frmMain::*handler)()) { Events::connect(sender, signal, this, handler); };
    on(ChkCycleAuto, &CheckBox::click, &frmMain::ChkCycleAuto_Click);
    on(chkRandom, &CheckBox::click, &frmMain::chkRandom_Click);
    on(ChkDispProgress, &CheckBox::click, &frmMain::ChkDispProgress_Click);
    // A user's move of the slider (mouse, keys, wheel); a value set from code is no scroll.
    on(SldSpeed, &QSlider::actionTriggered, &frmMain::SldSpeed_Scroll);
    on(TimProg, &QTimer::timeout, &frmMain::TimProg_Timer);
    on(mnAutoCycle, &QAction::triggered, &frmMain::mnAutoCycle_Click);
    on(mnRandom, &QAction::triggered, &frmMain::mnRandom_Click);
    on(mnDispProgress, &QAction::triggered, &frmMain::mnDispProgress_Click);
    on(ChkPron, &CheckBox::click, &frmMain::ChkPron_Click);
    on(chkPhrase, &CheckBox::click, &frmMain::chkPhrase_Click);
    on(chkSentence, &CheckBox::click, &frmMain::chkSentence_Click);
    on(chkSameW, &CheckBox::click, &frmMain::chkSameW_Click);
    on(PicBackColor, &PictureBox::click, &frmMain::PicBackColor_Click);
    on(PicForeColor, &PictureBox::click, &frmMain::PicForeColor_Click);
    on(PicFrame, &PictureBox::click, &frmMain::PicFrame_Click);
    on(cmdSmall, &QPushButton::clicked, &frmMain::cmdSmall_Click);
}

// ---- Automatic cycling ----------------------------------------------------

void frmMain::fillProgressBar()
{
    const int full = SldSpeed->value() * 1000;
    ProgBarSpeed->setMaximum(full);
    ProgBarSpeed->setValue(full);
}

void frmMain::ChkCycleAuto_Click()
{
    fillProgressBar();
    const bool on = ChkCycleAuto->value() == 1;
    if (on)
        TimProg->start();
    else
        TimProg->stop();
    for (QPushButton *button : {cmdTop, cmdPrev, cmdNext, cmdButtom})
        button->setEnabled(!on);
    chkRandom->setEnabled(on);
    SldSpeed->setEnabled(on);
    ChkDispProgress->setEnabled(on);
    mnRandom->setEnabled(on);
    mnAutoCycle->setChecked(on);
    mnDispProgress->setEnabled(on);
    ProgBarSpeed->setVisible(on && ChkDispProgress->value() == 1);
    // CycleElapsed stays: switching off and on again continues the period.
}

void frmMain::TimProg_Timer()
{
    // Ticks that come while a tick waits for a message box (a failed move)
    // are dropped, so that one failure shows one box.
    if (m_inTick)
        return;
    m_inTick = true;
    struct Leave {
        bool &flag;
        ~Leave() { flag = false; }
    } leave{m_inTick};

    // Counting: the bar shows the milliseconds left of the period.
    if (ProgBarSpeed->value() > 0) {
        ProgBarSpeed->setValue(CycleTimer::barValue(SldSpeed->value(), m_state.CycleElapsed, ProgBarSpeed->maximum()));
        m_state.CycleElapsed += TimProg->interval();
        return;
    }
    // The period is over: the card moves unless the voice is still reading
    // or the 笔顺 animation is still writing.
    // A random draw is made on every such tick, moved to or not.
    try {
        if (chkRandom->value() != 0) {
            const std::int32_t position = m_session.pickRandomPosition();
            if (m_state.IsSpeaking || featureBusy())
                return;
            MoveCard(MoveToPosition, position - 1);
        } else {
            if (m_state.IsSpeaking || featureBusy())
                return;
            MoveCard(MoveNextRecord, 0);
        }
    } catch (const RuntimeError &) {
        // A failed move still starts the next period.
    }
    fillProgressBar();
    m_state.CycleElapsed = 0;
}

void frmMain::SldSpeed_Scroll() { m_state.settings.CycleIntervalSec = SldSpeed->sliderPosition(); }

void frmMain::chkRandom_Click() { mnRandom->setChecked(chkRandom->value() == 1); }

void frmMain::ChkDispProgress_Click()
{
    const bool shown = ChkDispProgress->value() == 1;
    ProgBarSpeed->setVisible(shown);
    mnDispProgress->setChecked(shown);
}

// A checkable menu item has inverted its own mark when it is triggered; the
// check box it mirrors follows the mark and does the work.
void frmMain::mnAutoCycle_Click()
{
    const bool marked = mnAutoCycle->isChecked();
    ChkCycleAuto->setValue(marked ? 1 : 0);
    mnRandom->setEnabled(marked);
}

void frmMain::mnRandom_Click() { chkRandom->setValue(mnRandom->isChecked() ? 1 : 0); }

void frmMain::mnDispProgress_Click() { ChkDispProgress->setValue(mnDispProgress->isChecked() ? 1 : 0); }

// ---- Display options ------------------------------------------------------

void frmMain::ChkPron_Click() { txtPron->setVisible(ChkPron->value() == 1); }

void frmMain::chkSameW_Click()
{
    txtSame->setVisible(chkSameW->value() == 1);
    m_state.settings.ShowSimilar = std::int16_t(chkSameW->value());
}

void frmMain::chkPhrase_Click()
{
    txtPhrase->setVisible(chkPhrase->value() == 1);
    m_state.settings.ShowPhrases = std::int16_t(chkPhrase->value());
    ComposeMainText();
}

void frmMain::chkSentence_Click()
{
    txtSentence->setVisible(chkSentence->value() == 1);
    m_state.settings.ShowSentence = std::int16_t(chkSentence->value());
    ComposeMainText();
}

// ---- Colours --------------------------------------------------------------

QColor frmMain::showColorDialog(const PictureBox &swatch)
{
    // Until a colour has been chosen in this run the dialog opens on the
    // colour of the swatch clicked first; from then on it keeps the last one.
    if (!ComDlgSetting) {
        ComDlgSetting = new QColorDialog(this);
        ComDlgSetting->setObjectName(QStringLiteral("ComDlgSetting"));
        ComDlgSetting->setCurrentColor(Colors::fromBgr(swatch.backColor()));
    }
    const QColor opening = ComDlgSetting->currentColor();
    if (Windows::showModal(ComDlgSetting) == QDialog::Accepted)
        return ComDlgSetting->currentColor();
    // Cancelled: the dialog keeps the colour it opened with.
    ComDlgSetting->setCurrentColor(opening);
    return opening;
}

void frmMain::PicBackColor_Click()
{
    const std::uint32_t colour = Colors::toBgr(showColorDialog(*PicBackColor));
    PicBackColor->setBackColor(colour);
    m_state.settings.CardBackColor = colour;
    // A new back colour erases the box until the next card is drawn.
    PicMain->setBackColor(colour);
    PicC->setBackColor(colour);
}

void frmMain::PicForeColor_Click()
{
    const std::uint32_t colour = Colors::toBgr(showColorDialog(*PicForeColor));
    PicForeColor->setBackColor(colour);
    m_state.settings.CardForeColor = colour;
    PicMain->setForeColor(colour);
    PicC->setForeColor(colour);
}

void frmMain::PicFrame_Click()
{
    const std::uint32_t colour = Colors::toBgr(showColorDialog(*PicFrame));
    m_state.settings.GridColor = colour;
    PicFrame->setBackColor(colour);
}

// ---- Layouts --------------------------------------------------------------

void frmMain::chooseLayoutForScreen()
{
    if (m_state.settings.SmallScreen || !screen())
        return;
    // The large layout's width with the frame the window system draws
    // around it, against the screen's free width.
    if (frameGeometry().width() <= screen()->availableGeometry().width())
        return;
    setSmallFlag(m_state.settings.SmallScreen, true);
    StatusBarMain->showMessage(ScreenTooNarrowMessage, ScreenMessageMs);
}

void frmMain::ArrangeScreen(QPushButton *button, std::int16_t small)
{
    // The small layout moves the three frames of settings above the client
    // area and everything below them up by b, and is narrower by c: the
    // right column's boxes and the buttons at the right edge move in.
    const int b = small != 0 ? 2600 : 0;
    const int a = small != 0 ? 1500 : 0;
    const int c = small != 0 ? SmallNarrowerTwips : 0;
    const int d = small != 0 ? SmallButtonsInTwips : 0;
    for (QWidget *box : {static_cast<QWidget *>(txtPhrase), static_cast<QWidget *>(txtSentence),
                         static_cast<QWidget *>(MainTxtBox)})
        box->resize(Twips::toPixels(4335 - c), box->height());
    fraSameW->resize(Twips::toPixels(4815 - c), fraSameW->height());
    txtSame->resize(Twips::toPixels(4575 - c), txtSame->height());
    setLeft(cmdOK, 8880 - d);
    setLeft(cmdSaveSetting, 8880 - d);
    m_windowWidthTwips = 10020 - c;
    if (small != 0) {
        button->setText(LargeCaption);
        setTop(cmdSaveSetting, 100);
        setLeftTop(cmdSmall, 7730 - d, 100);
    } else {
        button->setText(SmallCaption);
        FraWordMove->setGeometry(Twips::rect(120, 1080, 4815, 1575));
        setLeftTop(cmdTop, 1440, 1080);
        setLeftTop(cmdPrev, 2180, 1080);
        setLeftTop(cmdNext, 2920, 1080);
        setLeftTop(cmdButtom, 3660, 1080);
        setLeft(SldSpeed, 1440);
        setLeft(LblSpeed, 240);
        setLeftTop(ChkCycleAuto, 360, 720);
        setLeftTop(chkRandom, 1440, 720);
        setLeftTop(ChkDispProgress, 3000, 720);
        setTop(cmdSaveSetting, 720);
        setLeftTop(cmdSmall, 8880, 240);
    }
    setTop(FraWordMove, 1080 - b - a);
    setTop(FraBasic, 120 - b);
    setTop(fraWord, 2640 - b);
    setTop(FraSoundSet, 1080 - b - a);
    setTop(chkPhrase, 3240 - b);
    setTop(lblPhrase, 3600 - b);
    setTop(txtPhrase, 3240 - b);
    setTop(chkSentence, 4920 - b);
    setTop(lblSentence, 5280 - b);
    setTop(txtSentence, 4920 - b);
    setTop(fraSameW, 6240 - b);
    for (QPushButton *bottom : {cmdDiffWord, cmdOK})
        setTop(bottom, 7680 - b);
    for (const auto &[button, top] : m_featureButtons)
        setTop(button, top - b);
    setWindowHeightTwips(9045 - b);
    // The status bar and the progress bar over it follow the new height now,
    // before the window system reports the resize.
    QResizeEvent resized(size(), size());
    resizeEvent(&resized);
    setTop(MainTxtBox, 3120 - b);
    fitMainText();
    fitSimilarText();
    keepFocusInView(small != 0);
}

void frmMain::cmdSmall_Click()
{
    const bool small = cmdSmall->text() == SmallCaption;
    setSmallFlag(m_state.settings.SmallScreen, small);
    ArrangeScreen(cmdSmall, std::int16_t(small ? -1 : 0));
}

void frmMain::Form_DblClick()
{
    // The complement of the flag (0 <-> -1); any other non-zero value counts as
    // small and so becomes large.
    const bool small = m_state.settings.SmallScreen == 0;
    setSmallFlag(m_state.settings.SmallScreen, small);
    ArrangeScreen(cmdSmall, std::int16_t(small ? -1 : 0));
}

void frmMain::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onFreeSurface(event->position().toPoint())) {
        Events::run([&] { Form_DblClick(); });
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace zilumo
