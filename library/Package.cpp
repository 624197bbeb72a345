#include "library/Package.h"

#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zilumo::Package {

namespace {

const QString Source = QStringLiteral("Package");
const QByteArray Mark = QByteArrayLiteral("ZILUMO-PACKAGE");
constexpr quint32 Version = 1;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorNumber::FileNotFound, Source, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw RuntimeError(ErrorNumber::PathFileAccess, Source, QStringLiteral("%1: %2").arg(path, file.errorString()));
}

QByteArray body(const Contents &contents)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Mark << Version << contents.name << contents.library << contents.key;
    return bytes;
}

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw RuntimeError(ErrorNumber::CannotOpenDatabase, Source,
                       QStringLiteral("字库包“%1”已损坏或不是字库包：%2").arg(QFileInfo(path).fileName(), why));
}

// Opens the library with its keys in a temporary folder: true when it is a
// library the program can read.
QString libraryProblem(const Contents &contents)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    try {
        writeFile(dir.filePath(LibraryFileName), contents.library);
        writeFile(dir.filePath(KeyFileName), contents.key);
        const LibraryKeys keys = LibraryKeys::load(dir.filePath(KeyFileName));
        auto db = Database::open(dir.filePath(LibraryFileName), keys.password);
        db->openRecordset(SelectQuery{QStringLiteral("Select * from word where 0"), {}});
        db->close();
    } catch (const RuntimeError &error) {
        return error.description();
    }
    return QString();
}

}  // namespace

void write(const QString &libraryPath, const QString &keyPath, const QString &name, const QString &packagePath)
{
    Contents contents{name, readFile(libraryPath), readFile(keyPath)};
    QByteArray bytes = body(contents);
    bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    writeFile(packagePath, bytes);
}

void pack(const QString &folder, const QString &packagePath)
{
    const QDir dir(folder);
    write(dir.filePath(LibraryFileName), dir.filePath(KeyFileName), QFileInfo(dir.absolutePath()).fileName(),
          packagePath);
}

Contents read(const QString &packagePath)
{
    const QByteArray bytes = readFile(packagePath);
    const int sumSize = QCryptographicHash::hashLength(QCryptographicHash::Sha256);
    if (!bytes.startsWith(QByteArray("\0\0\0\x0e", 4) + Mark))
        damaged(packagePath, QStringLiteral("它没有字库包的标记"));
    if (bytes.size() <= sumSize)
        damaged(packagePath, QStringLiteral("文件不完整"));
    const QByteArray content = bytes.left(bytes.size() - sumSize);
    if (QCryptographicHash::hash(content, QCryptographicHash::Sha256) != bytes.right(sumSize))
        damaged(packagePath, QStringLiteral("校验和不符，文件不完整或被改动"));
    QDataStream in(content);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray mark;
    quint32 version = 0;
    Contents contents;
    in >> mark >> version;
    if (version != Version)
        damaged(packagePath, QStringLiteral("格式版本 %1 不认识").arg(version));
    in >> contents.name >> contents.library >> contents.key;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        damaged(packagePath, QStringLiteral("内容不完整"));
    const QString problem = libraryProblem(contents);
    if (!problem.isEmpty())
        damaged(packagePath, QStringLiteral("其中的字库打不开（%1）").arg(problem));
    return contents;
}

QString installFolder(const QString &librariesFolder, const QString &name)
{
    QString folder = name;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : folder) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    // Blanks (any kind) and dots at either end go, until none is left: so
    // " ..", ". .." or "\u3000.." can never name the folder itself or the
    // one above it.
    QString previous;
    while (previous != folder) {
        previous = folder;
        folder = folder.trimmed();
        while (folder.startsWith(u'.'))
            folder.remove(0, 1);
        while (folder.endsWith(u'.'))
            folder.chop(1);
    }
    if (folder.isEmpty())
        folder = QStringLiteral("library");
    return QDir(librariesFolder).filePath(folder);
}

QString install(const QString &packagePath, const QString &librariesFolder,
                const std::function<bool(const QString &existingLibrary)> &confirmOverwrite)
{
    const Contents contents = read(packagePath);
    const QDir folder(installFolder(librariesFolder, contents.name));
    const QString libraryPath = folder.filePath(LibraryFileName);
    if (QFileInfo::exists(libraryPath) && !confirmOverwrite(libraryPath))
        return QString();
    if (!folder.mkpath(QStringLiteral(".")))
        throw RuntimeError(ErrorNumber::PathFileAccess, Source, QStringLiteral("%1: cannot create the folder").arg(folder.path()));
    // Each write replaces its file whole; when the library cannot be written
    // the previous key file is put back, so the old pair stays usable.
    const QString keyPath = folder.filePath(KeyFileName);
    const bool hadKey = QFileInfo::exists(keyPath);
    const QByteArray previousKey = hadKey ? readFile(keyPath) : QByteArray();
    writeFile(keyPath, contents.key);
    try {
        writeFile(libraryPath, contents.library);
    } catch (const RuntimeError &) {
        if (hadKey)
            writeFile(keyPath, previousKey);
        else
            QFile::remove(keyPath);
        throw;
    }
    return libraryPath;
}

QString librariesFolder(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("libraries")); }

QString openForStart(const QString &packagePath, const QString &dataFolder)
{
    try {
        QString kept;
        const QString installed =
            install(packagePath, librariesFolder(dataFolder), [&](const QString &existing) {
                kept = existing;
                const QString name = QFileInfo(QFileInfo(existing).path()).fileName();
                return msgBox(QStringLiteral("字库“%1”已经装过了。要用字库包里的字库替换它吗？\n"
                                             "选“否”打开已经装过的字库，不作改动。")
                                  .arg(name),
                              QStringLiteral("打开字库包"), MsgButtons::YesNo, MsgIcon::Question)
                       == MsgResult::Yes;
            });
        return installed.isEmpty() ? kept : installed;
    } catch (const RuntimeError &error) {
        msgBox(error.description(), QStringLiteral("打开字库包"), MsgButtons::Ok, MsgIcon::Stop);
        return QString();
    }
}

}  // namespace zilumo::Package
