#pragma once

#include <QString>

// Where the program finds what it ships and where it keeps the user's data.
//
// A portable copy keeps everything beside the executable: when the program's
// folder is writable and holds a library, the library, its key file,
// "Setting.sys" and "datelog.txt" stay there. An installed program ("bin/"
// under a prefix, its data in "share/zilumo") keeps them in the user's data
// folder instead, into which the shipped default library is copied on first
// use; the installed files are never written.
namespace zilumo::DataPaths {

// The folder of the data shipped with the program: "share/zilumo" under the
// installation prefix when it exists beside the executable's folder, else the
// executable's folder itself (a portable copy or a build folder).
QString sharedDataFolder(const QString &programFolder);
QString sharedDataFolder();
// A file or folder of the shipped data, e.g. sharedDataPath("reading") for a
// folder shipped with zilumo_ship_data(reading …) in CMakeLists.txt.
QString sharedDataPath(const QString &relativePath);

// The folder of one shipped library ("default", "revised", …) under the
// shared data folder's "libraries/".
QString shippedLibraryFolder(const QString &programFolder, const QString &name = QStringLiteral("default"));

// The user's data folder (QStandardPaths::AppDataLocation).
QString userDataFolder();

// True when the program's folder is used for the user's data: it is writable
// and holds a library.
bool isPortable(const QString &programFolder);

struct Preparation {
    QString folder;          // the folder for library, key file, settings and log
    bool portable = false;   // the program's own folder
    bool copiedLibrary = false;  // the shipped default library was copied into it now
    QString problem;         // why the shipped library could not be copied, or empty
};

// Chooses the data folder for a program in programFolder. For the user's
// folder it creates the folder and, when it holds no library, copies the
// shipped default library and its key file into it (never over an existing
// library): the installed one, or the one beside a program whose folder is
// not writable. Sets nothing.
Preparation prepare(const QString &programFolder, const QString &userFolder);
// The problem of a data folder that cannot be made or written to: the
// folder, the reason and what to do, in Chinese.
QString unwritableFolderMessage(const QString &folder);

// prepare() for this program and the user's data folder; makes the result
// the program folder of Program::folder().
Preparation prepareForStart();

// The library the program opens: the file given on the command line, or
// "CnWord.mdb" in the program folder (spelt as on disk).
QString libraryFile();
void setLibraryFile(const QString &path);  // empty: the program folder's library

// The key file of a library: the file of the same name ending in ".key"
// beside it, or else "CnWord.key" in its folder.
QString keyFileFor(const QString &libraryPath);

}  // namespace zilumo::DataPaths
