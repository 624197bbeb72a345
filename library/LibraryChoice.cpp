#include "library/LibraryChoice.h"

#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"
#include "library/Package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#include "app/DataPaths.h"

namespace zilumo::LibraryChoice {

namespace {

const QString ChoiceFile = QStringLiteral("Library.ini");
const QString ChoiceKey = QStringLiteral("library/open");

// Shipped libraries besides the default one: folder name and chooser name.
QList<std::pair<QString, QString>> otherShipped() { return {{RevisedFolder, RevisedName}}; }

void copyInto(const QString &fromFolder, const QString &toFolder, const QString &file)
{
    const QString target = QDir(toFolder).filePath(file);
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    QFile source(QDir(fromFolder).filePath(file));
    if (!source.copy(part) || !QFile::rename(part, target)) {
        QFile::remove(part);
        throw RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("LibraryChoice"),
                           QStringLiteral("不能把 %1 复制到 %2：%3").arg(source.fileName(), target, source.errorString()));
    }
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QList<Entry> available(const QString &programFolder, const QString &dataFolder)
{
    QList<Entry> entries;
    // With a second edition shipped, the data folder's library (a copy of
    // the shipped default library) is named by its edition as well.
    const bool editions = QFileInfo::exists(
        QDir(DataPaths::shippedLibraryFolder(programFolder, RevisedFolder)).filePath(LibraryFileName));
    entries << Entry{editions ? DefaultName : QStringLiteral("默认字库"), QDir(dataFolder).filePath(LibraryFileName),
                     QString()};
    const QString libraries = Package::librariesFolder(dataFolder);
    Package::recoverInstalls(libraries);
    QStringList taken;
    for (const auto &[folder, name] : otherShipped()) {
        const QString shipped = DataPaths::shippedLibraryFolder(programFolder, folder);
        if (!QFileInfo::exists(QDir(shipped).filePath(LibraryFileName)))
            continue;
        entries << Entry{name, QDir(libraries).filePath(folder + u'/' + LibraryFileName), shipped};
        taken << folder;
    }
    const QStringList installed = QDir(libraries).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : installed) {
        const QString library = QDir(libraries).filePath(folder + u'/' + LibraryFileName);
        if (!taken.contains(folder) && QFileInfo::exists(library))
            entries << Entry{folder, library, QString()};
    }
    return entries;
}

QString prepare(const Entry &entry)
{
    if (entry.shippedFrom.isEmpty() || QFileInfo::exists(entry.libraryPath))
        return entry.libraryPath;
    const QString folder = QFileInfo(entry.libraryPath).path();
    if (!QDir().mkpath(folder))
        throw RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("LibraryChoice"),
                           QStringLiteral("不能建立文件夹 %1").arg(folder));
    // The key first: a library is never there without its key file.
    copyInto(entry.shippedFrom, folder, KeyFileName);
    copyInto(entry.shippedFrom, folder, LibraryFileName);
    return entry.libraryPath;
}

QList<Entry> editions(const QString &programFolder, const QString &dataFolder)
{
    QList<Entry> entries = available(programFolder, dataFolder);
    entries.erase(std::remove_if(entries.begin() + 1, entries.end(),
                                 [](const Entry &entry) { return entry.shippedFrom.isEmpty(); }),
                  entries.end());
    // The revised edition first: it is the one a new user starts on.
    if (entries.size() > 1)
        std::rotate(entries.begin(), entries.begin() + 1, entries.end());
    return entries;
}

QString newUserLibrary(const QString &programFolder, const QString &dataFolder)
{
    const QList<Entry> offered = editions(programFolder, dataFolder);
    if (offered.size() < 2)
        return QString();
    return prepare(offered.first());
}

QString remembered(const QString &dataFolder)
{
    Package::recoverInstalls(Package::librariesFolder(dataFolder));
    const QSettings settings(QDir(dataFolder).filePath(ChoiceFile), QSettings::IniFormat);
    const QString path = settings.value(ChoiceKey).toString();
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

bool isOwnLibrary(const QString &libraryPath, const QString &programFolder, const QString &dataFolder)
{
    const QString file = QFileInfo(libraryPath).canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString &folder : {dataFolder, DataPaths::shippedLibraryFolder(programFolder, QString())}) {
        const QString own = QFileInfo(folder).canonicalFilePath();
        if (!own.isEmpty() && file.startsWith(own + u'/'))
            return true;
    }
    return false;
}

QString foreignLibraryMessage(const QString &libraryPath)
{
    return QStringLiteral("“%1”是别处来的字库文件。为了安全，程序只打开自己建的字库，不打开别处来的字库文件。\n"
                          "请让对方在 Zilumo 里用“分享字库...”把字库做成字库包（.zilumo），再用“其他文件…”打开字库包。")
        .arg(QFileInfo(libraryPath).fileName());
}

void remember(const QString &dataFolder, const QString &libraryPath)
{
    QSettings settings(QDir(dataFolder).filePath(ChoiceFile), QSettings::IniFormat);
    settings.setValue(ChoiceKey, libraryPath);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("LibraryChoice"),
                           QStringLiteral("不能写入 %1").arg(settings.fileName()));
}

QString displayName(const QString &libraryPath, const QString &storedName)
{
    if (!storedName.trimmed().isEmpty())
        return storedName.trimmed();
    const QFileInfo file(libraryPath);
    if (file.fileName() == LibraryFileName)
        return QFileInfo(file.path()).fileName();
    return file.completeBaseName();
}

QString openName(Database *db)
{
    const QString stored = db ? storedName(*db) : QString();
    const QString path = DataPaths::libraryFile();
    const bool isDefault = QFileInfo(path) == QFileInfo(Program::pathInFolder(LibraryFileName));
    return stored.isEmpty() && isDefault ? QStringLiteral("默认字库") : displayName(path, stored);
}

QString storedName(Database &db)
{
    try {
        auto set = db.openRecordset(SelectQuery{QStringLiteral("Select name from edition"), {}});
        return set->recordCount() > 0 ? set->field(QStringLiteral("name")).toString() : QString();
    } catch (const RuntimeError &) {
        return QString();  // a library without the table: its folder names it
    }
}

void storeName(Database &db, const QString &name)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS edition (name TEXT)"));
    db.execute(QStringLiteral("DELETE FROM edition"));
    db.execute(QStringLiteral("INSERT INTO edition (name) VALUES (?)"), {name});
}

QString forStart(const QString &libraryPath, const QString &programFolder, const QString &dataFolder)
{
    Package::recoverInstalls(Package::librariesFolder(dataFolder));
    if (isOwnLibrary(libraryPath, programFolder, dataFolder))
        return libraryPath;
    msgBox(foreignLibraryMessage(libraryPath), QStringLiteral("打开字库"), MsgButtons::Ok, MsgIcon::Exclamation);
    return remembered(dataFolder);
}

}  // namespace zilumo::LibraryChoice
