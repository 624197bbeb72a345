#include "library/Package.h"

#include "app/FileSafety.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/Readings.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace zilumo::Package {

namespace {

const QString Source = QStringLiteral("Package");
const QByteArray Mark = QByteArrayLiteral("ZILUMO-PACKAGE");
// The folders of an install under way, beside the libraries: the library
// being built, and the library it replaces while the two change places.
const QString Building = QStringLiteral(".installing~");
const QString Replaced = QStringLiteral(".replaced~");

[[noreturn]] void damaged(const QString &name, const QString &why)
{
    throw RuntimeError(ErrorNumber::CannotOpenDatabase, Source,
                       QStringLiteral("字库包“%1”已损坏或不是字库包：%2").arg(name, why));
}

// Names the file or folder, not its whole path, which can be longer than the
// message box.
[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw RuntimeError(ErrorNumber::PathFileAccess, Source,
                       QStringLiteral("不能写入“%1”：%2").arg(QFileInfo(path).fileName(), why));
}

// Removes a folder an install made (a link is removed, never followed).
void removeInstallFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
}

// Builds a library with a new key in folder from the contents.
void build(const QString &folder, const Contents &contents)
{
    if (!QDir().mkpath(folder))
        cannotWrite(folder, QStringLiteral("不能建立文件夹"));
    const LibraryKeys keys = LibraryKeys::generate();
    keys.save(QDir(folder).filePath(KeyFileName));
    auto db = Database::create(QDir(folder).filePath(LibraryFileName), keys.password);
    SourceTable::store(*db, FieldCodec(keys), contents.records);
    if (!contents.titles.isEmpty())
        LessonTitles::store(*db, contents.titles);
    db->beginTransaction();
    try {
        if (!contents.edition.isEmpty())
            LibraryChoice::storeName(*db, contents.edition);
        for (auto it = contents.readings.begin(); it != contents.readings.end(); ++it)
            ReviewedReadings::store(*db, it.key(), it.value());
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
    db->close();
}

}  // namespace

QByteArray encode(const Contents &contents)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Mark << quint32(Version) << contents.name << SourceTable::format(contents.records).toUtf8()
        << LessonTitles::format(contents.titles).toUtf8() << ReviewedReadings::format(contents.readings).toUtf8()
        << contents.edition;
    bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return bytes;
}

Contents decode(const QByteArray &bytes, const QString &name)
{
    const int sumSize = QCryptographicHash::hashLength(QCryptographicHash::Sha256);
    if (!bytes.startsWith(QByteArray("\0\0\0\x0e", 4) + Mark))
        damaged(name, QStringLiteral("它没有字库包的标记"));
    if (bytes.size() > MaxSize)
        damaged(name, QStringLiteral("文件大于 %1 MB，不会是字库包").arg(MaxSize / 1024 / 1024));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray mark;
    quint32 version = 0;
    in >> mark >> version;
    // The first format carried a library file, which the program no longer
    // opens when it comes from outside.
    if (in.status() == QDataStream::Ok && version == 1)
        throw RuntimeError(ErrorNumber::CannotOpenDatabase, Source,
                           QStringLiteral("字库包“%1”是旧格式的，里面装的是字库文件本身；为了安全，程序不再打开别处来的字库文件。\n"
                                          "请把这个字库包的来处告诉对方：请他用新版 Zilumo 的“分享字库...”重新做一个字库包，"
                                          "再把新的字库包发给你。")
                               .arg(name));
    if (bytes.size() <= sumSize + 22)
        damaged(name, QStringLiteral("文件不完整"));
    const QByteArray content = bytes.left(bytes.size() - sumSize);
    if (QCryptographicHash::hash(content, QCryptographicHash::Sha256) != bytes.right(sumSize))
        damaged(name, QStringLiteral("校验和不符，文件不完整或被改动"));
    if (version != Version)
        damaged(name, QStringLiteral("格式版本 %1 不认识，请用新版 Zilumo 打开").arg(version));
    QDataStream body(content);
    body.setVersion(QDataStream::Qt_6_0);
    QByteArray records, titles, readings;
    Contents contents;
    body >> mark >> version >> contents.name >> records >> titles >> readings >> contents.edition;
    if (body.status() != QDataStream::Ok || !body.atEnd())
        damaged(name, QStringLiteral("内容不完整"));
    if (records.size() > SourceTable::MaxFileBytes)
        damaged(name, QStringLiteral("字表大于 %1 MB，不会是字库的字表").arg(SourceTable::MaxFileBytes >> 20));
    // Each part is read by the program's own reader, which names the line of
    // a fault.
    auto text = [&](const QByteArray &part, const QString &what) {
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString decoded = utf8.decode(part);
        if (utf8.hasError())
            damaged(name, QStringLiteral("%1不是 UTF-8 文本").arg(what));
        return decoded;
    };
    try {
        contents.records = SourceTable::parse(text(records, QStringLiteral("字表")), QStringLiteral("字表"));
        contents.titles = LessonTitles::parse(text(titles, QStringLiteral("课题表")), QStringLiteral("课题表"));
        contents.readings = ReviewedReadings::parse(text(readings, QStringLiteral("读音表")), QStringLiteral("读音表"));
    } catch (const RuntimeError &error) {
        if (error.number() == ErrorNumber::CannotOpenDatabase)
            throw;
        damaged(name, error.description());
    }
    return contents;
}

void write(const QString &libraryPath, const QString &keyPath, const QString &name, const QString &packagePath)
{
    // The library is the program's own: read through the engine, in one read
    // transaction, so a write from the window cannot change it half-way.
    const LibraryKeys keys = LibraryKeys::load(keyPath);
    auto db = Database::open(libraryPath, keys.password);
    Contents contents;
    contents.name = name;
    db->beginTransaction();
    try {
        contents.records = SourceTable::load(*db, FieldCodec(keys));
        contents.titles = LessonTitles::entries(*db);
        contents.readings = ReviewedReadings::load(*db);
        contents.edition = LibraryChoice::storedName(*db);
    } catch (...) {
        db->rollback();
        throw;
    }
    db->rollback();
    db->close();
    const QByteArray bytes = encode(contents);
    // A package is written only when it installs: its records pass the same
    // checks as a table's.
    decode(bytes, QFileInfo(packagePath).fileName());
    QSaveFile file(packagePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(packagePath, file.errorString());
}

void pack(const QString &folder, const QString &packagePath)
{
    write(libraryPathIn(folder), keyFilePathIn(folder), QFileInfo(QDir(folder).absolutePath()).fileName(),
          packagePath);
}

Contents read(const QString &packagePath)
{
    const QString name = QFileInfo(packagePath).fileName();
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorNumber::FileNotFound, Source,
                           QStringLiteral("字库包“%1”打不开：%2").arg(name, file.errorString()));
    if (file.size() > MaxSize)
        damaged(name, QStringLiteral("文件大于 %1 MB，不会是字库包").arg(MaxSize / 1024 / 1024));
    return decode(file.readAll(), name);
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
    // A folder name has room for 255 bytes at most: a long name is cut to
    // MaxFolderNameLength characters (never inside a character).
    if (folder.size() > MaxFolderNameLength) {
        folder.truncate(MaxFolderNameLength);
        if (folder.back().isHighSurrogate())
            folder.chop(1);
        folder = folder.trimmed();
        while (folder.endsWith(u'.'))
            folder.chop(1);
    }
    if (folder.isEmpty())
        folder = QStringLiteral("library");
    return QDir(librariesFolder).filePath(folder);
}

void recoverInstalls(const QString &librariesFolder)
{
    const QDir libraries(librariesFolder);
    const QStringList names =
        libraries.entryList({Building + u'*', Replaced + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = libraries.filePath(name);
        if (name.startsWith(Building)) {
            removeInstallFolder(path);
            continue;
        }
        const QString target = libraries.filePath(name.mid(Replaced.size()));
        if (QFileInfo::exists(target))
            removeInstallFolder(path);
        else
            QDir().rename(path, target);
    }
    FileSafety::syncFolder(libraries.filePath(QStringLiteral("x")));
}

QString install(const QString &packagePath, const QString &librariesFolder,
                const std::function<bool(const QString &existingLibrary)> &confirmOverwrite)
{
    const Contents contents = read(packagePath);
    const QFileInfo libraries(librariesFolder);
    if (libraries.isSymLink() && !libraries.exists())
        throw RuntimeError(ErrorNumber::PathFileAccess, Source,
                           QStringLiteral("数据文件夹里的“%1”是一个指向不存在位置的链接，字库包装不进去。\r\n"
                                          "请删除这个链接（程序会重新建立这个文件夹），或者让它指向一个存在的文件夹。")
                               .arg(libraries.fileName()));
    recoverInstalls(librariesFolder);
    const QString target = installFolder(librariesFolder, contents.name);
    const QString libraryPath = QDir(target).filePath(LibraryFileName);
    if (QFileInfo::exists(libraryPathIn(target)) && !confirmOverwrite(libraryPathIn(target)))
        return QString();
    const QString folderName = QFileInfo(target).fileName();
    const QString building = QDir(librariesFolder).filePath(Building + folderName);
    const QString replaced = QDir(librariesFolder).filePath(Replaced + folderName);
    removeInstallFolder(building);
    try {
        build(building, contents);
    } catch (...) {
        removeInstallFolder(building);
        throw;
    }
    FileSafety::syncFolder(QDir(building).filePath(LibraryFileName));
    // The switch: each step is one rename, and recoverInstalls() puts the
    // old library back when a kill comes between the two.
    const bool hadFolder = QFileInfo::exists(target);
    if (hadFolder && !QDir().rename(target, replaced)) {
        removeInstallFolder(building);
        cannotWrite(target, QStringLiteral("不能替换原来的字库"));
    }
    if (!QDir().rename(building, target)) {
        if (hadFolder)
            QDir().rename(replaced, target);
        removeInstallFolder(building);
        cannotWrite(target, QStringLiteral("不能放入新的字库"));
    }
    FileSafety::syncFolder(target);
    if (hadFolder)
        removeInstallFolder(replaced);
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
        const QString opened = installed.isEmpty() ? kept : installed;
        if (!opened.isEmpty())
            LibraryChoice::remember(dataFolder, opened);
        return opened;
    } catch (const RuntimeError &error) {
        msgBox(error.description(), QStringLiteral("打开字库包"), MsgButtons::Ok, MsgIcon::Stop);
        return QString();
    }
}

}  // namespace zilumo::Package
