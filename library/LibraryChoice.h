#pragma once

#include <QList>
#include <QString>

// The libraries the user can choose in the program, and the choice kept
// across starts.
//
// The choices are the library of the data folder (the default library, which
// a start copies there from the shipped one), the other shipped libraries
// ("revised" when the program ships it; copied into the data folder on first
// use, so the installed files are never written), and every library installed
// among the user's libraries (packages). The choice is kept in "Library.ini"
// in the data folder, so "Setting.sys" keeps its five lines.
namespace zilumo {
class Database;
}

namespace zilumo::LibraryChoice {

// The shipped editions: the default library (the books used before the 2024
// revision) and the revised books, each with the name stored in it and shown
// in the chooser.
inline const QString RevisedFolder = QStringLiteral("revised");
inline const QString RevisedName = QStringLiteral("人教版·修订版");
inline const QString DefaultName = QStringLiteral("人教版·旧版");

struct Entry {
    QString name;         // as the chooser lists it
    QString libraryPath;  // the library the program opens
    QString shippedFrom;  // a shipped library folder copied to libraryPath's folder on first use, or empty
};

QList<Entry> available(const QString &programFolder, const QString &dataFolder);

// The shipped editions (the data folder's library and the revised one), the
// revised one first; a single entry when the program ships one edition.
QList<Entry> editions(const QString &programFolder, const QString &dataFolder);

// The library a new user starts on: the revised edition, prepared in the
// data folder, when the program ships it; else an empty string (the data
// folder's library). Throws RuntimeError when the copy fails.
QString newUserLibrary(const QString &programFolder, const QString &dataFolder);

// The library an entry opens, after copying a shipped library into the data
// folder when it is not there yet (never over an existing one). Throws
// RuntimeError when the copy fails.
QString prepare(const Entry &entry);

// The library chosen last, when it still exists; else an empty string. An
// install a kill stopped is finished or undone first, so the library it was
// replacing is found.
QString remembered(const QString &dataFolder);

// Whether a library file picked by the user is one of the program's own (the
// data folder's libraries, the shipped ones). The database engine never opens
// a library file from elsewhere, which a crafted file could crash or steer:
// such a library comes as a package.
bool isOwnLibrary(const QString &libraryPath, const QString &programFolder, const QString &dataFolder);
// The message that refuses a library file from elsewhere.
QString foreignLibraryMessage(const QString &libraryPath);
// The library to open for a library file named on the command line: the file
// itself when it is one of the program's own (isOwnLibrary); else the
// refusal is shown (foreignLibraryMessage) and the remembered library opens,
// so the engine never opens a file from elsewhere.
QString forStart(const QString &libraryPath, const QString &programFolder, const QString &dataFolder);
void remember(const QString &dataFolder, const QString &libraryPath);

// The name a library shows in the status bar: the edition name stored in its
// table "edition" when it has one, else the name of its folder.
QString displayName(const QString &libraryPath, const QString &storedName);
// The name of the open library (the library file in use, open as db when
// given) as the chooser and the status bar show it: its stored edition name,
// else "默认字库" for the program's own library, else its folder's name.
QString openName(Database *db);
// The edition name stored in a library (table "edition", column "name"), or
// an empty string when it has none.
QString storedName(Database &db);
// Stores the edition name in a library (table "edition", made when missing).
void storeName(Database &db, const QString &name);

}  // namespace zilumo::LibraryChoice
