// The study window's controls: creation, captions, tool tips, fonts and their
// places in the large layout (in twips).

#include "ui/study/frmMain.h"

#include "ui/app/ButtonPictures.h"
#include "ui/app/CheckBox.h"
#include "ui/app/ControlBuilding.h"
#include "ui/app/DropList.h"
#include "ui/app/PictureBox.h"
#include "render/CardRenderer.h"
#include "render/Twips.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>

namespace zilumo {

using ControlBuilding::caption;
using ControlBuilding::place;
using ControlBuilding::songti;

namespace {

QPlainTextEdit *textBox(QWidget *parent, const QString &name, double points, bool readOnly)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setFont(songti(points));
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);  // Tab goes on to the next control
    box->setAccessibleName(name);
    return box;
}

}  // namespace

void frmMain::createControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zilumo:Tavenor"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(songti(9));

    // Options frame: the selection filters and the colour swatches.
    FraBasic = place(new QGroupBox(QStringLiteral("选项"), this), QStringLiteral("FraBasic"), {120, 120, 8655, 975});
    caption(FraBasic, QStringLiteral("年级"), {150, 285, 495, 255});
    cmbLevel = place(new DropList(FraBasic), QStringLiteral("cmbLevel"), {720, 210, 855, 300});
    cmbLevel->setToolTip(QStringLiteral("选择第几年级"));
    caption(FraBasic, QStringLiteral("学期"), {1600, 285, 495, 255});
    CmbTerm = place(new DropList(FraBasic), QStringLiteral("CmbTerm"), {2160, 210, 1215, 300});
    CmbTerm->setToolTip(QStringLiteral("选择上学期或下学期"));
    CmbTerm->addEntry(QStringLiteral("上学期"));
    CmbTerm->addEntry(QStringLiteral("下学期"));
    caption(FraBasic, QStringLiteral("单元"), {150, 645, 495, 255});
    cmbUnit = place(new DropList(FraBasic), QStringLiteral("cmbUnit"), {720, 600, 855, 300});
    cmbUnit->setToolTip(QStringLiteral("选择第几单元"));
    caption(FraBasic, QStringLiteral("第"), {1720, 645, 375, 255});
    caption(FraBasic, QStringLiteral("课"), {3450, 645, 255, 255});
    cmbChapter = place(new DropList(FraBasic), QStringLiteral("cmbChapter"), {2160, 600, 1215, 300});
    cmbChapter->setToolTip(QStringLiteral("选择第几课"));
    chkTable1 = place(new CheckBox(QStringLiteral("表1生字"), FraBasic), QStringLiteral("chkTable1"), {3840, 240, 975, 255});
    chkTable1->setToolTip(QStringLiteral("表1是要求会认的字"));
    ChkTable2 = place(new CheckBox(QStringLiteral("表2生字"), FraBasic), QStringLiteral("ChkTable2"), {3840, 600, 975, 255});
    ChkTable2->setToolTip(QStringLiteral("表2是要求会认和写的字"));
    chkDiffWord = place(new CheckBox(QStringLiteral("仅显示\n难字"), FraBasic), QStringLiteral("chkDiffWord"), {4920, 320, 855, 435});
    chkDiffWord->setAccessibleName(QStringLiteral("仅显示难字"));
    chkDiffWord->setToolTip(QStringLiteral("“难字”指学生目前仍难以掌握的生字，通过“仅显示难字”复选框可仅显示“难字”表中的内容，以重点学习。"));
    auto *dark = place(new QFrame(FraBasic), QStringLiteral("lineEtchDark"), {5880, 150, 15, 750});
    dark->setFrameShape(QFrame::VLine);
    dark->setFrameShadow(QFrame::Sunken);
    auto *light = place(new QFrame(FraBasic), QStringLiteral("lineEtchLight"), {5910, 150, 15, 750});
    light->setFrameShape(QFrame::VLine);
    light->setFrameShadow(QFrame::Raised);
    caption(FraBasic, QStringLiteral("背景颜色"), {5955, 285, 855, 255});
    caption(FraBasic, QStringLiteral("前景颜色"), {5955, 645, 855, 255});
    caption(FraBasic, QStringLiteral("暗格颜色"), {7280, 405, 855, 255});
    PicBackColor = place(new PictureBox(FraBasic), QStringLiteral("PicBackColor"), {6840, 240, 375, 255});
    PicBackColor->setToolTip(QStringLiteral("调整生字框背景颜色"));
    PicBackColor->setAccessibleName(QStringLiteral("背景颜色"));
    PicForeColor = place(new PictureBox(FraBasic), QStringLiteral("PicForeColor"), {6840, 600, 375, 255});
    PicForeColor->setToolTip(QStringLiteral("调整生字框前景颜色"));
    PicForeColor->setAccessibleName(QStringLiteral("前景颜色"));
    PicFrame = place(new PictureBox(FraBasic), QStringLiteral("PicFrame"), {8160, 360, 375, 255});
    PicFrame->setToolTip(QStringLiteral("调整生字框暗格颜色"));
    PicFrame->setAccessibleName(QStringLiteral("暗格颜色"));

    // Navigation and automatic cycling.
    FraWordMove = place(new QGroupBox(this), QStringLiteral("FraWordMove"), {120, 1080, 4815, 1575});
    ChkCycleAuto = place(new CheckBox(QStringLiteral("自动"), FraWordMove), QStringLiteral("ChkCycleAuto"), {360, 720, 975, 255});
    ChkCycleAuto->setToolTip(QStringLiteral("可自动变换到下一生字。"));
    chkRandom = place(new CheckBox(QStringLiteral("随机顺序"), FraWordMove), QStringLiteral("chkRandom"), {1440, 720, 1215, 255});
    chkRandom->setToolTip(QStringLiteral("在自动状态下，按随机顺序显示生字。"));
    chkRandom->setEnabled(false);
    ChkDispProgress = place(new CheckBox(QStringLiteral("显示进度条"), FraWordMove), QStringLiteral("ChkDispProgress"), {3000, 720, 1455, 255});
    ChkDispProgress->setToolTip(QStringLiteral("在自动状态下，在工具栏中显示进度条，表示剩余的转换时间。"));
    ChkDispProgress->setEnabled(false);
    LblSpeed = caption(FraWordMove, QStringLiteral("速度(秒):"), {240, 330, 1095, 255}, QStringLiteral("LblSpeed"));
    Label4 = caption(FraWordMove, QStringLiteral("快"), {1200, 330, 240, 255}, QStringLiteral("Label4"));
    SldSpeed = place(new QSlider(Qt::Horizontal, FraWordMove), QStringLiteral("SldSpeed"), {1440, 270, 2880, 375});
    SldSpeed->setRange(1, 60);
    SldSpeed->setSingleStep(1);
    SldSpeed->setPageStep(5);
    SldSpeed->setToolTip(QStringLiteral("在自动状态下，选择转换的时间间隔（1-60秒）。"));
    SldSpeed->setAccessibleName(QStringLiteral("速度(秒):"));
    Label5 = caption(FraWordMove, QStringLiteral("慢"), {4380, 330, 240, 255}, QStringLiteral("Label5"));
    cmdTop = ControlBuilding::pictureButton(FraWordMove, QStringLiteral("cmdTop"), {1440, 1080, 615, 375}, ButtonPictures::move(ButtonPictures::Move::First), QStringLiteral("首字"));
    cmdPrev = ControlBuilding::pictureButton(FraWordMove, QStringLiteral("cmdPrev"), {2180, 1080, 615, 375}, ButtonPictures::move(ButtonPictures::Move::Previous), QStringLiteral("前一字"));
    cmdNext = ControlBuilding::pictureButton(FraWordMove, QStringLiteral("cmdNext"), {2920, 1080, 615, 375}, ButtonPictures::move(ButtonPictures::Move::Next), QStringLiteral("下一字"));
    cmdButtom = ControlBuilding::pictureButton(FraWordMove, QStringLiteral("cmdButtom"), {3660, 1080, 615, 375}, ButtonPictures::move(ButtonPictures::Move::Last), QStringLiteral("末字"));

    // Sound settings.
    FraSoundSet = place(new QGroupBox(QStringLiteral("声音"), this), QStringLiteral("FraSoundSet"), {5040, 1080, 4815, 1935});
    FraSoundSet->setEnabled(false);
    QFont sansSerif(QStringLiteral("MS Sans Serif"));
    sansSerif.setPointSizeF(8.25);
    caption(FraSoundSet, QStringLiteral("声音格式"), {120, 240, 855, 255})->setFont(sansSerif);
    FormatCB = place(new DropList(FraSoundSet), QStringLiteral("FormatCB"), {1080, 240, 3420, 300});
    FormatCB->setToolTip(QStringLiteral("选择声音格式。"));
    FormatCB->setAccessibleName(QStringLiteral("声音格式"));
    FormatCB->setEnabled(false);
    caption(FraSoundSet, QStringLiteral("音频输出"), {120, 600, 855, 375})->setFont(sansSerif);
    AudioOutputCB = place(new DropList(FraSoundSet), QStringLiteral("AudioOutputCB"), {1080, 600, 3420, 300});
    AudioOutputCB->setToolTip(QStringLiteral("可选择本系统可选用的输出设备。"));
    AudioOutputCB->setAccessibleName(QStringLiteral("音频输出"));
    VoiceCB = place(new DropList(FraSoundSet), QStringLiteral("VoiceCB"), {1080, 960, 3420, 300});
    VoiceCB->setVisible(false);
    caption(FraSoundSet, QStringLiteral("发音速度"), {240, 1050, 735, 255})->setFont(sansSerif);
    RateSldr = place(new QSlider(Qt::Horizontal, FraSoundSet), QStringLiteral("RateSldr"), {1080, 1080, 3420, 315});
    RateSldr->setRange(-10, 10);
    RateSldr->setSingleStep(1);
    RateSldr->setPageStep(1);
    RateSldr->setToolTip(QStringLiteral("改变发音速度。"));
    RateSldr->setAccessibleName(QStringLiteral("发音速度"));
    caption(FraSoundSet, QStringLiteral("声音大小"), {120, 1440, 855, 255})->setFont(sansSerif);
    VolumeSldr = place(new QSlider(Qt::Horizontal, FraSoundSet), QStringLiteral("VolumeSldr"), {1080, 1440, 3420, 315});
    VolumeSldr->setRange(0, 100);
    VolumeSldr->setSingleStep(1);
    VolumeSldr->setPageStep(5);
    VolumeSldr->setToolTip(QStringLiteral("改变声音大小。"));
    VolumeSldr->setAccessibleName(QStringLiteral("声音大小"));

    // The character frame.
    fraWord = place(new QGroupBox(this), QStringLiteral("fraWord"), {120, 2640, 4815, 5535});
    ChkPron = place(new CheckBox(QStringLiteral("拼音"), fraWord), QStringLiteral("ChkPron"), {240, 200, 855, 255});
    ChkPron->setToolTip(QStringLiteral("可控制拼音的显示"));
    ChkPron->setValue(1);
    txtPron = place(new QLineEdit(fraWord), QStringLiteral("txtPron"), {1200, 160, 2295, 675});
    txtPron->setFrame(false);
    txtPron->setAlignment(Qt::AlignCenter);
    ControlBuilding::setOneLineFont(txtPron, CardRenderer::pinyinFont(songti(26.25)));
    txtPron->setAccessibleName(QStringLiteral("拼音"));
    // 发音 under 拼音, clear of the buttons the features put beside the pinyin.
    ChkSound = place(new CheckBox(QStringLiteral("发音"), fraWord), QStringLiteral("ChkSound"), {240, 540, 855, 255});
    ChkSound->setToolTip(QStringLiteral("可控制是否发音"));
    ChkSound->setVisible(false);
    lblWordCount = caption(fraWord, QString(), {3600, 600, 855, 255}, QStringLiteral("lblWordCount"));
    lblWordCount->setAccessibleName(QStringLiteral("字数"));
    PicC = place(new PictureBox(fraWord), QStringLiteral("PicC"), {120, 840, 4575, 4575});
    PicMain = place(new PictureBox(PicC), QStringLiteral("PicMain"), {120, 120, 4575, 4575});
    PicMain->setAccessibleName(QStringLiteral("生字"));

    // Phrases, sentence, look-alikes and the reading text.
    chkPhrase = place(new CheckBox(QString(), this), QStringLiteral("chkPhrase"), {5160, 3240, 255, 375});
    chkPhrase->setToolTip(QStringLiteral("可控制是否 显示/读出 组词"));
    chkPhrase->setAccessibleName(QStringLiteral("组词"));
    chkPhrase->setValue(1);
    lblPhrase = caption(this, QStringLiteral("组词"), {5040, 3600, 375, 855}, QStringLiteral("lblPhrase"));
    lblPhrase->setFont(songti(18));
    lblPhrase->setWordWrap(true);
    txtPhrase = textBox(this, QStringLiteral("txtPhrase"), 23.25, true);
    txtPhrase->setGeometry(Twips::rect(5520, 3240, 4335, 1545));
    txtPhrase->setAccessibleName(QStringLiteral("组词"));
    chkSentence = place(new CheckBox(QString(), this), QStringLiteral("chkSentence"), {5160, 4920, 255, 255});
    chkSentence->setToolTip(QStringLiteral("可控制是否 显示/读出 造句"));
    chkSentence->setAccessibleName(QStringLiteral("造句"));
    chkSentence->setValue(1);
    lblSentence = caption(this, QStringLiteral("造句"), {5040, 5280, 375, 855}, QStringLiteral("lblSentence"));
    lblSentence->setFont(songti(18));
    lblSentence->setWordWrap(true);
    txtSentence = textBox(this, QStringLiteral("txtSentence"), 17.25, true);
    txtSentence->setGeometry(Twips::rect(5520, 4920, 4335, 1215));
    txtSentence->setAccessibleName(QStringLiteral("造句"));
    fraSameW = place(new QGroupBox(this), QStringLiteral("fraSameW"), {5040, 6240, 4815, 1335});
    chkSameW = place(new CheckBox(QStringLiteral("形近字,同音字,近音字"), fraSameW), QStringLiteral("chkSameW"), {240, 0, 2415, 210});
    chkSameW->setToolTip(QStringLiteral("可控制是否显示形近字,同音字,近音字"));
    chkSameW->setValue(1);
    txtSame = textBox(fraSameW, QStringLiteral("txtSame"), 42, true);
    txtSame->setGeometry(Twips::rect(120, 240, 4575, 975));
    txtSame->document()->setDocumentMargin(0);
    txtSame->setAccessibleName(QStringLiteral("形近字,同音字,近音字"));
    // The reading text is shown, never typed into, and the focus passes it by.
    MainTxtBox = textBox(this, QStringLiteral("MainTxtBox"), 23.25, true);
    MainTxtBox->setFocusPolicy(Qt::NoFocus);
    MainTxtBox->setGeometry(Twips::rect(5520, 3120, 4335, 3015));
    MainTxtBox->setToolTip(QStringLiteral("生字组词和造句显示框"));
    MainTxtBox->setAccessibleName(QStringLiteral("生字组词和造句显示框"));
    // The highlight of the word being read stays visible without the focus.
    QPalette palette = MainTxtBox->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    MainTxtBox->setPalette(palette);
    MainTxtBox->setVisible(false);

    // The buttons.
    cmdSaveSetting = place(new QPushButton(QStringLiteral("保存设置"), this), QStringLiteral("cmdSaveSetting"), {8880, 720, 975, 375});
    cmdSaveSetting->setToolTip(QStringLiteral("保存一些系统设置，下次启动按这些设置配置本软件。"));
    cmdSmall = place(new QPushButton(QStringLiteral("小屏幕"), this), QStringLiteral("cmdSmall"), {8880, 240, 970, 375});
    cmdSmall->setToolTip(QStringLiteral("按大/小屏幕显示。"));
    cmdDiffWord = place(new QPushButton(QStringLiteral("-> 难字"), this), QStringLiteral("cmdDiffWord"), {4920, 7680, 970, 375});
    cmdDiffWord->setToolTip(QStringLiteral("“难字”指学生目前仍难以掌握的生字。“->难字”表示目前显示的字还不是“难字”，单击本按钮可以使当前字进入“难字”表；“<-难字”则表示目前显示的字已是“难字”，单击按钮则退出“难字”表。"));
    cmdOK = place(new QPushButton(QStringLiteral("退  出"), this), QStringLiteral("cmdOK"), {8880, 7680, 970, 375});

    // Status bar, progress bar and the cycling timer.
    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName(QStringLiteral("StatusBarMain"));
    StatusBarMain->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBarMain);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusBarMain->addWidget(StatusPanel, 1);
    StatusPanel2 = new QLabel(StatusBarMain);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusBarMain->addWidget(StatusPanel2, 1);
    ProgBarSpeed = new QProgressBar(this);
    ProgBarSpeed->setObjectName(QStringLiteral("ProgBarSpeed"));
    ProgBarSpeed->setTextVisible(false);
    ProgBarSpeed->setMinimum(0);
    ProgBarSpeed->setVisible(false);
    TimProg = new QTimer(this);
    TimProg->setObjectName(QStringLiteral("TimProg"));

    createMenu();
    setWindowHeightTwips(9045);
}


void frmMain::createMenu()
{
    mnuPopupMenu = new QMenu(this);
    mnuPopupMenu->setObjectName(QStringLiteral("mnuPopupMenu"));
    auto item = [this](const QString &name, const QString &caption, bool checkable) {
        QAction *action = mnuPopupMenu->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(checkable);
        action->setChecked(checkable);  // defined checked; the load handler clears the marks
        return action;
    };
    mnTop = item(QStringLiteral("mnTop"), QStringLiteral("首字"), false);
    mnPrev = item(QStringLiteral("mnPrev"), QStringLiteral("前一字"), false);
    mnNext = item(QStringLiteral("mnNext"), QStringLiteral("下一字"), false);
    mnBottum = item(QStringLiteral("mnBottum"), QStringLiteral("末字"), false);
    mnuPopupMenu->addSeparator();
    mnAutoCycle = item(QStringLiteral("mnAutoCycle"), QStringLiteral("自动"), true);
    mnRandom = item(QStringLiteral("mnRandom"), QStringLiteral("随机顺序"), true);
    mnRandom->setEnabled(false);
    mnDispProgress = item(QStringLiteral("mnDispProgress"), QStringLiteral("显示进度条"), true);
    mnDispProgress->setEnabled(false);
    mnSound = item(QStringLiteral("mnSound"), QStringLiteral("发音"), true);
    mnSound->setEnabled(false);
    mnuPopupMenu->addSeparator();
    mnDispDiffWord = item(QStringLiteral("mnDispDiffWord"), QStringLiteral("仅显示“难字”"), true);
    // The features' items go here, by their parts (StudyShell::MenuPart).
    m_studyEnd = mnuPopupMenu->addSeparator();
    mnAbout = item(QStringLiteral("mnAbout"), QStringLiteral("关于..."), false);
}

}  // namespace zilumo
