#pragma once

#include <QObject>
#include <QString>

class QLabel;

namespace zilumo {

class StudyShell;

// The libraries beside the study window: the menu items 选择字库... (Ctrl+L),
// 导入字表..., 导出字表... and 分享字库..., the status-bar panel naming the
// open library, switching to another library and making a new one. The work
// on whole libraries runs off the window thread with its progress shown and
// ends with a message giving the count.
class LibrariesFeature : public QObject {
    Q_OBJECT
public:
    explicit LibrariesFeature(StudyShell &shell);

    // Opens another library and reloads the lists and the card as a start
    // does; a library that fails to open leaves the open one and says why.
    bool switchLibrary(const QString &libraryPath);

private:
    void chooseLibrary();
    void importTable();
    void exportTable();
    void shareLibrary();
    // Makes a new library, fills it from a table when one is given (or makes
    // none when the table fails), and opens it.
    void createLibrary(const QString &name, const QString &tableFile);
    QString openLibraryName() const;
    void showLibraryName();

    StudyShell &m_shell;
    QLabel *m_panel = nullptr;
};

}  // namespace zilumo
