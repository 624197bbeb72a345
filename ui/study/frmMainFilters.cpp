// The study window's filters: the saved selection put back at the load, and
// the chain of list handlers, each selection refilling the lists below it.

#include "ui/study/frmMain.h"

#include "app/Conversions.h"
#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"

#include <QPlainTextEdit>

namespace zilumo {

void frmMain::InitSystem()
{
    Selection &s = m_state.selection;
    if (m_state.ListHasData == 1) {
        SelectSavedEntry(*cmbLevel, QString::number(s.SelGrade));
        SelectSavedEntry(*CmbTerm, s.SelTerm);
        SelectSavedEntry(*cmbUnit, s.SelUnit == -2   ? QStringLiteral("没有字库")
                                   : s.SelUnit == -1 ? QStringLiteral("全部")
                                                     : QString::number(s.SelUnit));
        SelectSavedEntry(*cmbChapter, Conversions::sameText(s.SelLesson, QStringLiteral("-2"))
                                          ? QStringLiteral("没有字库")
                                          : s.SelLesson.trimmed());
    }
    const std::int16_t mode = s.TableMode;  // ticking a box changes TableMode
    if (mode == 1 || mode == 3)
        chkTable1->setValue(1);
    if (mode == 2 || mode == 3)
        ChkTable2->setValue(1);
    chkPhrase->setValue(m_state.settings.ShowPhrases);
    chkSentence->setValue(m_state.settings.ShowSentence);
    chkSameW->setValue(m_state.settings.ShowSimilar);
    RateSldr->setValue(m_state.settings.SpeechRate);
    VolumeSldr->setValue(m_state.settings.SpeechVolume);
}

void frmMain::SelectSavedEntry(DropList &list, const QString &text)
{
    // A saved choice that the library no longer holds (deleted since it was
    // saved, or the "no library" marks) falls back to the list's first entry,
    // so that the window still loads completely.
    try {
        list.setText(text);
    } catch (const RuntimeError &error) {
        if (error.number() != ErrorNumber::InvalidPropertyValue || list.entryCount() == 0)
            throw;
        list.setListIndex(0);
    }
}

void frmMain::cmbLevel_Click()
{
    m_state.selection.SelGrade = Conversions::toInt16(cmbLevel->text());
    refillUnits();
}

void frmMain::CmbTerm_Click()
{
    m_state.selection.SelTerm = CmbTerm->text();
    refillUnits();
}

void frmMain::refillUnits()
{
    Selection &s = m_state.selection;
    m_state.ListHasData = fillList(*cmbUnit, m_session.units()) ? 1 : 0;
    cmbUnit->selectEntryOrFirst(QString::number(s.SelUnit));
}

void frmMain::cmbUnit_Click()
{
    Selection &s = m_state.selection;
    const QString text = cmbUnit->text();
    if (Conversions::sameText(text, QStringLiteral("没有字库")))
        s.SelUnit = -2;
    else if (Conversions::sameText(text, QStringLiteral("全部")))
        s.SelUnit = -1;
    else
        s.SelUnit = Conversions::toInt16(text);
    m_state.ListHasData = fillList(*cmbChapter, m_session.lessons()) ? 1 : 0;
    nameLessonEntries();
    cmbChapter->selectEntryOrFirst(s.SelLesson);
}

void frmMain::cmbChapter_Click()
{
    StopSpeakCommand();
    const QString text = cmbChapter->text();
    m_state.selection.SelLesson =
        Conversions::sameText(text, QStringLiteral("没有字库")) ? QStringLiteral("-2") : text.trimmed();
    OpenSelection();
    if (m_state.SoundOn == 1)
        SpeakCommand(MainTxtBox);
}

void frmMain::cmbChapter_Validate()
{
    if (cmbChapter->text().isEmpty() && cmbChapter->entryCount() > 0)
        cmbChapter->setListIndex(0);
}

void frmMain::readTableMode()
{
    m_state.selection.TableMode = chkTable1->value() == 1 && ChkTable2->value() == 1 ? 3
                                  : chkTable1->value() == 1                          ? 1
                                                                                     : 2;
}

void frmMain::chkTable1_Click()
{
    readTableMode();
    OpenSelection();
}

void frmMain::ChkTable2_Click()
{
    readTableMode();
    OpenSelection();
}

}  // namespace zilumo
