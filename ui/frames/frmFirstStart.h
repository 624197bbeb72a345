#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace zilumo {

// The question of the very first start: the child's grade and term, so that
// the study window opens on them, and the edition of the child's books when
// the program ships more than one. Offers the grades given.
class frmFirstStart : public QDialog {
    Q_OBJECT
public:
    // grades: the library's grades as the grade list shows them ("1", "2").
    // editions: the names of the shipped editions, the one to propose first;
    // with fewer than two the question does not ask for the edition.
    explicit frmFirstStart(const QStringList &grades, const QStringList &editions = {}, QWidget *parent = nullptr);

    // The grade and term chosen, as the study window's lists show them.
    QString grade() const;
    QString term() const;
    // The index of the edition chosen in the list given (0 without a choice).
    int edition() const;

    // The grade's name as a parent says it: 一年级 for "1"; other texts as
    // they are.
    static QString gradeName(const QString &grade);

private:
    QComboBox *cmbGrade = nullptr;
    QComboBox *cmbTerm = nullptr;
    QComboBox *cmbEdition = nullptr;
    QPushButton *cmdOK = nullptr;
};

}  // namespace zilumo
