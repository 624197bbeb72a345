#include "app/DataPaths.h"

#include "app/Program.h"
#include "library/LibraryKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef ZILUMO_RELATIVE_DATA_DIR
#define ZILUMO_RELATIVE_DATA_DIR "../share/zilumo"
#endif

namespace zilumo::DataPaths {

namespace {

QString &libraryOverride()
{
    static QString path;
    return path;
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Copies a file through a temporary name, so that an interrupted copy never
// leaves a file that looks complete.
QString copyFile(const QString &from, const QString &to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    QFile source(from);
    if (!source.copy(part))
        return QStringLiteral("不能复制 %1 到 %2：%3").arg(from, to, source.errorString());
    QFile copy(part);
    copy.setPermissions(OwnerOnly);
    QFile::remove(to);  // a key file left without its library
    if (!copy.rename(to)) {
        const QString why = copy.errorString();
        QFile::remove(part);
        return QStringLiteral("不能写入 %1：%2").arg(to, why);
    }
    return QString();
}

}  // namespace

QString sharedDataFolder(const QString &programFolder)
{
    const QString installed =
        QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(ZILUMO_RELATIVE_DATA_DIR)));
    if (QFileInfo(installed).isDir())
        return installed;
    return QDir::cleanPath(programFolder);
}

QString sharedDataFolder() { return sharedDataFolder(QCoreApplication::applicationDirPath()); }

QString sharedDataPath(const QString &relativePath) { return QDir(sharedDataFolder()).filePath(relativePath); }

QString shippedLibraryFolder(const QString &programFolder, const QString &name)
{
    return QDir(sharedDataFolder(programFolder)).filePath(QStringLiteral("libraries/") + name);
}

QString userDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

bool isPortable(const QString &programFolder)
{
    return QFileInfo(programFolder).isWritable()
           && Program::fileExists(QDir(programFolder).filePath(LibraryFileName));
}

QString unwritableFolderMessage(const QString &folder)
{
    // The reason: the nearest part of the path that exists says it.
    QFileInfo part(folder);
    while (!part.exists() && !part.isSymLink() && part.absoluteFilePath() != part.absolutePath())
        part = QFileInfo(part.absolutePath());
    QString reason;
    if (part.isSymLink() && !part.exists())
        reason = QStringLiteral("“%1”是一个指向不存在位置的链接").arg(part.absoluteFilePath());
    else if (!part.isDir())
        reason = QStringLiteral("“%1”是一个文件，不是文件夹").arg(part.absoluteFilePath());
    else if (!part.isWritable())
        reason = QStringLiteral("当前用户没有写入“%1”的权限").arg(part.absoluteFilePath());
    else
        reason = QStringLiteral("它所在的磁盘是只读的或已满");
    return QStringLiteral("程序的数据文件夹“%1”不能写入：%2。\r\n"
                          "程序要在这里保存字库、设置和学习记录。请检查这个文件夹和它上面各层文件夹的权限，"
                          "或者让它所在的磁盘可以写入。")
        .arg(QDir::toNativeSeparators(folder), reason);
}

Preparation prepare(const QString &programFolder, const QString &userFolder)
{
    Preparation result;
    if (isPortable(programFolder)) {
        result.folder = QDir::cleanPath(programFolder);
        result.portable = true;
        return result;
    }
    result.folder = QDir::cleanPath(userFolder);
    const QDir user(result.folder);
    if (!user.mkpath(QStringLiteral(".")) || !QFileInfo(result.folder).isWritable()) {
        result.problem = unwritableFolderMessage(result.folder);
        return result;
    }
    if (Program::fileExists(user.filePath(LibraryFileName)))
        return result;
    // The installed default library, or the one beside a portable copy in a
    // folder the user cannot write to.
    QString library, key;
    for (const QString &folder : {shippedLibraryFolder(programFolder), programFolder}) {
        library = Program::findFile(QDir(folder).filePath(LibraryFileName));
        key = Program::findFile(QDir(folder).filePath(KeyFileName));
        if (!library.isEmpty() && !key.isEmpty() && QFileInfo(library).isReadable() && QFileInfo(key).isReadable())
            break;
        library.clear();
    }
    if (library.isEmpty() || key.isEmpty()) {
        result.problem = QStringLiteral("找不到或不能读取随程序安装的字库 %1")
                             .arg(QDir(shippedLibraryFolder(programFolder)).filePath(LibraryFileName));
        return result;
    }
    // The key first: a library without its key file would stop the next start
    // from copying again.
    result.problem = copyFile(key, user.filePath(KeyFileName));
    if (result.problem.isEmpty())
        result.problem = copyFile(library, user.filePath(LibraryFileName));
    result.copiedLibrary = result.problem.isEmpty();
    return result;
}

Preparation prepareForStart()
{
    const Preparation result = prepare(QCoreApplication::applicationDirPath(), userDataFolder());
    Program::setFolder(result.portable ? QString() : result.folder);
    return result;
}

QString libraryFile()
{
    if (!libraryOverride().isEmpty())
        return libraryOverride();
    const QString path = Program::pathInFolder(LibraryFileName);
    const QString onDisk = Program::findFile(path);
    return onDisk.isEmpty() ? path : onDisk;
}

void setLibraryFile(const QString &path) { libraryOverride() = path; }

QString keyFileFor(const QString &libraryPath)
{
    const QFileInfo library(libraryPath);
    const QString sameName = Program::findFile(library.dir().filePath(library.completeBaseName() + QStringLiteral(".key")));
    if (!sameName.isEmpty())
        return sameName;
    const QString path = library.dir().filePath(KeyFileName);
    const QString onDisk = Program::findFile(path);
    return onDisk.isEmpty() ? path : onDisk;
}

}  // namespace zilumo::DataPaths
