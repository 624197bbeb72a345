// What the study window tells about the card it shows: the status message of
// the selection (the lesson's title), the lesson list's tool tips, the table
// of the card in the card frame, the sentence box's tool tip, and the
// look-alike box's font; the choices restored from the settings and kept
// when the program ends.

#include "ui/study/frmMain.h"

#include "app/DataPaths.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "app/Settings.h"
#include "library/LibraryChoice.h"
#include "render/TextFit.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

namespace zilumo {

namespace {
const QString SentenceTip = QStringLiteral("可控制是否 显示/读出 造句");
const QString NoSentenceTip = QStringLiteral("表1的字只要求会认，没有造句。");
const QString LessonListTip = QStringLiteral("选择第几课");
// The look-alike box's font at its largest and smallest.
constexpr double SimilarMaxPoints = 42;
constexpr double SimilarMinPoints = 12;
}  // namespace

void frmMain::showCardNotes()
{
    const CharacterCard &card = m_card;
    const bool shown = m_session.hasCard();

    // A message belongs to the card or selection it was given for.
    const QString lesson = lessonStatus();
    if (!shown && m_choice.difficultOnly)
        StatusPanel->setText(QStringLiteral("本课还没有难字"));
    else
        StatusPanel->setText(lesson);
    cmbChapter->setToolTip(lesson.isEmpty() ? LessonListTip : lesson);

    fraWord->setTitle(shown && (card.CurTable == 1 || card.CurTable == 2) ? QStringLiteral("表%1").arg(card.CurTable)
                                                                          : QString());

    const bool noSentence = shown && card.CurTable == 1 && card.CurSentence.isEmpty();
    chkSentence->setToolTip(noSentence ? NoSentenceTip : SentenceTip);
    txtSentence->setToolTip(noSentence ? NoSentenceTip : QString());

    fitSimilarText();
}

void frmMain::fitSimilarText()
{
    // The whole look-alike text in the box, as large as it fits.
    QFont font = txtSame->font();
    font.setPointSizeF(TextFit::fittingPointSize(txtSame->toPlainText(), font,
                                                 txtSame->contentsRect().size() - QSize(6, 4), SimilarMaxPoints,
                                                 SimilarMinPoints));
    txtSame->setFont(font);
    txtSame->verticalScrollBar()->setValue(0);
}

QString frmMain::lessonStatus() const
{
    // A lesson without a title keeps the status bar as it was.
    if (m_session.lessonTitle(m_choice.place).isEmpty())
        return {};
    return m_session.lessonName(m_choice.place);
}

void frmMain::nameLessonEntries()
{
    for (int i = 0; i < cmbChapter->count(); ++i) {
        const QString entry = cmbChapter->entryText(i);
        LessonPlace place = m_choice.place;
        place.lesson = entry;
        const QString name = m_session.lessonTitle(place).isEmpty() ? QString() : m_session.lessonName(place);
        cmbChapter->setItemData(i, name.isEmpty() ? QVariant() : QVariant(name), Qt::ToolTipRole);
    }
}

void frmMain::restoreRememberedChoices()
{
    if (m_state.settings.ShowProgress)
        ChkDispProgress->setValue(1);
    // The bar itself shows only while the cards cycle.
    ProgBarSpeed->setVisible(ChkCycleAuto->value() == 1 && ChkDispProgress->value() == 1);
}

void frmMain::keepChoices()
{
    // The lesson, the switches and the open library outlast the program
    // without 保存设置; a voice that did not start leaves 发音 as saved.
    if (m_state.VoiceReady == 1)
        m_state.settings.ReadAloud = ChkSound->value() == 1;
    m_state.settings.ShowProgress = ChkDispProgress->value() == 1;
    try {
        SaveChoices(m_state);
        if (m_session.hasLibrary())
            LibraryChoice::remember(Program::folder(), DataPaths::libraryFile());
    } catch (const RuntimeError &error) {
        msgBox(error.description(), QStringLiteral("退出"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

void frmMain::confirmSettingsSaved() { StatusPanel->setText(QStringLiteral("设置已保存")); }

}  // namespace zilumo
