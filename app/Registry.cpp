#include "app/Registry.h"

#include "app/Program.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <map>

namespace zilumo::Registry {

namespace {

struct Value {
    std::uint32_t type = 0;
    QByteArray data;
};

// Value names case-folded.
using Values = QHash<QString, Value>;

struct OpenKey {
    std::uint32_t access = 0;
    Values values;
};

std::map<Handle, OpenKey> &openKeys()
{
    static std::map<Handle, OpenKey> keys;
    return keys;
}

QString &storeOverride()
{
    static QString path;
    return path;
}

QString rootName(RootKey root)
{
    switch (root) {
    case RootKey::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RootKey::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RootKey::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RootKey::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

// A key path for comparison: no empty parts, case-folded.
QString comparablePath(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\').toCaseFolded();
}

// Reads a quoted text starting at pos (on the opening quote); pos ends after
// the closing quote. \\ and \" stand for \ and "; any other backslash is kept.
bool readQuoted(QStringView line, qsizetype &pos, QString &text)
{
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c == u'\\' && pos + 1 < line.size() && (line[pos + 1] == u'\\' || line[pos + 1] == u'"'))
            ++pos;
        text += line[pos];
    }
    return false;
}

bool readData(QStringView data, Value &value)
{
    qsizetype pos = 0;
    QString text;
    if (readQuoted(data, pos, text)) {
        if (pos != data.size())
            return false;
        value.type = TypeString;
        value.data = text.toUtf8();
        value.data.append('\0');
        return true;
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QStringView digits = data.mid(6);
        bool ok = false;
        const std::uint32_t number = digits.size() <= 8 ? digits.toUInt(&ok, 16) : 0;
        if (!ok)
            return false;
        value.type = TypeDword;
        value.data.clear();
        for (int i = 0; i < 4; ++i)
            value.data.append(char((number >> (8 * i)) & 0xFF));
        return true;
    }
    if (data.startsWith(u"hex:", Qt::CaseInsensitive)) {
        value.type = TypeBinary;
        value.data.clear();
        const QStringView bytes = data.mid(4).trimmed();
        if (bytes.isEmpty())
            return true;
        for (QStringView part : bytes.split(u',')) {
            bool ok = false;
            const uint byte = part.trimmed().toUInt(&ok, 16);
            if (!ok || byte > 0xFF)
                return false;
            value.data.append(char(byte));
        }
        return true;
    }
    return false;
}

// One value line: "Name"=data or @=data.
bool readValueLine(QStringView line, QString &name, Value &value)
{
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        name.clear();
        pos = 1;
    } else if (!readQuoted(line, pos, name)) {
        return false;
    }
    const QStringView rest = line.mid(pos).trimmed();
    if (!rest.startsWith(u'='))
        return false;
    return readData(rest.mid(1).trimmed(), value);
}

// Looks for the key in the store: whether it exists and, if so, its values.
long readKey(const QString &wantedPath, Values &values)
{
    QFile file(storeFile());
    if (!file.exists())
        return ErrorFileNotFound;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ErrorAccessDenied;
    const QString wantedPrefix = wantedPath + u'\\';
    bool exists = false;
    bool inKey = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &rawLine : lines) {
        const QStringView line = QStringView(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString section = comparablePath(line.mid(1, line.size() - 2).toString());
            inKey = section == wantedPath;
            exists = exists || inKey || section.startsWith(wantedPrefix);
            continue;
        }
        QString name;
        Value value;
        if (inKey && readValueLine(line, name, value))
            values.insert(name.toCaseFolded(), value);
    }
    return exists ? Success : ErrorFileNotFound;
}

}  // namespace

long openKey(RootKey root, const QString &keyPath, std::uint32_t access, Handle &key)
{
    key = 0;
    const QString root_ = rootName(root);
    if (root_.isEmpty())
        return ErrorInvalidHandle;
    const QString relative = comparablePath(keyPath);
    const QString wanted = relative.isEmpty() ? root_.toCaseFolded() : root_.toCaseFolded() + u'\\' + relative;
    OpenKey opened;
    opened.access = access;
    const long result = readKey(wanted, opened.values);
    if (result != Success && !(relative.isEmpty() && result == ErrorFileNotFound))
        return result;
    static Handle lastHandle = 0;
    do {
        ++lastHandle;
    } while (lastHandle == 0 || openKeys().count(lastHandle) != 0);
    openKeys().emplace(lastHandle, std::move(opened));
    key = lastHandle;
    return Success;
}

long queryValue(Handle key, const QString &valueName, std::uint32_t &type, std::span<unsigned char> buffer,
                std::uint32_t &dataLength)
{
    const auto found = openKeys().find(key);
    if (found == openKeys().end())
        return ErrorInvalidHandle;
    if ((found->second.access & KeyQueryValue) == 0)
        return ErrorAccessDenied;
    const auto value = found->second.values.constFind(valueName.toCaseFolded());
    if (value == found->second.values.cend())
        return ErrorFileNotFound;
    type = value->type;
    dataLength = std::uint32_t(value->data.size());
    if (std::size_t(value->data.size()) > buffer.size())
        return ErrorMoreData;
    std::copy(value->data.cbegin(), value->data.cend(), buffer.begin());
    return Success;
}

long closeKey(Handle key) { return openKeys().erase(key) == 1 ? Success : ErrorInvalidHandle; }

QString storeFile()
{
    if (!storeOverride().isEmpty())
        return storeOverride();
    return Program::pathInFolder(QStringLiteral("Registry.reg"));
}

void setStoreFile(const QString &path) { storeOverride() = path; }

}  // namespace zilumo::Registry
