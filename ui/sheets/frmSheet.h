#pragma once

#include "library/LessonCharacters.h"
#include "render/PracticeSheet.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

namespace zilumo {

class Database;
class FieldCodec;

// The practice-sheet window: what to print (the study window's current
// selection, its whole lesson, the term's 难字, or characters given by another
// window such as the misses of a dictation), the grid and the stroke-order
// strip; then print preview and printing, or saving as PDF.
class frmSheet : public QDialog {
    Q_OBJECT

public:
    enum class Scope { Selection, Lesson, Difficult, Given };

    // selection is the study window's current selection; the lesson and the
    // 难字 list are derived from it.
    frmSheet(std::shared_ptr<Database> db, std::shared_ptr<const FieldCodec> codec, const LessonChoice &selection,
             QWidget *parent = nullptr);

    void setScope(Scope scope);
    // Offers these characters as a further choice, caption naming them
    // ("听写写错的字") and title heading the sheet, and chooses it.
    void setGiven(QList<SheetEntry> entries, const QString &caption, const QString &title);
    void setInk(const QColor &ink, const QColor &grid);
    // The query of a scope.
    LessonChoice query(Scope scope) const;
    // The sheet of the chosen scope and options, read from the library; an
    // empty optional-like sheet (no entries) when nothing is selected.
    PracticeSheet sheet() const;

public Q_SLOTS:
    void preview();
    void print();
    void savePdf();

private:
    // The sheet's characters, or a message box and false when the library
    // cannot be read or the selection is empty.
    bool readSheet(PracticeSheet &out) const;
    void updateSummary();
    Scope scope() const;

    std::shared_ptr<Database> m_db;
    std::shared_ptr<const FieldCodec> m_codec;
    LessonChoice m_selection;
    QColor m_ink;
    QColor m_grid;
    QList<SheetEntry> m_given;
    QString m_givenTitle;
    QRadioButton *m_optSelection = nullptr;
    QRadioButton *m_optLesson = nullptr;
    QRadioButton *m_optDifficult = nullptr;
    QRadioButton *m_optGiven = nullptr;
    QComboBox *m_cmbGrid = nullptr;
    QCheckBox *m_chkStrokes = nullptr;
    QLabel *m_lblSummary = nullptr;
};

// Paints the sheet onto a printer set to A4 over the whole paper.
bool printSheet(const PracticeSheet &sheet, QPrinter &printer);

}  // namespace zilumo
