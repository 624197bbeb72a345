#pragma once

#include "library/LibraryChoice.h"

#include <QDialog>

#include <functional>

class QListWidget;

namespace zilumo {

// "选择字库": the libraries the program ships and the user's installed ones,
// any library file or package on disk, and a new library. The list is
// "lstLibraries", the buttons "cmdOpen", "cmdOtherFile", "cmdNewLibrary"
// (which asks for the new library's name and an optional table) and
// "cmdCancel".
class LibraryChooser : public QDialog {
    Q_OBJECT
public:
    LibraryChooser(const QList<LibraryChoice::Entry> &entries, const QString &openLibrary, QWidget *parent = nullptr);

    // The chosen entry once the dialog was accepted (a file chosen with
    // "其他文件…" comes as an entry of its own).
    const LibraryChoice::Entry &chosen() const { return m_chosen; }

    // The name and table file of a new library, when "新建字库…" was chosen.
    const QString &newLibraryName() const { return m_newName; }
    const QString &newLibraryTable() const { return m_newTable; }

private:
    void openSelected();
    void openOtherFile();
    void newLibrary();

    QList<LibraryChoice::Entry> m_entries;
    LibraryChoice::Entry m_chosen;
    QString m_newName;
    QString m_newTable;
    QListWidget *m_list = nullptr;
};

}  // namespace zilumo
