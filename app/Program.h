#pragma once

#include <QString>

// What the program knows about itself: its title, version and folder.
namespace zilumo::Program {

inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;
inline constexpr int VersionRevision = 66;

QString title();             // "Zilumo"
QString versionText();       // " 1. 0.66": major and minor with the sign blank
QString plainVersionText();  // "1.0.66"

// The folder holding the library, its key file, the settings and the log.
// It is the executable's folder unless a test or the caller sets another.
QString folder();
void setFolder(const QString &path);
QString pathInFolder(const QString &fileName);

// File names are matched without regard to letter case: findFile returns the
// path with the name as it is spelt on disk, or an empty text.
bool fileExists(const QString &path);
QString findFile(const QString &path);

}  // namespace zilumo::Program
