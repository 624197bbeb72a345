#pragma once

#include "study/StudySession.h"
#include "ui/app/StudyShell.h"

#include <QKeySequence>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QColorDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;
class QTimer;

namespace zilumo {

class CheckBox;
class Database;
class DropList;
class PictureBox;
class RuntimeError;
class SpeechController;
struct MdlVar;
struct PronunciationHint;

// The study window: the view of the study session (the selection filters,
// the character card, navigation) and the window's commands. The state it
// works on is the program-wide MdlVar, through the session. Its controls are
// its own: other windows use the StudyWindow interface, the features beside
// it (听写, 笔顺 and 字帖) the StudyShell interface, tests find controls by
// object name.
class frmMain : public QWidget, public StudyShell {
    Q_OBJECT
public:
    explicit frmMain(MdlVar &state, QWidget *parent = nullptr);
    ~frmMain() override;

    MdlVar &state() override { return m_state; }

    // StudyWindow
    QWidget *widget() override { return this; }
    StudySession &session() override { return m_session; }
    QString filterText(Filter filter) const override;
    void chooseFilter(Filter filter, const QString &text) override;
    bool tableTicked(int table) const override;
    void tickTable(int table, bool ticked) override;
    void speakCard() override;
    // Every reading goes through SpeakCommand: a box of any window is read
    // with the reading the caller gives (the editor's record).
    void SpeakCommand(const QWidget *txtObjW, const PronunciationHint &hint) override;
    void StopSpeakCommand() override;
    void setTreeStatus(const QString &text) override;
    void RefreshAfterLibraryChange() override;

    // StudyShell
    void Form_Load(VoiceStart voice = VoiceStart::WithLoad) override;
    QPushButton *addButton(const Command &command, Area area, const QRect &twips) override;
    void placeButton(QPushButton *button, Area area, const QRect &twips) override;
    QAction *addMenuItem(const Command &command, MenuPart part) override;
    void addMenuItem(QAction *action, MenuPart part) override;
    void onCardShown(std::function<void()> listener) override;
    void onSelectionChanged(std::function<void()> listener) override;
    void onLibraryChanged(std::function<void()> listener) override;
    void addBusyCheck(std::function<bool()> busy) override;
    void stopCycling() override;
    void showSessionCard() override;
    void setStatus(const QString &text) override;
    void addStatusPanel(QWidget *panel) override;
    QWidget *cardPicture() override;
    CardLook cardLook() const override;
    QList<QWidget *> cardParts() override;
    SpeechController &speech() override { return *m_speech; }

private:
    // The handlers, called by the controls' events and each other.
    // Filters.
    void InitSystem();
    void cmbLevel_Click();
    void CmbTerm_Click();
    void cmbUnit_Click();
    void cmbChapter_Click();
    void cmbChapter_Validate();
    void chkTable1_Click();
    void ChkTable2_Click();

    // The card.
    void OpenSelection();
    // Draws the card given and shows its texts.
    void ShowCard(const CharacterCard &card);
    void ShowCounter();

    // 难字.
    void cmdDiffWord_Click();
    void chkDiffWord_Click();

    // Navigation.
    void MoveCard(int mode, std::int32_t position);
    // The reading text of the card from the phrase and sentence ticks.
    void ComposeMainText();
    // Reads a box of the window with the current card's item read as the
    // card gives it.
    void SpeakCommand(const QWidget *txtObjW);

    // Saving the settings for the next start.
    void cmdSaveSetting_Click();
    // Ending the program.
    void cmdOK_Click();

    // The About window, modal.
    void mnAbout_Click();


    // Controls, by the names the handlers use (and their object names).
    QGroupBox *FraBasic = nullptr;
    DropList *cmbLevel = nullptr;
    DropList *CmbTerm = nullptr;
    DropList *cmbUnit = nullptr;
    DropList *cmbChapter = nullptr;
    CheckBox *chkTable1 = nullptr;
    CheckBox *ChkTable2 = nullptr;
    CheckBox *chkDiffWord = nullptr;
    PictureBox *PicBackColor = nullptr;
    PictureBox *PicForeColor = nullptr;
    PictureBox *PicFrame = nullptr;

    QGroupBox *FraWordMove = nullptr;
    CheckBox *ChkCycleAuto = nullptr;
    CheckBox *chkRandom = nullptr;
    CheckBox *ChkDispProgress = nullptr;
    QSlider *SldSpeed = nullptr;
    QLabel *LblSpeed = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *cmdTop = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdButtom = nullptr;

    QGroupBox *FraSoundSet = nullptr;
    DropList *FormatCB = nullptr;
    DropList *AudioOutputCB = nullptr;
    DropList *VoiceCB = nullptr;
    QSlider *RateSldr = nullptr;
    QSlider *VolumeSldr = nullptr;

    QGroupBox *fraWord = nullptr;
    PictureBox *PicC = nullptr;
    PictureBox *PicMain = nullptr;
    QLineEdit *txtPron = nullptr;
    CheckBox *ChkPron = nullptr;
    CheckBox *ChkSound = nullptr;
    QLabel *lblWordCount = nullptr;

    CheckBox *chkPhrase = nullptr;
    QLabel *lblPhrase = nullptr;
    QPlainTextEdit *txtPhrase = nullptr;
    CheckBox *chkSentence = nullptr;
    QLabel *lblSentence = nullptr;
    QPlainTextEdit *txtSentence = nullptr;
    QGroupBox *fraSameW = nullptr;
    CheckBox *chkSameW = nullptr;
    QPlainTextEdit *txtSame = nullptr;
    QPlainTextEdit *MainTxtBox = nullptr;

    QPushButton *cmdSaveSetting = nullptr;
    QPushButton *cmdSmall = nullptr;
    QPushButton *cmdDiffWord = nullptr;
    QPushButton *cmdOK = nullptr;

    QStatusBar *StatusBarMain = nullptr;
    QLabel *StatusPanel = nullptr;   // the status bar's first panel
    QLabel *StatusPanel2 = nullptr;  // its second panel
    QProgressBar *ProgBarSpeed = nullptr;
    QTimer *TimProg = nullptr;

    QMenu *mnuPopupMenu = nullptr;
    QAction *mnTop = nullptr;
    QAction *mnPrev = nullptr;
    QAction *mnNext = nullptr;
    QAction *mnBottum = nullptr;
    QAction *mnAutoCycle = nullptr;
    QAction *mnRandom = nullptr;
    QAction *mnDispProgress = nullptr;
    QAction *mnSound = nullptr;  // 发音, as the check box
    QAction *mnDispDiffWord = nullptr;
    QAction *mnAbout = nullptr;
    // The features' menu items with their parts, and the separator before
    // 关于..., where the last part ends.
    std::vector<std::pair<QAction *, MenuPart>> m_menuItems;
    QAction *m_studyEnd = nullptr;

    // ---- Automatic cycling, display options, colours and the two layouts ----
    // The cycling timer's tick.
    void TimProg_Timer();
    void ChkCycleAuto_Click();
    void chkRandom_Click();
    void ChkDispProgress_Click();
    void SldSpeed_Scroll();
    void mnAutoCycle_Click();
    void mnRandom_Click();
    void mnDispProgress_Click();
    void ChkPron_Click();
    void chkPhrase_Click();
    void chkSentence_Click();
    void chkSameW_Click();
    void PicBackColor_Click();
    void PicForeColor_Click();
    void PicFrame_Click();
    // Lays the window out: small not 0 for the small layout, 0 for the large
    // one; sets the caption of button (cmdSmall).
    void ArrangeScreen(QPushButton *button, std::int16_t small);
    void cmdSmall_Click();
    void Form_DblClick();
    // The colour dialog shared by the three swatches; created at its first use
    // and shown through Windows::showModal.
    QColorDialog *ComDlgSetting = nullptr;
    void connectDisplayHandlers();
    void fillProgressBar();
    QColor showColorDialog(const PictureBox &swatch);
    bool m_inTick = false;  // a tick is running (a message box of a move may be open)
    // ---- End of cycling, display options, colours and layouts ----

private:
    // What the features beside the window added and asked for (StudyShell).
    // The buttons on the window with their tops in the large layout, moved by
    // the small one.
    std::vector<std::pair<QPushButton *, int>> m_featureButtons;
    std::vector<std::function<void()>> m_cardShown;
    std::vector<std::function<void()>> m_selectionChanged;
    std::vector<std::function<void()>> m_libraryChanged;
    std::vector<std::function<bool()>> m_busyChecks;
    bool featureBusy() const;
    void libraryChanged();
    // A key that clicks the button while it is visible and enabled; the
    // button's tool tip names it.
    void bindButtonKey(QAbstractButton *button, const QKeySequence &key);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    // The window's outer height in twips, as the layouts give it (with the
    // title bar and the borders).
    void setWindowHeightTwips(int twips);
    void refillUnits();
    void SelectSavedEntry(DropList &list, const QString &text);
    // Fills a filter list with the session's entries; true when the query
    // found records.
    static bool fillList(DropList &list, const ListValues &values);
    DropList *filterList(Filter filter) const;
    void drawCard();
    void createMenu();
    void createAccess();
    void connectHandlers();
    void applyDifficultLook();
    bool onFreeSurface(const QPoint &position) const;
    void readTableMode();
    // The unit list's entry of the chosen unit ("全部" for every unit).
    QString unitEntry() const;
    // Enter: presses 下一字, except in a filter list, where it only confirms
    // the list's choice (ui/study/frmMainKeys.cpp).
    void enterPressed();
    // The status message, the table in the card frame, the sentence's tool
    // tip and the look-alike font for the card shown (ui/study/frmMainNotes.cpp).
    void showCardNotes();
    void confirmSettingsSaved();
    // Ticks 显示进度条 as it was saved.
    void restoreRememberedChoices();
    void keepChoices();
    // Step 9 of the load: the voice, and 发音 shown (and ticked as it was
    // saved) when the voice can be used.
    void startVoice();
    // The status text of the chosen lesson (its title when the library has one).
    QString lessonStatus() const;
    // The lesson list's tool tips: each entry's and the list's own name the
    // lesson with its title ("第1课 小蝌蚪找妈妈") when the library has one.
    void nameLessonEntries();
    // The controls a layout moves out of view take no focus; the small layout
    // gives the focus to 下一字 (ui/study/frmMainKeys.cpp).
    void keepFocusInView(bool small);

    MdlVar &m_state;
    StudySession m_session;
    // The choice the lists make, handed to the session when it is opened.
    LessonChoice m_choice;
    // The card drawn, as the session gave it.
    CharacterCard m_card;
    std::unique_ptr<SpeechController> m_speech;
    bool m_ending = false;
    // The load is choosing the saved filters: each choice would open the
    // selection and draw its card; the load opens it once, after them.
    bool m_selectionDeferred = false;
    // The window's outer width in twips: the small layout is narrower.
    int m_windowWidthTwips = 10020;
    // The load chooses the small layout when the screen is too narrow for
    // the large one, and says so in the status bar.
    void chooseLayoutForScreen();
    // The reading text as large as it fits its box (its words joined, none
    // is split over two lines: the voice highlights whole words).
    void fitMainText();
    // The look-alike text as large as it fits its box (after every card and
    // layout change).
    void fitSimilarText();
};

}  // namespace zilumo
