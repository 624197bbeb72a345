// The editor's commands on its records: 增加, 修改, 保存, 取消 and 删除.

#include "ui/editor/frmDbaCre.h"

#include "app/Conversions.h"
#include "app/ErrorLog.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "editor/PinyinTones.h"
#include "editor/RecordReading.h"
#include "library/Database.h"
#include "library/MdlDba.h"
#include "library/Readings.h"
#include "reading/TextReader.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "ui/editor/EditorSuggestions.h"
#include "ui/editor/LimitedTextBox.h"
#include "ui/app/StudyWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zilumo {

void frmDbaCre::cmdNew_Click()
{
    const QString refusal = refusalToAdd(filter());
    if (!refusal.isEmpty()) {
        msgBox(refusal, QStringLiteral("增加记录"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    ChangeDba = -1;
    m_positionBeforeAdd = m_records ? m_records->absolutePosition() : -1;
    if (cmbLevel->text().isEmpty())
        cmbLevel->setText(QStringLiteral("1"));  // runs the query for grade 1
    if (!m_records) {
        if (!m_state.LibraryDb)
            throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("没有打开的字库"));
        m_records = m_state.LibraryDb->openRecordset(filter().query());
    }
    m_records->addNew();
    try {
        for (const auto &[field, value] : newRecordFields(filter()))
            m_records->setField(field, value);
        m_records->update();
    } catch (const RuntimeError &error) {
        // Nothing was added; the record on screen stays as it was.
        m_records->cancelUpdate();
        msgBox(QStringLiteral("不能增加记录：%1\r\n（错误号：%2）").arg(error.description()).arg(error.number()),
               QStringLiteral("增加记录"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    clearTextBoxes();
    m_records->moveLast();  // the new, empty record
    m_adding = true;
    setEditing(true);
    txtWord->setFocus();
}

void frmDbaCre::cmdModi_Click()
{
    ChangeDba = -1;
    m_adding = false;
    setEditing(true);
    txtWord->setFocus();
}

void frmDbaCre::cmdSave_Click()
{
    ChangeDba = -1;
    if (!m_records)
        return;
    if (const QString refusal = refusalToSave(texts()); !refusal.isEmpty()) {
        // Still editing: nothing is written.
        msgBox(refusal, QStringLiteral("保存记录"), MsgButtons::Ok, MsgIcon::Exclamation);
        txtWord->setFocus();
        return;
    }
    // A corrected reading must fit the phrases and sentence before anything
    // is saved.
    const RecordReading::Record reading{txtWord->text().trimmed(), txtPron->text().trimmed(), txtPhase->text(),
                                        txtSentence->text()};
    QList<QPair<QString, QString>> readingChanges;
    if (txtReading->isModified()) {
        QString why;
        if (!RecordReading::changes(reading, txtReading->text(), readingChanges, why)) {
            msgBox(why, QStringLiteral("保存记录"), MsgButtons::Ok, MsgIcon::Exclamation);
            txtReading->setFocus();
            return;
        }
    }
    m_records->edit();
    for (const auto &[field, value] : savedRecordFields(filter(), texts(), ChkWordType->value() == 1,
                                                        m_state.Codec.get())) {
        try {
            m_records->setField(field, value);
        } catch (const RuntimeError &) {
            // A field the record cannot take keeps its value.
        }
    }
    try {
        m_records->update();
    } catch (const RuntimeError &error) {
        // Still editing: the boxes keep what was typed, to be saved again.
        msgBox(QStringLiteral("不能保存本记录：%1\r\n（错误号：%2）\r\n输入的内容仍在框中，可以再次单击“保存”。")
                   .arg(error.description())
                   .arg(error.number()),
               QStringLiteral("保存记录"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (!readingChanges.isEmpty() && m_state.LibraryDb) {
        try {
            for (const auto &[text, pinyin] : readingChanges)
                ReviewedReadings::store(*m_state.LibraryDb, text, pinyin);
            TextReader::shared().setReviewed(ReviewedReadings::load(*m_state.LibraryDb));
        } catch (const RuntimeError &error) {
            msgBox(QStringLiteral("不能保存读音：%1\r\n（错误号：%2）").arg(error.description()).arg(error.number()),
                   QStringLiteral("保存记录"), MsgButtons::Ok, MsgIcon::Exclamation);
        }
    }
    setEditing(false);
    MoveEditorRecord(MoveNextRecord);
    ShowRecordCounter();
    EnableMoveButtons();
}

void frmDbaCre::cmdCancel_Click()
{
    if (!cmdCancel->isVisible())
        return;
    if (m_adding && m_records) {
        try {
            m_records->deleteRecord();
        } catch (const RuntimeError &error) {
            // The empty record stays: say so, and stay editing so it can be filled in.
            msgBox(QStringLiteral("不能取消增加的记录：%1\r\n（错误号：%2）").arg(error.description()).arg(error.number()),
                   QStringLiteral("取消"), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        m_adding = false;
        setEditing(false);
        // Back to the record shown before 增加.
        RequeryEditor();
        if (m_records && m_positionBeforeAdd > 0 && m_positionBeforeAdd < m_records->recordCount()) {
            m_records->setAbsolutePosition(m_positionBeforeAdd);
            RecordPosState = m_positionBeforeAdd == m_records->recordCount() - 1 ? RecordPosition::AtLast
                                                                                : RecordPosition::MovedForward;
            ShowEditorRecord();
        }
    } else {
        setEditing(false);
        ShowEditorRecord();  // the record as stored
    }
    ShowRecordCounter();
    EnableMoveButtons();
}

void frmDbaCre::cmdDel_Click()
{
    if (msgBox(QStringLiteral("确实要删除本记录？"), QStringLiteral("删除记录"), MsgButtons::YesNo,
               MsgIcon::Information) != MsgResult::Yes)
        return;
    if (!m_records)
        return;
    clearTextBoxes();
    try {
        m_records->deleteRecord();
    } catch (const RuntimeError &error) {
        // The record is still in the library: show it again and say so.
        ShowEditorRecord();
        msgBox(QStringLiteral("不能删除本记录：%1\r\n（错误号：%2）").arg(error.description()).arg(error.number()),
               QStringLiteral("删除记录"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    MoveEditorRecord(MoveNextRecord);
    ShowRecordCounter();
    EnableMoveButtons();
    ChangeDba = -1;
}

}  // namespace zilumo
