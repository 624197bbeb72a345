#include "library/Database.h"

#include "app/Conversions.h"
#include "app/RuntimeError.h"
#include "library/Schema.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zilumo {

namespace {

const QString DatabaseSource = QStringLiteral("DAO.Database");
const QString RecordsetSource = QStringLiteral("DAO.Recordset");
const QString FieldSource = QStringLiteral("DAO.Field");

int errorNumberFor(int code)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return ErrorNumber::CannotOpenDatabase;
    case SQLITE_CANTOPEN:
        return ErrorNumber::FileNotFoundDb;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return ErrorNumber::DataTypeConversion;
    case SQLITE_ERROR:
        return ErrorNumber::SyntaxError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorNumber::LibraryLocked;
    case SQLITE_READONLY:
        return ErrorNumber::ReadOnlyLibrary;
    case SQLITE_FULL:
        return ErrorNumber::DiskFull;
    default:
        return ErrorNumber::EngineError;
    }
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(const Database &db, const QString &sql, const QString &source) : m_db(db)
    {
        const int rc = sqlite3_prepare16_v2(db.handle(), sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            db.raise(source, rc);
        if (!m_stmt)
            throw RuntimeError(ErrorNumber::SyntaxError, source, QStringLiteral("Empty query"));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QVariant &value)
    {
        int rc = SQLITE_OK;
        if (value.isNull() || !value.isValid()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            default: {
                const QString text = value.toString();
                // Bound as UTF-8: the engine would take a leading U+FEFF of a
                // UTF-16 text for a byte-order mark and drop it.
                const QByteArray utf8 = text.toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            m_db.raise(RecordsetSource, rc);
    }

    // Returns true while a row is ready.
    bool step(const QString &source)
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        m_db.raise(source, rc);
    }

    int columnCount() const { return sqlite3_column_count(m_stmt); }
    QString columnName(int i) const
    {
        return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(m_stmt, i)));
    }

    // The column's value as text, copied as it is stored: a leading U+FEFF is
    // part of the value, not a byte order mark to drop.
    QString textAt(int i) const
    {
        const auto *data = static_cast<const QChar *>(sqlite3_column_text16(m_stmt, i));
        return QString(data, sqlite3_column_bytes16(m_stmt, i) / 2);
    }

    int type(int i) const { return sqlite3_column_type(m_stmt, i); }
    qint64 integerAt(int i) const { return sqlite3_column_int64(m_stmt, i); }

    QVariant value(int i) const
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, i));
        default:
            return QVariant(textAt(i));
        }
    }

private:
    const Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// A field's value as text; null fails with 94.
QString textOf(const QVariant &value)
{
    if (value.isNull())
        throw RuntimeError(ErrorNumber::InvalidUseOfNull, FieldSource, QStringLiteral("Invalid use of Null"));
    return value.toString();
}

// A field's value as a 16-bit integer: text is converted the program's way,
// numbers are rounded half to even; null fails with 94, no number with 13,
// a value beyond 16 bits with 6.
std::int16_t int16Of(const QVariant &value)
{
    if (value.isNull())
        throw RuntimeError(ErrorNumber::InvalidUseOfNull, FieldSource, QStringLiteral("Invalid use of Null"));
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        text.toDouble(&ok);
        if (!ok)
            throw RuntimeError(ErrorNumber::TypeMismatch, FieldSource, QStringLiteral("Type mismatch"));
        return Conversions::toInt16(text);
    }
    const std::int64_t number = value.typeId() == QMetaType::LongLong ? value.toLongLong()
                                                                      : Conversions::roundHalfEven(value.toDouble());
    if (number < -32768 || number > 32767)
        throw RuntimeError(ErrorNumber::Overflow, FieldSource, QStringLiteral("Overflow"));
    return std::int16_t(number);
}

int indexOfName(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString tableOf(const QString &sql)
{
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+\[?([^\s\]]+)\]?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(sql);
    return match.hasMatch() ? match.captured(1) : Schema::Table;
}

// A text written into an integer field is converted when it is a whole number
// (blanks around it allowed), as the engine converts it; any other text stays
// text and the field refuses it.
QVariant toFieldType(const QString &column, const QVariant &value)
{
    if (value.typeId() != QMetaType::QString || !Schema::isIntegerField(column))
        return value;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : value;
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

enum class LibraryFileCheck { Plausible, Empty, Truncated, PlainDatabase };

// What the first bytes and the size of a file say. A library is enciphered
// whole in pages of 1024 bytes; an ordinary database starts with its format's
// name in plain text.
LibraryFileCheck checkLibraryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LibraryFileCheck::Plausible;  // the engine says why
    const qint64 size = file.size();
    if (size == 0)
        return LibraryFileCheck::Empty;
    if (file.read(16) == QByteArray("SQLite format 3\0", 16))
        return LibraryFileCheck::PlainDatabase;
    constexpr qint64 PageSize = 1024;
    if (size % PageSize != 0)
        return LibraryFileCheck::Truncated;
    return LibraryFileCheck::Plausible;
}

}  // namespace

// ---- Messages ----------------------------------------------------------------

namespace LibraryMessages {

QString damaged(const QString &path)
{
    return QStringLiteral("字库文件“%1”已经损坏（不完整或内容被破坏），不能使用。\r\n"
                          "请用字库的备份替换它；没有备份时，可以用字库工具 zilumo-mklib 重新生成字库。")
        .arg(QFileInfo(path).fileName());
}

QString wrongKey(const QString &path)
{
    return QStringLiteral("字库文件“%1”不能用程序文件夹里的密钥文件打开：它是和另一个密钥文件一起生成的，或者已经损坏。\r\n"
                          "请把生成这个字库时得到的密钥文件（CnWord.key）放到字库旁边；"
                          "如果字库已经损坏，请用字库的备份替换它。")
        .arg(QFileInfo(path).fileName());
}

QString notALibrary(const QString &path)
{
    return QStringLiteral("文件“%1”不是本程序的字库。\r\n"
                          "请把本程序的字库（CnWord.mdb）和它的密钥文件（CnWord.key）一起放到程序文件夹里。")
        .arg(QFileInfo(path).fileName());
}

}  // namespace LibraryMessages

// ---- Database ------------------------------------------------------------

Database::~Database() { close(); }

void Database::raise(const QString &source, int code) const
{
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        throw RuntimeError(errorNumberFor(code), source, LibraryMessages::wrongKey(m_path), message);
    case SQLITE_CORRUPT:
        throw RuntimeError(ErrorNumber::CannotOpenDatabase, source, LibraryMessages::damaged(m_path), message);
    default: {
        const int number = errorNumberFor(code);
        const QString told = libraryFailureMessage(number, QFileInfo(m_path).fileName());
        if (!told.isEmpty())
            throw RuntimeError(number, source, told, message);
        throw RuntimeError(number, source, message);
    }
    }
}

void Database::setBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

static std::shared_ptr<Database> openWith(const QString &path, const QString &password, int flags,
                                          std::shared_ptr<Database> db, sqlite3 **handle)
{
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = *handle ? QString::fromUtf8(sqlite3_errmsg(*handle)) : QString();
        sqlite3_close(*handle);
        *handle = nullptr;
        throw RuntimeError(errorNumberFor(rc), DatabaseSource,
                           QStringLiteral("不能打开字库文件“%1”：程序没有读写它的权限，或者它所在的磁盘不能写入。\r\n"
                                          "请检查这个文件和程序文件夹的权限。")
                               .arg(QFileInfo(path).fileName()),
                           message);
    }
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(*handle, key.constData(), int(key.size())) != SQLITE_OK)
        db->raise(DatabaseSource, sqlite3_errcode(*handle));
    sqlite3_extended_result_codes(*handle, 0);
    // Another connection to the file (a job of the program off the window
    // thread, the library tool) holds it for a moment: wait for it.
    sqlite3_busy_timeout(*handle, Database::BusyTimeoutMs);
    // Keep the deciphered pages of a whole library in memory: a list fill or a
    // selection then reads no page twice.
    sqlite3_exec(*handle, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    return db;
}

std::shared_ptr<Database> Database::open(const QString &path, const QString &password)
{
    if (!QFileInfo(path).isFile())
        throw RuntimeError(ErrorNumber::FileNotFoundDb, DatabaseSource, QStringLiteral("找不到字库文件 %1").arg(path));
    // A file that cannot be a library is told apart before the engine sees it.
    const LibraryFileCheck file = checkLibraryFile(path);
    if (file != LibraryFileCheck::Plausible) {
        const QString detail = file == LibraryFileCheck::PlainDatabase ? QStringLiteral("unencrypted SQLite database")
                               : file == LibraryFileCheck::Empty      ? QStringLiteral("empty file")
                                                                      : QStringLiteral("size is no whole number of pages");
        throw RuntimeError(ErrorNumber::CannotOpenDatabase, DatabaseSource,
                           file == LibraryFileCheck::PlainDatabase ? LibraryMessages::notALibrary(path)
                                                                   : LibraryMessages::damaged(path),
                           detail);
    }
    std::shared_ptr<Database> db(new Database);
    db->m_path = path;
    openWith(path, password, SQLITE_OPEN_READWRITE, db, &db->m_db);
    // The key is checked on the first read: a wrong password or a damaged file
    // fails here, not at some later query. A file that opens without the
    // library's table is some other database.
    try {
        Statement check(*db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                        DatabaseSource);
        check.bind(1, Schema::Table);
        check.step(DatabaseSource);
        if (check.integerAt(0) == 0)
            throw RuntimeError(ErrorNumber::CannotOpenDatabase, DatabaseSource, LibraryMessages::notALibrary(path),
                               QStringLiteral("no table %1").arg(Schema::Table));
    } catch (...) {
        db->close();
        throw;
    }
    return db;
}

std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    std::shared_ptr<Database> db(new Database);
    db->m_path = path;
    openWith(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, &db->m_db);
    db->execute(Schema::createTableSql());
    db->execute(Schema::createIndexSql());
    return db;
}

void Database::execute(const QString &sql, const QVariantList &binds)
{
    if (!m_db)
        throw RuntimeError(ErrorNumber::ObjectRequired, DatabaseSource, QStringLiteral("Object is closed"));
    Statement statement(*this, sql, DatabaseSource);
    for (int i = 0; i < binds.size(); ++i)
        statement.bind(i + 1, binds[i]);
    while (statement.step(DatabaseSource)) {
    }
}

void Database::beginTransaction() { execute(QStringLiteral("BEGIN")); }
void Database::commit() { execute(QStringLiteral("COMMIT")); }
void Database::rollback() noexcept
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::shared_ptr<Recordset> Database::openRecordset(const SelectQuery &query)
{
    if (!m_db)
        throw RuntimeError(ErrorNumber::ObjectRequired, DatabaseSource, QStringLiteral("Object is closed"));
    const QString &sql = query.sql;
    Statement statement(*this, sql, DatabaseSource);
    for (int i = 0; i < query.binds.size(); ++i)
        statement.bind(i + 1, query.binds[i]);
    QStringList columns;
    for (int i = 0; i < statement.columnCount(); ++i)
        columns << statement.columnName(i);
    std::vector<std::vector<QVariant>> rows;
    while (statement.step(DatabaseSource)) {
        std::vector<QVariant> row;
        row.reserve(std::size_t(columns.size()));
        for (int i = 0; i < columns.size(); ++i)
            row.push_back(statement.value(i));
        rows.push_back(std::move(row));
    }
    return std::make_shared<Recordset>(shared_from_this(), tableOf(sql), columns, std::move(rows));
}

void Database::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// ---- RowReader -----------------------------------------------------------

struct RowReader::Cursor {
    Cursor(const Database &db, const QString &sql) : database(db.shared_from_this()), statement(db, sql, DatabaseSource) {}
    std::shared_ptr<const Database> database;  // kept open while the reader lives
    Statement statement;
    QStringList columns;
    bool hasRow = false;
};

std::unique_ptr<RowReader> Database::openForwardOnly(const SelectQuery &query)
{
    if (!m_db)
        throw RuntimeError(ErrorNumber::ObjectRequired, DatabaseSource, QStringLiteral("Object is closed"));
    auto cursor = std::make_unique<RowReader::Cursor>(*this, query.sql);
    for (int i = 0; i < query.binds.size(); ++i)
        cursor->statement.bind(i + 1, query.binds[i]);
    for (int i = 0; i < cursor->statement.columnCount(); ++i)
        cursor->columns << cursor->statement.columnName(i);
    std::unique_ptr<RowReader> reader(new RowReader(std::move(cursor)));
    reader->moveNext();
    return reader;
}

RowReader::RowReader(std::unique_ptr<Cursor> cursor) : m_cursor(std::move(cursor)) {}

RowReader::~RowReader() = default;

bool RowReader::eof() const { return !m_cursor->hasRow; }

void RowReader::moveNext()
{
    if (!m_cursor->database->isOpen())
        throw RuntimeError(ErrorNumber::ObjectRequired, RecordsetSource, QStringLiteral("Object is closed"));
    m_cursor->hasRow = m_cursor->statement.step(RecordsetSource);
}

int RowReader::fieldIndex(const QString &name) const { return indexOfName(m_cursor->columns, name); }

QVariant RowReader::field(int index) const
{
    if (index < 0 || index >= m_cursor->columns.size())
        throw RuntimeError(ErrorNumber::ItemNotInCollection, FieldSource, QStringLiteral("Item not found in this collection."));
    if (!m_cursor->hasRow)
        throw RuntimeError(ErrorNumber::NoCurrentRecord, RecordsetSource, QStringLiteral("No current record."));
    return m_cursor->statement.value(index);
}

bool RowReader::holds(int index, int type) const
{
    return m_cursor->hasRow && index >= 0 && index < m_cursor->columns.size()
           && m_cursor->statement.type(index) == type;
}

QString RowReader::fieldText(int index) const
{
    // Text, the common case, is read without a QVariant.
    if (holds(index, SQLITE_TEXT))
        return m_cursor->statement.textAt(index);
    return textOf(field(index));
}

std::int16_t RowReader::fieldInt16(int index) const
{
    // So are whole numbers within 16 bits.
    if (holds(index, SQLITE_INTEGER)) {
        const qint64 number = m_cursor->statement.integerAt(index);
        if (number >= -32768 && number <= 32767)
            return std::int16_t(number);
    }
    return int16Of(field(index));
}

// ---- Recordset -----------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, QString table, QStringList columns,
                     std::vector<std::vector<QVariant>> rows)
    : m_db(std::move(db)), m_table(std::move(table)), m_columns(std::move(columns)), m_rows(std::move(rows)),
      m_pos(m_rows.empty() ? -1 : 0)
{
}

void Recordset::fail(int number, const QString &description) const
{
    throw RuntimeError(number, RecordsetSource, description);
}

bool Recordset::bof() const { return m_rows.empty() || m_pos < 0; }
bool Recordset::eof() const { return m_rows.empty() || m_pos >= int(m_rows.size()); }

void Recordset::moveFirst()
{
    if (m_closed)
        fail(ErrorNumber::ObjectRequired, QStringLiteral("Object is closed"));
    if (m_rows.empty())
        fail(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    m_pos = 0;
    m_currentDeleted = false;
    m_editMode = EditMode::None;
}

void Recordset::moveLast()
{
    if (m_closed)
        fail(ErrorNumber::ObjectRequired, QStringLiteral("Object is closed"));
    if (m_rows.empty())
        fail(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    m_pos = int(m_rows.size()) - 1;
    m_currentDeleted = false;
    m_editMode = EditMode::None;
}

void Recordset::moveNext()
{
    if (m_closed)
        fail(ErrorNumber::ObjectRequired, QStringLiteral("Object is closed"));
    if (eof() && !m_currentDeleted)
        fail(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    // After a deletion the record that followed the deleted one has moved up
    // into its place.
    if (!m_currentDeleted)
        ++m_pos;
    m_currentDeleted = false;
    m_editMode = EditMode::None;
}

void Recordset::movePrevious()
{
    if (m_closed)
        fail(ErrorNumber::ObjectRequired, QStringLiteral("Object is closed"));
    if (bof())
        fail(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    --m_pos;
    m_currentDeleted = false;
    m_editMode = EditMode::None;
}

int Recordset::absolutePosition() const
{
    if (m_currentDeleted || bof() || eof())
        return -1;
    return m_pos;
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 0 || position >= int(m_rows.size()))
        fail(ErrorNumber::InvalidArgument, QStringLiteral("Invalid argument."));
    m_pos = position;
    m_currentDeleted = false;
    m_editMode = EditMode::None;
}

bool Recordset::hasField(const QString &name) const { return columnIndex(name) >= 0; }

int Recordset::columnIndex(const QString &name) const { return indexOfName(m_columns, name); }

void Recordset::requireCurrent() const
{
    if (m_closed)
        fail(ErrorNumber::ObjectRequired, QStringLiteral("Object is closed"));
    if (m_currentDeleted)
        fail(ErrorNumber::RecordDeleted, QStringLiteral("Record is deleted."));
    if (bof() || eof())
        fail(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
}

QVariant Recordset::field(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw RuntimeError(ErrorNumber::ItemNotInCollection, FieldSource, QStringLiteral("Item not found in this collection."));
    if (m_editMode != EditMode::None) {
        const auto pending = m_pending.find(column);
        if (pending != m_pending.end())
            return pending->second;
        if (m_editMode == EditMode::Add)
            return QVariant();
    }
    requireCurrent();
    return m_rows[std::size_t(m_pos)][std::size_t(column)];
}

QString Recordset::fieldText(const QString &name) const { return textOf(field(name)); }

std::int16_t Recordset::fieldInt16(const QString &name) const { return int16Of(field(name)); }

void Recordset::edit()
{
    requireCurrent();
    m_pending.clear();
    m_editMode = EditMode::Edit;
}

void Recordset::addNew()
{
    if (m_closed)
        fail(ErrorNumber::ObjectRequired, QStringLiteral("Object is closed"));
    m_pending.clear();
    m_editMode = EditMode::Add;
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    if (m_editMode == EditMode::None)
        fail(ErrorNumber::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int column = columnIndex(name);
    if (column < 0)
        throw RuntimeError(ErrorNumber::ItemNotInCollection, FieldSource, QStringLiteral("Item not found in this collection."));
    if (m_columns[column].compare(Schema::Id, Qt::CaseInsensitive) == 0)
        throw RuntimeError(ErrorNumber::InvalidArgument, FieldSource, QStringLiteral("Field cannot be updated."));
    m_pending[column] = toFieldType(m_columns[column], value);
}

void Recordset::update()
{
    if (m_editMode == EditMode::None)
        fail(ErrorNumber::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int idColumn = columnIndex(Schema::Id);
    if (idColumn < 0)
        fail(ErrorNumber::InvalidArgument, QStringLiteral("The record set cannot be updated: it has no ID field."));

    QStringList names;
    QVariantList values;
    for (const auto &[column, value] : m_pending) {
        names << quoted(m_columns[column]);
        values << value;
    }

    qint64 id = 0;
    if (m_editMode == EditMode::Edit) {
        requireCurrent();
        id = m_rows[std::size_t(m_pos)][std::size_t(idColumn)].toLongLong();
        if (!names.isEmpty()) {
            QStringList assignments;
            for (const QString &name : names)
                assignments << name + QStringLiteral(" = ?");
            values << id;
            m_db->execute(QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = ?")
                              .arg(quoted(m_table), assignments.join(QStringLiteral(", "))),
                          values);
        }
    } else {
        if (names.isEmpty()) {
            m_db->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table)));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            m_db->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values);
        }
        id = sqlite3_last_insert_rowid(m_db->handle());
    }

    // Read the record back as the file now holds it (the engine converts texts
    // written into integer fields).
    auto fresh = m_db->openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE \"ID\" = %2").arg(quoted(m_table)).arg(id));
    std::vector<QVariant> row(std::size_t(m_columns.size()));
    if (fresh->recordCount() == 1) {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (fresh->hasField(m_columns[i]))
                row[std::size_t(i)] = fresh->field(m_columns[i]);
        }
    }
    if (m_editMode == EditMode::Edit) {
        m_rows[std::size_t(m_pos)] = std::move(row);
    } else {
        const bool wasAfterEnd = eof() && !m_rows.empty();
        m_rows.push_back(std::move(row));
        if (m_rows.size() == 1)
            m_pos = -1;  // the set was empty: nothing becomes current until a move
        else if (wasAfterEnd)
            m_pos = int(m_rows.size());
    }
    m_pending.clear();
    m_editMode = EditMode::None;
}

void Recordset::cancelUpdate()
{
    m_pending.clear();
    m_editMode = EditMode::None;
}

void Recordset::deleteRecord()
{
    requireCurrent();
    if (m_editMode != EditMode::None)
        cancelUpdate();
    const int idColumn = columnIndex(Schema::Id);
    if (idColumn < 0)
        fail(ErrorNumber::InvalidArgument, QStringLiteral("The record set cannot be updated: it has no ID field."));
    const qint64 id = m_rows[std::size_t(m_pos)][std::size_t(idColumn)].toLongLong();
    m_db->execute(QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?").arg(quoted(m_table)), {id});
    m_rows.erase(m_rows.begin() + m_pos);
    m_currentDeleted = true;
}

void Recordset::close()
{
    m_closed = true;
    m_rows.clear();
    m_pos = -1;
}

}  // namespace zilumo
