// The library editor's controls: creation, captions, tool tips, fonts, places
// (in twips) and the focus order.

#include "ui/editor/frmDbaCre.h"

#include "ui/app/ButtonPictures.h"
#include "ui/app/CheckBox.h"
#include "ui/app/ControlBuilding.h"
#include "ui/app/DropList.h"
#include "render/CardRenderer.h"
#include "render/Twips.h"
#include "ui/editor/LimitedTextBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

namespace zilumo {

using ControlBuilding::songti;

namespace {

using Place = QRect;  // left, top, width, height in twips

template <class W>
W *at(W *widget, const char *name, const Place &place, const QString &toolTip = {})
{
    return ControlBuilding::place(widget, QLatin1String(name), place, toolTip);
}

// A caption label; right-aligned ones stand before the box they name.
QLabel *caption(QWidget *parent, const QString &text, const Place &place, Qt::Alignment alignment = Qt::AlignRight,
                QWidget *buddy = nullptr)
{
    return ControlBuilding::caption(parent, text, place, {}, alignment, buddy);
}

// A button with a picture and no caption, named by its tool tip.
QPushButton *pictureButton(QWidget *parent, const char *name, const Place &place, const QIcon &picture,
                           const QString &toolTip, int pictureWidth = 20)
{
    return ControlBuilding::pictureButton(parent, QLatin1String(name), place, picture, toolTip, pictureWidth);
}

}  // namespace

void frmDbaCre::createControls()
{
    setObjectName(QStringLiteral("frmDbaCre"));
    setWindowTitle(QStringLiteral("字库维护"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(songti(9));
    setFixedSize(Twips::toPixels(7860), Twips::toPixels(6855));

    // The hint frame.
    auto *frame1 = at(new QGroupBox(QStringLiteral("提示"), this), "Frame1", {5520, 120, 2295, 1215});
    // Inside the frame; each hint is set as large as it fits (showHint).
    LblNote = at(new QLabel(frame1), "LblNote", {120, 300, 2100, 855});
    LblNote->setText(QStringLiteral("     生字如果是识字部分,请选择“识字”；是语文园地部分,请选择“语文园地”；其它则请输入课文的数字。"));
    LblNote->setAttribute(Qt::WA_TranslucentBackground);
    LblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblNote->setWordWrap(true);
    LblNote->setVisible(false);

    // The filter boxes.
    FraBasic = at(new QGroupBox(this), "FraBasic", {120, 120, 5295, 1215});
    cmbLevel = at(new DropList(FraBasic), "cmbLevel", {720, 240, 975, 300}, QStringLiteral("选择第几年级"));
    for (int grade = 0; grade <= 6; ++grade)
        cmbLevel->addEntry(QString::number(grade));
    caption(FraBasic, QStringLiteral("年级"), {255, 300, 360, 210}, Qt::AlignRight, cmbLevel);
    CmbTerm = at(new DropList(FraBasic), "CmbTerm", {720, 690, 975, 300}, QStringLiteral("选择上学期或下学期"));
    CmbTerm->addEntry(QStringLiteral("上学期"));
    CmbTerm->addEntry(QStringLiteral("下学期"));
    caption(FraBasic, QStringLiteral("学期"), {255, 750, 360, 210}, Qt::AlignRight, CmbTerm);
    TxtUnit = at(new QLineEdit(QStringLiteral("1"), FraBasic), "TxtUnit", {2400, 240, 1095, 270},
                 QStringLiteral("输入第几单元"));
    caption(FraBasic, QStringLiteral("单元"), {1800, 300, 495, 255}, Qt::AlignRight, TxtUnit);
    cmbChapter = new DropList(FraBasic);
    cmbChapter->setEditable(true);
    at(cmbChapter, "cmbChapter", {2400, 720, 1095, 300},
       QStringLiteral("输入第几课的数字，或下拉选择“识字”、“语文园地”"));
    cmbChapter->addEntry(QStringLiteral("识字"));
    cmbChapter->addEntry(QStringLiteral("语文园地"));
    for (int lesson = 1; lesson <= 40; ++lesson)
        cmbChapter->addEntry(QString::number(lesson));
    caption(FraBasic, QStringLiteral("第"), {1920, 750, 375, 255}, Qt::AlignRight, cmbChapter);
    caption(FraBasic, QStringLiteral("课"), {3550, 750, 255, 255}, Qt::AlignLeft);
    CmbTable = at(new DropList(FraBasic), "CmbTable", {4200, 240, 975, 300},
                  QStringLiteral("表1是要求会认的字，表2是要求会认和写的字"));
    CmbTable->addEntry(QStringLiteral("表1"));
    CmbTable->addEntry(QStringLiteral("表2"));
    caption(FraBasic, QStringLiteral("要求"), {3480, 300, 615, 255}, Qt::AlignRight, CmbTable);

    // The record.
    auto *frame2 = at(new QGroupBox(this), "Frame2", {120, 1440, 7650, 4215});
    LblRecNum = at(new QLabel(frame2), "LblRecNum", {5040, 240, 1215, 255});
    LblRecNum->setAlignment(Qt::AlignRight | Qt::AlignTop);
    caption(frame2, QStringLiteral("条记录"), {6360, 240, 735, 255}, Qt::AlignLeft);
    ChkWordType = at(new CheckBox(QStringLiteral("是中文"), frame2), "ChkWordType", {1680, 360, 975, 255},
                     QStringLiteral("区分中文或拼音"));
    ChkWordType->setValue(1);
    // The record boxes: each with its label, limit, design text and tool tip.
    struct RecordBox {
        LimitedTextBox *&box;
        const char *name;
        Place place;
        int maxLength;
        bool multiLine;
        QString designText;
        QString toolTip;
        QString label;
        Place labelPlace;
    };
    const RecordBox recordBoxes[] = {
        {txtWord, "txtWord", {1680, 840, 1215, 495}, 4, false, QStringLiteral("生字"), QStringLiteral("输入生字"),
         QStringLiteral("生字"), {960, 960, 615, 255}},
        {txtPron, "txtPron", {3960, 840, 1695, 585}, 10, false, QStringLiteral("Pinyin"),
         QStringLiteral("输入拼音。可用数字表示声调，离开本框时变为声调符号：cai3 → cǎi，lv4 → lǜ"),
         QStringLiteral("拼音"), {3120, 960, 735, 255}},
        {txtPhase, "txtPhase", {1680, 1440, 5775, 480}, 40, false, QStringLiteral("中"),
         QStringLiteral("输入生字的组词，各组词用逗号隔开"), QStringLiteral("组词"), {960, 1560, 615, 255}},
        {txtSentence, "txtSentence", {1680, 2040, 5775, 960}, 40, true, QStringLiteral("中"),
         QStringLiteral("输入用生字造的句子。用句号结束"), QStringLiteral("造句"), {960, 2160, 615, 255}},
        {txtSame, "txtSame", {1680, 3120, 5775, 480}, 20, false, QStringLiteral("中"),
         QStringLiteral("输入生字的形近字、同音字、近音字。各字之间用逗号隔开"), QStringLiteral("形近字,同音"),
         {120, 3120, 1455, 255}},
    };
    for (const RecordBox &r : recordBoxes) {
        r.box = at(new LimitedTextBox(r.maxLength, r.multiLine, frame2), r.name, r.place, r.toolTip);
        r.box->setFont(songti(18));
        r.box->setText(r.designText);
        r.box->setLocked(true);
        caption(frame2, r.label, r.labelPlace, Qt::AlignRight, r.box);
    }
    // The pinyin's whole line in its box: tone marks and descenders.
    txtPron->document()->setDocumentMargin(2);
    ControlBuilding::setOneLineFont(txtPron, CardRenderer::pinyinFont(txtPron->font()));
    caption(frame2, QStringLiteral("字,近音字"), {600, 3360, 975, 255}, Qt::AlignRight);
    txtSame->setAccessibleName(QStringLiteral("形近字,同音字,近音字"));

    ChkCreSound = at(new CheckBox(QStringLiteral("发音检查"), frame2), "ChkCreSound", {120, 3780, 1095, 255},
                     QStringLiteral("可控制离开各输入框时是否发音。注：由于存在多音字，因此在有些情况下发音不正确（特别是单个字时）"));
    ChkCreSound->setEnabled(false);
    auto picture = [this](QStyle::StandardPixmap kind) { return style()->standardIcon(kind); };
    auto buttonAt = [](int left) { return Place(left, 3720, 735, 375); };  // the row of picture buttons
    cmdModi = pictureButton(frame2, "cmdModi", buttonAt(1320), picture(QStyle::SP_FileDialogDetailedView),
                            QStringLiteral("修改"));
    cmdNew = pictureButton(frame2, "cmdNew", buttonAt(2040), ButtonPictures::plus(), QStringLiteral("增加"), 21);
    cmdSave = pictureButton(frame2, "cmdSave", buttonAt(2760), picture(QStyle::SP_DialogSaveButton),
                            QStringLiteral("保存"), 21);
    cmdSave->setEnabled(false);
    cmdDel = pictureButton(frame2, "cmdDel", buttonAt(3600), picture(QStyle::SP_TrashIcon), QStringLiteral("删除"));
    cmdTop = pictureButton(frame2, "cmdTop", buttonAt(4560), ButtonPictures::move(ButtonPictures::Move::First),
                           QStringLiteral("首字"));
    cmdPrev = pictureButton(frame2, "cmdPrev", buttonAt(5280), ButtonPictures::move(ButtonPictures::Move::Previous),
                            QStringLiteral("前一字"));
    cmdNext = pictureButton(frame2, "cmdNext", buttonAt(6000), ButtonPictures::move(ButtonPictures::Move::Next),
                            QStringLiteral("下一字"));
    cmdButtom = pictureButton(frame2, "cmdButtom", buttonAt(6720), ButtonPictures::move(ButtonPictures::Move::Last),
                              QStringLiteral("末字"));

    // The return and the directions.
    // The reading of the record's phrases and sentence.
    txtReading = at(new QLineEdit(this), "txtReading", {840, 5730, 6930, 375},
                    QStringLiteral("发音时组词和造句的读音（组词 ‖ 造句）；修改或保存时可以改正，改正的读音存入字库"));
    txtReading->setReadOnly(true);
    // The readings' tone marks in the pinyin face, where ǎ and ǔ stand apart.
    txtReading->setFont(CardRenderer::pinyinFont(txtReading->font()));
    caption(this, QStringLiteral("读音"), {120, 5790, 615, 255}, Qt::AlignRight, txtReading);
    cmdOK = at(new QPushButton(QStringLiteral("返  回"), this), "cmdOK", {6480, 6360, 1215, 375},
               QStringLiteral("退回到主界面"));
    cmdOK->setDefault(true);
    cmdCancel = at(new QPushButton(QStringLiteral("取  消"), this), "cmdCancel", {5160, 6360, 1215, 375},
                   QStringLiteral("不保存，退出增加或修改（Esc）"));
    cmdCancel->setVisible(false);
    auto *directions = caption(this, {}, {120, 6225, 6255, 630}, Qt::AlignLeft);
    directions->setObjectName(QStringLiteral("lblDirections"));
    directions->setWordWrap(true);
    directions->setText(QStringLiteral("    操作方法：(1)先选择“年级”、“学期”、“单元”、“课”和“表”。(2)单击“增加”或“修改”按钮，输入或修改内容，然后单击“保存”按钮来保存内容；也可查找到指定内容后执行“删除”操作。"));

    // The Tab key goes through the boxes in this order.
    const QList<QWidget *> order = {cmbLevel, CmbTerm, TxtUnit, CmbTable, ChkWordType, txtWord, txtPron,
                                    txtPhase, txtSentence, txtSame, txtReading, cmdModi, cmdNew, cmdSave, cmdDel,
                                    cmdTop, cmdPrev, cmdNext, cmdButtom, cmdCancel, cmdOK, ChkCreSound, cmbChapter};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

}  // namespace zilumo
