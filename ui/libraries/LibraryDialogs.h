#pragma once

#include "app/BackgroundJob.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zilumo {

// The file dialogs of the library windows: each purpose's title, start and
// filter, asked through FileDialogs::ask.
namespace LibraryFiles {
enum class Purpose { OpenLibrary, OpenTable, SaveTable, SavePackage };
// The file the user picked, or an empty text when the dialog was cancelled.
QString ask(QWidget *owner, Purpose purpose, const QString &suggested = QString());
}  // namespace LibraryFiles

// How a job run with runWithProgress ended.
struct JobOutcome {
    bool cancelled = false;
    QString error;  // for the user; empty when the job was done or cancelled
    bool done() const { return !cancelled && error.isEmpty(); }
};

// "TransferDialog": the progress of a job that runs off the window thread,
// with its text ("lblTransfer"), bar ("barTransfer", moving without a total
// until the job reports one) and "取消" ("cmdCancelTransfer"). Closing it asks
// the job to stop; it stays open until the job has ended.
class TransferDialog : public QDialog {
    Q_OBJECT
public:
    TransferDialog(const QString &title, const QString &text, BackgroundJob &job, QWidget *parent = nullptr);
    void reject() override;

private:
    BackgroundJob &m_job;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Runs work on a thread of its own while a modal TransferDialog shows its
// progress; returns once the work has ended.
JobOutcome runWithProgress(QWidget *parent, const QString &title, const QString &text, BackgroundJob::Work work);

// "导出字表": the whole library ("optWholeLibrary") or the current selection
// ("optSelection", disabled when it is empty), "cmdExport" and "cmdCancel".
class ExportScopeDialog : public QDialog {
    Q_OBJECT
public:
    ExportScopeDialog(const QString &libraryName, int selectionCount, QWidget *parent = nullptr);
    bool selectionOnly() const;

private:
    QRadioButton *m_selection = nullptr;
};

// "新建字库": the new library's name ("txtLibraryName") and, optionally, a
// table to fill it from ("txtTableFile", chosen with "cmdBrowseTable"), under
// them the table's columns and their meaning ("lblTableHelp"); "cmdCreate"
// and "cmdCancel". "cmdCreate" refuses an empty name, and a table with
// faults, which it lists; the dialog then stays open as the user left it.
class NewLibraryDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewLibraryDialog(QWidget *parent = nullptr);
    QString name() const;
    QString tableFile() const;

private:
    void create();
    QLineEdit *m_name = nullptr;
    QLineEdit *m_table = nullptr;
};

}  // namespace zilumo
