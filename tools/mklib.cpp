// zilumo-mklib: builds the character library "CnWord.mdb" and its key file
// "CnWord.key" from the UTF-8 source table, or exports a library back to it.
//
//   zilumo-mklib [--keep-existing] [--readings READINGS.tsv] --out DIR SOURCE.tsv
//   zilumo-mklib --export DIR OUT.tsv
//
// --readings stores reviewed readings ("text<TAB>pinyin" lines) in the
// library's table "reading".

#include "app/FileSafety.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/Readings.h"
#include "library/SourceTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace zilumo;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: zilumo-mklib [--keep-existing] [--readings READINGS.tsv] --out DIR SOURCE.tsv\n"
                           "       zilumo-mklib --export DIR OUT.tsv\n";
    return 2;
}

int build(const QString &dir, const QString &sourcePath, bool keepExisting, const QString &readingsPath)
{
    QTextStream out(stdout);
    // A build stopped by a kill leaves its temporary file (and the engine's
    // journal of it); they are no library, and go now.
    const QString temporary = QDir(dir).filePath(LibraryFileName + QStringLiteral(".part"));
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    // The library is found by the rule the program uses (any letter case);
    // its key file is then never touched.
    const QString existing = libraryPathIn(dir);
    if (QFileInfo::exists(existing)) {
        if (keepExisting) {
            out << "zilumo-mklib: keeping the existing library " << existing << "\n";
            return 0;
        }
        QTextStream(stderr) << "zilumo-mklib: " << existing << " exists; remove it first\n";
        return 1;
    }
    const QString libraryPath = QDir(dir).filePath(LibraryFileName);
    const QString keyPath = keyFilePathIn(dir);
    const QList<SourceRecord> records = SourceTable::read(sourcePath);
    const QHash<QString, QString> readings =
        readingsPath.isEmpty() ? QHash<QString, QString>() : ReviewedReadings::readFile(readingsPath);
    QDir().mkpath(dir);
    const LibraryKeys keys = LibraryKeys::generate();
    const FieldCodec codec(keys);
    // Build into a temporary file so that a failure never leaves half a library.
    {
        auto db = Database::create(temporary, keys.password);
        SourceTable::store(*db, codec, records);
        for (auto it = readings.begin(); it != readings.end(); ++it)
            ReviewedReadings::store(*db, it.key(), it.value());
        db->close();
    }
    keys.save(keyPath);
    if (!QFile::rename(temporary, libraryPath)) {
        QFile::remove(temporary);
        QTextStream(stderr) << "zilumo-mklib: cannot create " << libraryPath << "\n";
        return 1;
    }
    FileSafety::syncFolder(libraryPath);
    out << "zilumo-mklib: wrote " << records.size() << " records to " << libraryPath << "\n";
    return 0;
}

int exportLibrary(const QString &dir, const QString &outPath)
{
    const LibraryKeys keys = LibraryKeys::load(keyFilePathIn(dir));
    auto db = Database::open(libraryPathIn(dir), keys.password);
    const FieldCodec codec(keys);
    SourceTable::write(outPath, SourceTable::load(*db, codec));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 3 && args[0] == QStringLiteral("--export"))
            return exportLibrary(args[1], args[2]);
        bool keepExisting = false;
        if (!args.isEmpty() && args[0] == QStringLiteral("--keep-existing")) {
            keepExisting = true;
            args.removeFirst();
        }
        QString readingsPath;
        if (args.size() >= 2 && args[0] == QStringLiteral("--readings")) {
            readingsPath = args[1];
            args = args.mid(2);
        }
        if (args.size() != 3 || args[0] != QStringLiteral("--out"))
            return usage();
        return build(args[1], args[2], keepExisting, readingsPath);
    } catch (const RuntimeError &error) {
        QTextStream(stderr) << "zilumo-mklib: " << error.description() << " (" << error.number()
                            << (error.detail().isEmpty() ? QString() : QStringLiteral(": ") + error.detail()) << ")\n";
        return 1;
    }
}
