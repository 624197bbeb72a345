#pragma once

#include "editor/LessonImport.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace zilumo {

class BackgroundJob;
class DropList;
struct EditorFilter;
struct MdlVar;

// "导入生字": the characters of a lesson at once. The user picks grade,
// term, unit, lesson and table, pastes the lesson's characters as printed
// (blanks, line breaks and punctuation between them are left out), and may
// give the lesson's title and paste its text (课文), which decides each
// character's reading and first phrase. 预览 shows one record per character
// in order, filled with the suggestions, the characters of several readings
// the text did not decide and the sentences the program made marked for
// review, and those the lesson table already holds refused. 导入 adds the previewed records in one
// transaction. The preview is made off the window thread, with its progress
// shown; the window stays usable (关闭 stops it).
class frmImport : public QDialog {
    Q_OBJECT
public:
    // imported: told the place after records were added.
    frmImport(MdlVar &state, const EditorFilter &place, std::function<void(const LessonPlace &)> imported,
              QWidget *parent);
    ~frmImport() override;

    void cmdPreview_Click();
    void cmdImport_Click();
    bool busy() const;
    const LessonImport &preview() const { return m_preview; }

private:
    void createControls(const EditorFilter &place);
    void previewReady(const QString &error);
    void showPreview();
    void forgetPreview();
    void setBusy(bool busy);

    MdlVar &m_state;
    std::function<void(const LessonPlace &)> m_imported;
    BackgroundJob *m_job = nullptr;
    LessonImport m_preview;
    LessonPlace m_place;
    QStringList m_repeated;
    bool m_previewed = false;
    std::shared_ptr<LessonImport> m_preparing;

    DropList *cmbImportGrade = nullptr;
    DropList *cmbImportTerm = nullptr;
    QLineEdit *txtImportUnit = nullptr;
    DropList *cmbImportLesson = nullptr;
    DropList *cmbImportTable = nullptr;
    QPlainTextEdit *txtImportPaste = nullptr;
    QLineEdit *txtImportTitle = nullptr;
    QPlainTextEdit *txtImportText = nullptr;
    QPushButton *cmdImportPreview = nullptr;
    QProgressBar *prgImport = nullptr;
    QTableWidget *tblImportPreview = nullptr;
    QLabel *lblImportNote = nullptr;
    QPushButton *cmdImportOK = nullptr;
    QPushButton *cmdImportClose = nullptr;
};

}  // namespace zilumo
