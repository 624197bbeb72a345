#include "ui/study/frmMain.h"

#include "ui/app/CheckBox.h"
#include "render/Colors.h"
#include "app/DataPaths.h"
#include "app/Conversions.h"
#include "ui/app/DropList.h"
#include "app/ErrorLog.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "ui/app/PictureBox.h"
#include "ui/app/PopupMenus.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "app/Settings.h"
#include "app/StartTrace.h"
#include "render/Twips.h"
#include "ui/app/Windows.h"
#include "ui/frames/frmAbout.h"
#include "library/Database.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/MdlDba.h"
#include "library/Schema.h"
#include "ui/speech/SpeechController.h"
#include "render/CardRenderer.h"
#include "render/TextFit.h"
#include "reading/TextReader.h"
#include "study/CardText.h"
#include "study/CycleTimer.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QSlider>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

namespace zilumo {

namespace {
// The title bar and the borders, which the layouts' window heights include.
constexpr int ChromeWidthTwips = 90;
constexpr int ChromeHeightTwips = 390;
constexpr int StatusBarHeightTwips = 315;
}  // namespace

frmMain::frmMain(MdlVar &state, QWidget *parent) : QWidget(parent), m_state(state), m_session(state), m_choice(state.choice)
{
    createControls();
    m_speech = std::make_unique<SpeechController>(
        m_state, SpeechControls{FraSoundSet, FormatCB, AudioOutputCB, VoiceCB, RateSldr, VolumeSldr, MainTxtBox, ChkSound});
    connectHandlers();
    createAccess();
}

frmMain::~frmMain() = default;

void frmMain::connectHandlers()
{
    auto on = [this](auto *sender, auto signal, void (frmMain::*handler)()) { Events::connect(sender, signal, this, handler); };
    on(cmbLevel, &DropList::click, &frmMain::cmbLevel_Click);
    on(CmbTerm, &DropList::click, &frmMain::CmbTerm_Click);
    on(cmbUnit, &DropList::click, &frmMain::cmbUnit_Click);
    on(cmbChapter, &DropList::click, &frmMain::cmbChapter_Click);
    on(cmbChapter, &DropList::validate, &frmMain::cmbChapter_Validate);
    on(chkTable1, &CheckBox::click, &frmMain::chkTable1_Click);
    on(ChkTable2, &CheckBox::click, &frmMain::ChkTable2_Click);
    on(cmdDiffWord, &QPushButton::clicked, &frmMain::cmdDiffWord_Click);
    on(chkDiffWord, &CheckBox::click, &frmMain::chkDiffWord_Click);
    on(cmdSaveSetting, &QPushButton::clicked, &frmMain::cmdSaveSetting_Click);
    on(cmdOK, &QPushButton::clicked, &frmMain::cmdOK_Click);
    on(mnAbout, &QAction::triggered, &frmMain::mnAbout_Click);

    auto move = [this](auto *sender, auto signal, int mode, bool guarded) {
        Events::connect(sender, signal, this, [this, mode, guarded] {
            if (!guarded || !m_state.IsSpeaking)
                MoveCard(mode, 0);
        });
    };
    move(cmdTop, &QPushButton::clicked, MoveFirstRecord, false);
    move(cmdPrev, &QPushButton::clicked, MovePreviousRecord, false);
    move(cmdNext, &QPushButton::clicked, MoveNextRecord, false);
    move(cmdButtom, &QPushButton::clicked, MoveLastRecord, false);
    move(mnTop, &QAction::triggered, MoveFirstRecord, true);
    move(mnPrev, &QAction::triggered, MovePreviousRecord, true);
    move(mnNext, &QAction::triggered, MoveNextRecord, true);
    move(mnBottum, &QAction::triggered, MoveLastRecord, true);

    // A checkable menu item has inverted its mark when triggered; the check
    // box it mirrors follows the mark and does the work.
    Events::connect(mnDispDiffWord, &QAction::triggered, this,
                    [this] { chkDiffWord->setValue(mnDispDiffWord->isChecked() ? 1 : 0); });

    // Enter presses the window's default button (see enterPressed).
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        Events::connect(shortcut, &QShortcut::activated, this, &frmMain::enterPressed);
    }

    connectDisplayHandlers();
}

// ---- Load and end ---------------------------------------------------------

void frmMain::Form_Load(VoiceStart voice)
{
    Events::Scope scope;
    try {
        // 1. Open the library with the password of its key file.
        const QString library = DataPaths::libraryFile();
        m_session.openLibrary(library, DataPaths::keyFileFor(library));
        StartTrace::mark("library open");
        {
            // Steps 2 and 3 open no selection: step 7 does, once.
            m_selectionDeferred = true;
            const auto reopen = qScopeGuard([this] { m_selectionDeferred = false; });
            // 2. The grade list: every grade of the library in record order.
            m_state.ListHasData = fillList(*cmbLevel, m_session.grades()) ? 1 : 0;
            // 3. The saved filters, each selection refilling the lists below it.
            InitSystem();
        }
        StartTrace::mark("saved filters chosen");
        // 4.-6. Layout, speed and colours.
        chooseLayoutForScreen();
        ArrangeScreen(cmdSmall, std::int16_t(m_state.settings.SmallScreen ? -1 : 0));
        SldSpeed->setValue(CycleTimer::sliderSeconds(m_state.settings.CycleIntervalSec));
        ProgBarSpeed->setMaximum(SldSpeed->value() * 1000);
        PicBackColor->setBackColor(m_state.settings.CardBackColor);
        PicForeColor->setBackColor(m_state.settings.CardForeColor);
        PicMain->setBackColor(m_state.settings.CardBackColor);
        PicMain->setForeColor(m_state.settings.CardForeColor);
        PicC->setBackColor(m_state.settings.CardBackColor);
        PicC->setForeColor(m_state.settings.CardForeColor);
        PicFrame->setBackColor(m_state.settings.GridColor);
        // 7. The first card.
        OpenSelection();
        libraryChanged();
        StartTrace::mark("first card chosen");
        // 8. The menu's check marks.
        for (QAction *item : {mnAutoCycle, mnRandom, mnDispProgress, mnDispDiffWord})
            item->setChecked(false);
        restoreRememberedChoices();
        // 9. The voice.
        if (voice == VoiceStart::WithLoad) {
            startVoice();
        } else {
            // The voice layer itself is loaded then (voiceLayer()).
            Windows::afterFirstPaint(PicMain, [this] { startVoice(); });
        }
    } catch (const std::exception &error) {
        LogError(QStringLiteral("frmMain"), QStringLiteral("Form_Load"), error);
    }
}

void frmMain::startVoice()
{
    // "发音" is offered only when the voice can be used, ticked when the
    // saved settings read aloud. Part of the load: a failure, here or in a
    // handler it raises, is logged as the load's.
    Events::Scope scope;
    try {
        m_state.VoiceReady = m_speech->InitialVoice();
        if (m_state.VoiceReady == 1) {
            ChkSound->setVisible(true);
            if (m_state.settings.ReadAloud)
                ChkSound->setValue(1);
        }
    } catch (const std::exception &error) {
        LogError(QStringLiteral("frmMain"), QStringLiteral("Form_Load"), error);
    }
    StartTrace::mark("voice ready");
}

void frmMain::cmdSaveSetting_Click()
{
    // The values as they stand in the state; a failed save says why.
    try {
        m_state.settings.ReadAloud = ChkSound->value() == 1;
        m_state.settings.ShowProgress = ChkDispProgress->value() == 1;
        SaveSettings(m_state);
        confirmSettingsSaved();
    } catch (const RuntimeError &error) {
        msgBox(error.description(), QStringLiteral("保存设置"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program exactly as "退  出" does.
    event->accept();
    if (!m_ending)
        cmdOK_Click();
}

void frmMain::cmdOK_Click()
{
    m_ending = true;
    keepChoices();
    m_speech->releaseVoice();
    try {
        if (m_state.CardRecordset)
            m_state.CardRecordset->close();
    } catch (...) {
        // The program ends either way; nothing is pending in a card set.
    }
    try {
        if (m_state.LibraryDb)
            m_state.LibraryDb->close();
    } catch (...) {
        // The program ends either way; every write was committed when made.
    }
    Windows::endProgram();
}

void frmMain::mnAbout_Click()
{
    frmAbout::showAbout(this, m_state.LibraryDb ? LibraryChoice::storedName(*m_state.LibraryDb) : QString());
}

// ---- The card -------------------------------------------------------------

bool frmMain::fillList(DropList &list, const ListValues &values)
{
    list.setEntries(values.entries);
    return values.found;
}

void frmMain::OpenSelection()
{
    if (m_selectionDeferred)
        return;
    m_session.clearReview();  // a choice of the user ends 今日复习
    // With neither box ticked the saved mode applies (start-up has not ticked them yet).
    if (chkTable1->value() == 1 || ChkTable2->value() == 1)
        readTableMode();
    if (m_session.open(m_choice) > 0) {
        ShowCard(m_session.card());
    } else {
        drawCard();
        PicMain->setShownText({});
        for (QPlainTextEdit *box : {txtPhrase, txtSentence, txtSame, MainTxtBox})
            box->clear();
        txtPron->clear();
    }
    ShowCounter();
    for (const auto &listener : m_selectionChanged)
        listener();
}

void frmMain::drawCard()
{
    // The grid, and the item when a card is shown (an empty selection keeps
    // the grid of the last card's type).
    const CharacterCard &card = m_card;
    const bool shown = m_session.hasCard();
    PicMain->cls();
    PicMain->draw([&](QPainter &painter) {
        CardRenderer::drawGrid(painter, card.CurType, m_state.settings.GridColor);
        if (shown)
            CardRenderer::drawItem(painter, card.CurCharacter, card.CurType, PicMain->foreColor());
    });
    PicMain->setShownText(shown ? card.CurCharacter + u' ' + card.CurPinyin : QString());
    for (const auto &listener : m_cardShown)
        listener();
}

void frmMain::ShowCard(const CharacterCard &card)
{
    m_card = card;
    drawCard();
    txtPhrase->setPlainText(card.CurPhrases);
    txtPron->setText(card.CurPinyin);
    txtSentence->setPlainText(card.CurSentence);
    txtSame->setPlainText(card.CurSimilar);
    applyDifficultLook();
    ComposeMainText();
}

void frmMain::ComposeMainText()
{
    // Shown with its words joined, so that no line breaks inside a word; the
    // voice reads it without the joiners (SpeechController).
    const QString text = CardText::readingText(m_card, chkPhrase->value() == 1, chkSentence->value() == 1);
    MainTxtBox->setPlainText(TextFit::joinWords(text, TextReader::words(text)));
    fitMainText();
}

void frmMain::fitMainText()
{
    constexpr double ReadingMaxPoints = 23.25;
    constexpr double ReadingMinPoints = 12;
    const QString text = MainTxtBox->toPlainText();
    // The lines' room as the box lays them out: inside its frame and the
    // document's margins, less a few pixels (the box keeps room for its
    // cursor) and, in width, its scroll bar, which the box may show before
    // the text is fitted: a line that just fits here is not wrapped there.
    constexpr int Slack = 4;
    const int margin = int(std::ceil(MainTxtBox->document()->documentMargin()));
    const int scrollBar = MainTxtBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MainTxtBox);
    const QSize lines =
        MainTxtBox->contentsRect().size() - QSize(2 * margin + Slack + scrollBar, 2 * margin + Slack);
    QFont font = MainTxtBox->font();
    font.setPointSizeF(TextFit::fittingPointSize(text, font, lines, ReadingMaxPoints, ReadingMinPoints));
    MainTxtBox->setFont(font);
}

void frmMain::ShowCounter()
{
    lblWordCount->setText(m_session.counterText());
    lblWordCount->setAccessibleDescription(lblWordCount->text());  // read as its value
    showCardNotes();
}

void frmMain::applyDifficultLook()
{
    const bool difficult = m_card.CurDifficult != 0;
    cmdDiffWord->setText(difficult ? QStringLiteral("<- 难字") : QStringLiteral("-> 难字"));
    const QColor back = difficult ? Colors::fromBgr(255) : Colors::system(Colors::SysMenu);
    // The window's font is named in the style sheet, so the button's text
    // keeps the font of the other buttons whichever mark it shows.
    cmdDiffWord->setStyleSheet(QStringLiteral("background-color: %1; font-family: \"%2\"; font-size: %3pt")
                                   .arg(back.name(), font().family())
                                   .arg(font().pointSizeF()));
}

// ---- Navigation -----------------------------------------------------------

void frmMain::MoveCard(int mode, std::int32_t position)
{
    readTableMode();
    if (const std::optional<CharacterCard> card = m_session.move(mode, position)) {
        ShowCard(*card);
        if (m_state.SoundOn == 1 && m_state.VoiceReady == 1 && card->CurType != 0) {
            try {
                SpeakCommand(MainTxtBox);
            } catch (const RuntimeError &) {
                // The card is shown all the same; reading it is an extra.
            }
        }
    }
    ShowCounter();
}

bool frmMain::onFreeSurface(const QPoint &position) const { return childAt(position) == nullptr; }

void frmMain::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!onFreeSurface(at)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        PopupMenus::show(mnuPopupMenu, event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        Events::run([&] {
            if (m_state.IsSpeaking)
                return;
            if (chkRandom->value() == 1)
                MoveCard(MoveToPosition, m_session.pickRandomPosition() - 1);
            else
                MoveCard(MoveNextRecord, 0);
        });
    }
}

// ---- Difficult characters ------------------------------------------------

void frmMain::cmdDiffWord_Click()
{
    const bool mark = Conversions::sameText(cmdDiffWord->text(), QStringLiteral("-> 难字"));
    const StudySession::MarkResult result = m_session.markDifficult(mark);
    if (result == StudySession::MarkResult::NoCard) {
        StatusPanel->setText(QStringLiteral("没有可标记的生字：当前选择中没有字。"));
        return;
    }
    m_card.CurDifficult = mark ? 1 : 0;
    applyDifficultLook();
    if (result == StudySession::MarkResult::Kept)
        StatusPanel->setText(QStringLiteral("字库正被另一个程序使用，这个难字标记先记下了，字库空闲时会自动存入。"));
}

void frmMain::chkDiffWord_Click()
{
    const bool on = chkDiffWord->value() == 1;
    m_choice.difficultOnly = on;
    mnDispDiffWord->setChecked(on);
    OpenSelection();
}

// ---- Speech ---------------------------------------------------------------

void frmMain::SpeakCommand(const QWidget *txtObjW)
{
    m_speech->SpeakCommand(txtObjW);
}

void frmMain::SpeakCommand(const QWidget *txtObjW, const PronunciationHint &hint)
{
    m_speech->SpeakCommand(txtObjW, hint);
}

void frmMain::StopSpeakCommand()
{
    m_speech->StopSpeakCommand();
}

// ---- What the other windows ask ------------------------------------------

DropList *frmMain::filterList(Filter filter) const
{
    switch (filter) {
    case Filter::Grade:
        return cmbLevel;
    case Filter::Term:
        return CmbTerm;
    case Filter::Unit:
        return cmbUnit;
    case Filter::Lesson:
        break;
    }
    return cmbChapter;
}

QString frmMain::filterText(Filter filter) const { return filterList(filter)->text(); }

void frmMain::chooseFilter(Filter filter, const QString &text) { filterList(filter)->setText(text); }

bool frmMain::tableTicked(int table) const { return (table == 1 ? chkTable1 : ChkTable2)->value() == 1; }

void frmMain::tickTable(int table, bool ticked) { (table == 1 ? chkTable1 : ChkTable2)->setValue(ticked ? 1 : 0); }

void frmMain::speakCard() { SpeakCommand(MainTxtBox); }

void frmMain::setTreeStatus(const QString &text)
{
    StatusPanel2->setText(text);
    StatusPanel2->repaint();
}

void frmMain::RefreshAfterLibraryChange()
{
    // Failures come back here instead of ending in a box, and the window goes
    // on with whichever selection could be opened.
    Events::Scope scope;
    libraryChanged();
    if (!m_state.LibraryDb)
        return;
    const auto before = m_state.CardRecordset;
    // A failed step leaves the window on what it has; the error log keeps it.
    auto attempt = [](auto &&step) {
        try {
            step();
        } catch (const RuntimeError &error) {
            LogError(QStringLiteral("frmMain"), QStringLiteral("RefreshAfterLibraryChange"), error);
        }
    };
    attempt([&] {
        fillList(*cmbLevel, m_session.grades());
        InitSystem();
    });
    // The saved selection was not opened again (the library lost its grade, or
    // the last list fill found nothing): start the filter chain from the
    // saved grade or the first one, so the window never steps through records
    // read before the change.
    if (m_state.CardRecordset == before && cmbLevel->entryCount() > 0)
        attempt([&] { cmbLevel->selectEntryOrFirst(QString::number(m_choice.place.grade)); });
    if (m_state.CardRecordset == before)
        attempt([&] { OpenSelection(); });
}

// ---- Geometry -------------------------------------------------------------

void frmMain::setWindowHeightTwips(int twips)
{
    setFixedSize(Twips::toPixels(m_windowWidthTwips - ChromeWidthTwips), Twips::toPixels(twips - ChromeHeightTwips));
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int statusHeight = Twips::toPixels(StatusBarHeightTwips);
    StatusBarMain->setGeometry(0, height() - statusHeight, width(), statusHeight);
    // The progress bar lies inside the status bar, above the window's bottom edge.
    ProgBarSpeed->setGeometry(Twips::toPixels(15), StatusBarMain->y() + 2, Twips::toPixels(6060), statusHeight - 4);
}

}  // namespace zilumo
