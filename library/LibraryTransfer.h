#pragma once

#include "app/BackgroundJob.h"

#include <QString>

// The program's own work on whole libraries: a table in, a table out, a new
// empty library and a package of the open one. Each opens its own connection
// to the library, so it can run off the window thread while the window keeps
// the library open; each reports its progress and stops when the report
// throws (a cancelled job).
namespace zilumo {
struct SelectQuery;
}

namespace zilumo::LibraryTransfer {

// Reads a table file (TSV or CSV, UTF-8 or GB18030) and adds its records to
// the library in one transaction: all of them or, on a bad line, a failed
// write or a cancel, none. Returns how many were added. Throws RuntimeError
// naming the line and the field of the first bad line.
int importTable(const QString &libraryPath, const QString &keyPath, const QString &tablePath, const Progress &report);

// Writes the records of the library (all of them when query is null, else
// those the query selects, in its order) to a table file: CSV when the name
// ends in ".csv", else TSV. The file is replaced only once complete. Returns
// how many were written.
int exportTable(const QString &libraryPath, const QString &keyPath, const SelectQuery *query,
                const QString &tablePath, const Progress &report);

// Makes an empty library with its key file in a folder of its own under
// librariesFolder, with name stored as its edition name. Returns the
// library's path. Throws RuntimeError when that folder holds a library
// already or cannot be written; a failure leaves no library behind.
QString createLibrary(const QString &librariesFolder, const QString &name);

// Removes a library that createLibrary() just made (its library, key and
// journal files) and then its folder only when nothing else is in it: a
// folder that holds anything the program did not just write is never removed.
void discardNewLibrary(const QString &libraryPath);

// Writes a package of the library's contents under name (Package::write):
// the library is read while a read transaction holds it, so a write from the
// window cannot change it half-way.
void share(const QString &libraryPath, const QString &keyPath, const QString &name, const QString &packagePath);

}  // namespace zilumo::LibraryTransfer
