// The study window's filters: the saved selection put back at the load, and
// the chain of list handlers, each selection refilling the lists below it.

#include "ui/study/frmMain.h"

#include "app/Conversions.h"
#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/MdlDba.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"

#include <QPlainTextEdit>

namespace zilumo {

void frmMain::InitSystem()
{
    // The lists start from the current choice (the saved one at the load).
    m_choice = m_session.choice();
    const LessonPlace &place = m_choice.place;
    if (m_state.ListHasData == 1) {
        SelectSavedEntry(*cmbLevel, QString::number(place.grade));
        SelectSavedEntry(*CmbTerm, LessonPlace::termName(place.term));
        SelectSavedEntry(*cmbUnit, unitEntry());
        SelectSavedEntry(*cmbChapter, place.lesson.trimmed());
    }
    const int table = place.table;  // ticking a box changes the place's table
    if (table == 1 || table == 3)
        chkTable1->setValue(1);
    if (table == 2 || table == 3)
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
    // saved) falls back to the list's first entry,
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
    m_choice.place.grade = Conversions::toInt16(cmbLevel->text());
    refillUnits();
}

void frmMain::CmbTerm_Click()
{
    m_choice.place.term = termNumber(CmbTerm->text());
    refillUnits();
}

void frmMain::refillUnits()
{
    m_state.ListHasData = fillList(*cmbUnit, m_session.units(m_choice.place)) ? 1 : 0;
    cmbUnit->selectEntryOrFirst(unitEntry());
}

QString frmMain::unitEntry() const
{
    const LessonPlace &place = m_choice.place;
    return place.everyUnit() ? QStringLiteral("全部") : QString::number(place.unit);
}

void frmMain::cmbUnit_Click()
{
    LessonPlace &place = m_choice.place;
    const QString text = cmbUnit->text();
    place.unit = Conversions::sameText(text, QStringLiteral("全部")) ? 0 : std::max(0, int(Conversions::toInt16(text)));
    m_state.ListHasData = fillList(*cmbChapter, m_session.lessons(place)) ? 1 : 0;
    nameLessonEntries();
    cmbChapter->selectEntryOrFirst(place.lesson);
}

void frmMain::cmbChapter_Click()
{
    StopSpeakCommand();
    const QString text = cmbChapter->text();
    m_choice.place.lesson = text.trimmed();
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
    m_choice.place.table = chkTable1->value() == 1 && ChkTable2->value() == 1 ? 3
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
