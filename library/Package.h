#pragma once

#include "library/LessonTitles.h"
#include "library/SourceTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// A library package (".zilumo"): a library's contents and its name in one
// file, so a library travels as one attachment and opens with one action.
//
// The database engine never opens a file that came from outside, so a package
// carries no library file: it holds the library's contents as text in the
// program's own formats, read by the program's own parsers, and installing
// builds a fresh library with a key of its own from them.
//
// Format version 2: a mark ("ZILUMO-PACKAGE"), the version, then (Qt data
// stream, Qt 6.0) the name, the records as a tab-separated table
// (SourceTable::format, UTF-8), the lesson titles as a titles file
// (LessonTitles::format, UTF-8), the reviewed readings as "text<TAB>pinyin"
// lines (UTF-8) and the edition name; a SHA-256 sum over all of it closes the
// file. A package whose mark, sum or contents do not fit is refused as
// damaged; a package of version 1 (which carried a library file and its key
// file) is refused with a request for a new package.
namespace zilumo::Package {

inline const QString Suffix = QStringLiteral("zilumo");
constexpr unsigned Version = 2;
// The largest package read, refused before it is read: far beyond any
// library (the default library's 2,510 records make about 250 KB), and room
// for a table of SourceTable::MaxFileBytes with its titles and readings.
constexpr qint64 MaxSize = 20 * 1024 * 1024;
// The longest folder name an installed library gets from its package's name.
constexpr int MaxFolderNameLength = 60;

struct Contents {
    QString name;  // the library's name: the folder it is installed in
    QList<SourceRecord> records;
    QList<LessonTitles::Entry> titles;
    QHash<QString, QString> readings;  // text -> pinyin
    QString edition;                   // the edition name stored in the library, or empty
};

// The package's bytes of the contents.
QByteArray encode(const Contents &contents);
// The contents of a package's bytes; name is the package's file name for
// messages. Throws RuntimeError (CannotOpenDatabase) when they are not a
// package of this version or are damaged.
Contents decode(const QByteArray &bytes, const QString &name);

// Packs the library at libraryPath (opened with the key file at keyPath, the
// program's own library) under name: its records, titles, readings and
// edition name, read in one read transaction. Throws RuntimeError when the
// library cannot be read or the package cannot be written.
void write(const QString &libraryPath, const QString &keyPath, const QString &name, const QString &packagePath);
// Packs the library of a folder under the folder's name.
void pack(const QString &folder, const QString &packagePath);

// Reads and checks a package. Throws RuntimeError (CannotOpenDatabase)
// naming the file when it is not a package, is of the old format or is
// damaged.
Contents read(const QString &packagePath);

// The folder a package's library is installed in under librariesFolder.
QString installFolder(const QString &librariesFolder, const QString &name);

// Builds a library with a new key from a package's contents in a folder of
// its own beside installFolder(librariesFolder, name) and then switches it
// in: the folder of a library there already is renamed away, the new one
// renamed in, the old one removed. A kill at any moment leaves the old
// library (with its key and marks) or the new one, and the next
// recoverInstalls() removes what is left over. When a library is there
// already, confirmOverwrite is asked with its path and nothing is written
// unless it says yes. Returns the installed library's path, or an empty
// string when the user kept the existing one. Throws RuntimeError on a
// damaged package or a failed write (the existing library is then left as it
// was).
QString install(const QString &packagePath, const QString &librariesFolder,
                const std::function<bool(const QString &existingLibrary)> &confirmOverwrite);

// Finishes what a stopped install left in librariesFolder: a library being
// built is removed; an old library renamed away is put back when no library
// took its place, else removed.
void recoverInstalls(const QString &librariesFolder);

// The folder of the user's installed libraries in the data folder.
QString librariesFolder(const QString &dataFolder);

// Opens a package given to the program: installs it among the libraries of
// the data folder and returns the library to open. An installed library of
// the same name is replaced only when the user says yes in a box, else that
// one is opened unchanged. A damaged or old package is reported in a box and
// gives an empty string (the program then opens its usual library). The
// library opened is the chosen one from then on (LibraryChoice::remember).
QString openForStart(const QString &packagePath, const QString &dataFolder);

}  // namespace zilumo::Package
