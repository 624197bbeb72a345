#pragma once

#include "editor/EditorRecord.h"
#include "ui/editor/EditorRecordView.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zilumo {

class CheckBox;
class DropList;
class EditorSuggestions;
class LimitedTextBox;
class Recordset;
class StudyWindow;
struct MdlVar;

// The library editor "字库维护": its own filter of one lesson table, the
// records of that table one at a time, adding, changing, saving and deleting
// them. It works on a record set of its own, so the study window's selection
// stays as it was while the library is unchanged. Its controls are its own:
// tests and tools find them by object name; its suggestions panel sees the
// record through EditorRecordView.
class frmDbaCre : public QDialog, private EditorRecordView {
    Q_OBJECT
public:
    frmDbaCre(StudyWindow &main, MdlVar &state);
    ~frmDbaCre() override;

    // Load handler: the filter boxes from the study window's selection.
    void Form_Load();
    // Activation, each time the window is shown.
    void Form_Activate();

    void RequeryEditor();
    void MoveEditorRecord(int mode);
    void ShowEditorRecord();
    void EnableMoveButtons();
    void ShowRecordCounter();
    void LockTextBoxes(bool locked);
    // Shows the reading of the phrases and sentence in the boxes.
    void ShowReading();

    void cmdNew_Click();
    void cmdModi_Click();
    void cmdSave_Click();
    void cmdDel_Click();
    // 导入生字: a lesson's characters at once; the editor then shows that lesson.
    void cmdImportLesson_Click();
    // Leaves the addition or change without saving (取  消, and Esc while
    // editing): an added record is deleted again, a changed one shown as stored.
    void cmdCancel_Click();
    // The return to the study window (返  回, and the close box before the
    // window is discarded).
    void cmdOK_Click();

    const std::shared_ptr<Recordset> &records() const { return m_records; }

    // The library was changed, or an addition or change started, during this
    // showing: -1 true, 0 false. Cleared by the study window before a showing.
    std::int16_t ChangeDba = 0;
    // Outcome of the editor's last move in its record set (RecordPosition in
    // library/MdlDba.h).
    std::int16_t RecordPosState = 0;

Q_SIGNALS:
    // The close box is discarding the window (返  回 only hides it).
    void discarded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // EditorRecordView
    bool editing() const override;
    EditorTexts texts() const override;
    EditorFilter filter() const override;
    void markCharacterCard() override;
    void takeSuggestion(const EditorTexts &texts) override;

    QLabel *LblNote = nullptr;
    QGroupBox *FraBasic = nullptr;
    DropList *cmbLevel = nullptr;
    DropList *CmbTerm = nullptr;
    QLineEdit *TxtUnit = nullptr;
    DropList *cmbChapter = nullptr;
    DropList *CmbTable = nullptr;

    QLabel *LblRecNum = nullptr;
    CheckBox *ChkWordType = nullptr;
    LimitedTextBox *txtWord = nullptr;
    LimitedTextBox *txtPron = nullptr;
    LimitedTextBox *txtPhase = nullptr;
    LimitedTextBox *txtSentence = nullptr;
    LimitedTextBox *txtSame = nullptr;
    // The reading the voice uses for the record's phrases and sentence; the
    // teacher may correct it while editing (stored as reviewed readings).
    QLineEdit *txtReading = nullptr;
    CheckBox *ChkCreSound = nullptr;
    QPushButton *cmdModi = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdTop = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdButtom = nullptr;
    QPushButton *cmdOK = nullptr;
    EditorSuggestions *fraSuggest = nullptr;
    QPushButton *cmdImportLesson = nullptr;
    QPushButton *cmdCancel = nullptr;

    void createControls();
    void createSuggestionControls();
    void connectHandlers();
    void setEditing(bool editing);
    void clearTextBoxes();
    // Shows a hint in the 提示 frame, as large as it fits there.
    void showHint(const QString &hint);
    QString hintFor(const QObject *box) const;
    static int unitKeyCode(const QKeyEvent &key);
    bool unitEmptyOrAllSelected() const;

    StudyWindow &m_main;
    MdlVar &m_state;
    std::shared_ptr<Recordset> m_records;
    bool m_adding = false;  // the record being edited was added by 增加
    int m_positionBeforeAdd = -1;
};

}  // namespace zilumo
