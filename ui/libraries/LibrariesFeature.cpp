// The libraries beside the study window: the menu items "选择字库...",
// "导入字表...", "导出字表..." and "分享字库...", the status-bar panel naming
// the open library, switching, a new library, and the work on whole libraries
// that runs off the window thread with its progress shown.

#include "ui/libraries/LibrariesFeature.h"

#include "app/DataPaths.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/LibraryTransfer.h"
#include "library/Package.h"
#include "study/StudySession.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"
#include "ui/libraries/LibraryChooser.h"
#include "ui/libraries/LibraryDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace zilumo {

namespace {
QString native(const QString &path) { return QDir::toNativeSeparators(path); }
}  // namespace

LibrariesFeature::LibrariesFeature(StudyShell &shell) : QObject(shell.widget()), m_shell(shell)
{
    setObjectName(QStringLiteral("LibrariesFeature"));
    auto item = [&](const char *name, const QString &text, void (LibrariesFeature::*handler)(), const QKeySequence &key) {
        QAction *action = shell.addMenuItem({QString::fromLatin1(name), text, {}, {}, key}, StudyShell::MenuPart::Libraries);
        Events::connect(action, &QAction::triggered, this, handler);
    };
    item("mnLibrary", QStringLiteral("选择字库..."), &LibrariesFeature::chooseLibrary, QKeySequence(Qt::CTRL | Qt::Key_L));
    item("mnImportTable", QStringLiteral("导入字表..."), &LibrariesFeature::importTable, {});
    item("mnExportTable", QStringLiteral("导出字表..."), &LibrariesFeature::exportTable, {});
    item("mnShareLibrary", QStringLiteral("分享字库..."), &LibrariesFeature::shareLibrary, {});
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    shell.addMenuItem(separator, StudyShell::MenuPart::Libraries);
    m_panel = new QLabel(shell.widget());
    m_panel->setObjectName(QStringLiteral("LibraryPanel"));
    shell.addStatusPanel(m_panel);
    shell.onLibraryChanged([this] { showLibraryName(); });
}

QString LibrariesFeature::openLibraryName() const { return LibraryChoice::openName(m_shell.state().LibraryDb.get()); }

void LibrariesFeature::showLibraryName()
{
    m_panel->setText(openLibraryName());
    m_panel->setToolTip(native(DataPaths::libraryFile()));
}

void LibrariesFeature::chooseLibrary()
{
    LibraryChooser chooser(LibraryChoice::available(QCoreApplication::applicationDirPath(), Program::folder()),
                           DataPaths::libraryFile(), m_shell.widget());
    if (Windows::showModal(&chooser) != QDialog::Accepted)
        return;
    if (!chooser.newLibraryName().isEmpty()) {
        createLibrary(chooser.newLibraryName(), chooser.newLibraryTable());
        return;
    }
    const QString chosen = chooser.chosen().libraryPath;
    if (chosen.isEmpty())
        return;
    if (chosen.endsWith(u'.' + Package::Suffix, Qt::CaseInsensitive)) {
        // A package: installed among the user's libraries (asking before
        // replacing one), then opened.
        const QString installed = Package::openForStart(chosen, Program::folder());
        if (!installed.isEmpty())
            switchLibrary(installed);
        return;
    }
    if (!LibraryChoice::isOwnLibrary(chosen, QCoreApplication::applicationDirPath(), Program::folder())
        && chooser.chosen().shippedFrom.isEmpty()) {
        msgBox(LibraryChoice::foreignLibraryMessage(chosen), QStringLiteral("选择字库"), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return;
    }
    try {
        switchLibrary(LibraryChoice::prepare(chooser.chosen()));
    } catch (const RuntimeError &error) {
        msgBox(error.description(), QStringLiteral("选择字库"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

bool LibrariesFeature::switchLibrary(const QString &libraryPath)
{
    m_shell.StopSpeakCommand();
    try {
        m_shell.session().openLibrary(libraryPath, DataPaths::keyFileFor(libraryPath));
    } catch (const RuntimeError &error) {
        msgBox(QStringLiteral("字库“%1”打不开，仍用原来的字库。\n%2").arg(native(libraryPath), error.description()),
               QStringLiteral("选择字库"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    DataPaths::setLibraryFile(libraryPath);
    try {
        LibraryChoice::remember(Program::folder(), libraryPath);
    } catch (const RuntimeError &error) {
        msgBox(error.description(), QStringLiteral("选择字库"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    m_shell.RefreshAfterLibraryChange();
    return true;
}

void LibrariesFeature::createLibrary(const QString &name, const QString &tableFile)
{
    const QString title = QStringLiteral("新建字库");
    QString libraryPath;
    try {
        libraryPath = LibraryTransfer::createLibrary(Package::librariesFolder(Program::folder()), name);
    } catch (const RuntimeError &error) {
        msgBox(error.description(), title, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    int added = 0;
    if (!tableFile.isEmpty()) {
        const QString keyPath = DataPaths::keyFileFor(libraryPath);
        const JobOutcome outcome =
            runWithProgress(m_shell.widget(), title, QStringLiteral("正在从“%1”导入……").arg(native(tableFile)),
                            [&](const Progress &report) {
                                added = LibraryTransfer::importTable(libraryPath, keyPath, tableFile, report);
                            });
        if (!outcome.done()) {
            // No half-made library is left behind.
            LibraryTransfer::discardNewLibrary(libraryPath);
            msgBox(outcome.cancelled ? QStringLiteral("已取消，字库“%1”没有建立。").arg(name)
                                     : QStringLiteral("字库“%1”没有建立，因为字表有错：\n%2").arg(name, outcome.error),
                   title, MsgButtons::Ok, outcome.cancelled ? MsgIcon::Information : MsgIcon::Exclamation);
            return;
        }
    }
    if (!switchLibrary(libraryPath))
        return;
    msgBox(tableFile.isEmpty() ? QStringLiteral("已建立空字库“%1”，现在打开的就是它。\n用“导入字表...”或“字库管理”加入生字。").arg(name)
                               : QStringLiteral("已建立字库“%1”，从字表导入了 %2 个字。").arg(name).arg(added),
           title, MsgButtons::Ok, MsgIcon::Information);
}

void LibrariesFeature::importTable()
{
    const QString title = QStringLiteral("导入字表");
    const QString table = LibraryFiles::ask(m_shell.widget(), LibraryFiles::Purpose::OpenTable);
    if (table.isEmpty())
        return;
    m_shell.StopSpeakCommand();
    const QString libraryPath = DataPaths::libraryFile();
    const QString keyPath = DataPaths::keyFileFor(libraryPath);
    const QString name = openLibraryName();
    int added = 0;
    const JobOutcome outcome =
        runWithProgress(m_shell.widget(), title, QStringLiteral("正在把“%1”导入字库“%2”……").arg(native(table), name),
                        [&](const Progress &report) {
                            added = LibraryTransfer::importTable(libraryPath, keyPath, table, report);
                        });
    if (outcome.cancelled) {
        msgBox(QStringLiteral("导入已取消，字库“%1”没有改动。").arg(name), title, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (!outcome.error.isEmpty()) {
        msgBox(QStringLiteral("没有导入任何字，字库“%1”没有改动：\n%2").arg(name, outcome.error), title, MsgButtons::Ok,
               MsgIcon::Exclamation);
        return;
    }
    m_shell.RefreshAfterLibraryChange();
    msgBox(QStringLiteral("已从“%1”导入 %2 个字到字库“%3”。").arg(native(table)).arg(added).arg(name), title,
           MsgButtons::Ok, MsgIcon::Information);
}

void LibrariesFeature::exportTable()
{
    const QString title = QStringLiteral("导出字表");
    const QString name = openLibraryName();
    const int selected = m_shell.state().CardRecordset ? m_shell.session().count() : 0;
    ExportScopeDialog scope(name, selected, m_shell.widget());
    if (Windows::showModal(&scope) != QDialog::Accepted)
        return;
    const bool selectionOnly = scope.selectionOnly() && selected > 0;
    const QString table = LibraryFiles::ask(m_shell.widget(), LibraryFiles::Purpose::SaveTable, name + QStringLiteral(".tsv"));
    if (table.isEmpty())
        return;
    const QString libraryPath = DataPaths::libraryFile();
    const QString keyPath = DataPaths::keyFileFor(libraryPath);
    const SelectQuery query = m_shell.session().query();
    int written = 0;
    const JobOutcome outcome =
        runWithProgress(m_shell.widget(), title, QStringLiteral("正在导出到“%1”……").arg(native(table)), [&](const Progress &report) {
            written = LibraryTransfer::exportTable(libraryPath, keyPath, selectionOnly ? &query : nullptr, table, report);
        });
    if (outcome.cancelled)
        msgBox(QStringLiteral("导出已取消，没有写文件。"), title, MsgButtons::Ok, MsgIcon::Information);
    else if (!outcome.error.isEmpty())
        msgBox(QStringLiteral("没有导出：\n%1").arg(outcome.error), title, MsgButtons::Ok, MsgIcon::Exclamation);
    else
        msgBox(QStringLiteral("已把%1的 %2 个字导出到“%3”。")
                   .arg(selectionOnly ? QStringLiteral("当前选择") : QStringLiteral("字库“%1”").arg(name))
                   .arg(written)
                   .arg(native(table)),
               title, MsgButtons::Ok, MsgIcon::Information);
}

void LibrariesFeature::shareLibrary()
{
    const QString title = QStringLiteral("分享字库");
    const QString name = openLibraryName();
    const QString package =
        LibraryFiles::ask(m_shell.widget(), LibraryFiles::Purpose::SavePackage, name + u'.' + Package::Suffix);
    if (package.isEmpty())
        return;
    const QString libraryPath = DataPaths::libraryFile();
    const QString keyPath = DataPaths::keyFileFor(libraryPath);
    const JobOutcome outcome =
        runWithProgress(m_shell.widget(), title, QStringLiteral("正在写字库包“%1”……").arg(native(package)),
                        [&](const Progress &) { LibraryTransfer::share(libraryPath, keyPath, name, package); });
    if (!outcome.done()) {
        msgBox(outcome.cancelled ? QStringLiteral("已取消，没有写字库包。") : QStringLiteral("没有写成字库包：\n%1").arg(outcome.error),
               title, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    msgBox(QStringLiteral("字库“%1”已写成字库包“%2”。\n把这个文件交给家长：在 Zilumo 中打开它（“选择字库...”里的“其他文件...”），"
                          "或者用 zilumo 文件名 打开，它就装进家长的字库里。")
               .arg(name, native(package)),
           title, MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace zilumo
