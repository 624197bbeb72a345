#include "app/Program.h"

#include "app/Conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zilumo::Program {

namespace {
QString &folderOverride()
{
    static QString path;
    return path;
}
}  // namespace

QString title() { return QStringLiteral("Zilumo"); }

QString versionText()
{
    return Conversions::signedNumberText(VersionMajor) + u'.' + Conversions::signedNumberText(VersionMinor)
           + u'.' + QString::number(VersionRevision);
}

QString plainVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

QString folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void setFolder(const QString &path) { folderOverride() = path; }

QString pathInFolder(const QString &fileName) { return QDir(folder()).filePath(fileName); }

bool fileExists(const QString &path) { return !findFile(path).isEmpty(); }

QString findFile(const QString &path)
{
    // File names are matched without regard to letter case, as the library's
    // own names ("cnWord.mdb", "CnWord.mdb") expect.
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    const QDir dir = info.dir();
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

}  // namespace zilumo::Program
