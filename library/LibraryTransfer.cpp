#include "library/LibraryTransfer.h"

#include "app/FileSafety.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/Package.h"
#include "library/SourceTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zilumo::LibraryTransfer {

namespace {
const QString Source = QStringLiteral("LibraryTransfer");
}

int importTable(const QString &libraryPath, const QString &keyPath, const QString &tablePath, const Progress &report)
{
    const LibraryKeys keys = LibraryKeys::load(keyPath);
    const QList<SourceRecord> records = SourceTable::read(tablePath);
    auto db = Database::open(libraryPath, keys.password);
    SourceTable::store(*db, FieldCodec(keys), records, report);
    db->close();
    return int(records.size());
}

int exportTable(const QString &libraryPath, const QString &keyPath, const SelectQuery *query,
                const QString &tablePath, const Progress &report)
{
    const LibraryKeys keys = LibraryKeys::load(keyPath);
    auto db = Database::open(libraryPath, keys.password);
    const FieldCodec codec(keys);
    const QList<SourceRecord> records =
        query ? SourceTable::load(*db, codec, *query, report) : SourceTable::load(*db, codec, report);
    db->close();
    if (report)
        report(records.size(), records.size());  // the last chance to cancel before the file is replaced
    SourceTable::write(tablePath, records);
    return int(records.size());
}

QString createLibrary(const QString &librariesFolder, const QString &name)
{
    const QString folder = Package::installFolder(librariesFolder, name);
    if (QFileInfo::exists(libraryPathIn(folder)))
        throw RuntimeError(ErrorNumber::PathFileAccess, Source,
                           QStringLiteral("已经有一个叫“%1”的字库了，请换一个名字。").arg(name.trimmed()));
    if (!QDir().mkpath(folder))
        throw RuntimeError(ErrorNumber::PathFileAccess, Source, QStringLiteral("不能建立文件夹 %1").arg(folder));
    const QString libraryPath = QDir(folder).filePath(LibraryFileName);
    const QString temporary = libraryPath + QStringLiteral(".part");
    QFile::remove(temporary);
    const LibraryKeys keys = LibraryKeys::generate();
    try {
        auto db = Database::create(temporary, keys.password);
        LibraryChoice::storeName(*db, name.trimmed());
        db->close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // The key first: a library is never there without its key file.
    keys.save(QDir(folder).filePath(KeyFileName));
    if (!QFile::rename(temporary, libraryPath)) {
        QFile::remove(temporary);
        throw RuntimeError(ErrorNumber::PathFileAccess, Source, QStringLiteral("不能建立字库文件 %1").arg(libraryPath));
    }
    FileSafety::syncFolder(libraryPath);
    return libraryPath;
}

void discardNewLibrary(const QString &libraryPath)
{
    const QFileInfo library(libraryPath);
    const QDir folder = library.dir();
    for (const QString &file : {library.fileName(), library.fileName() + QStringLiteral("-journal"),
                                library.fileName() + QStringLiteral(".part"), KeyFileName})
        QFile::remove(folder.filePath(file));
    // rmdir removes an empty folder only.
    QDir().rmdir(folder.path());
}

void share(const QString &libraryPath, const QString &keyPath, const QString &name, const QString &packagePath)
{
    Package::write(libraryPath, keyPath, name, packagePath);
}

}  // namespace zilumo::LibraryTransfer
