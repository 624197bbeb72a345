#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace zilumo {

class Recordset;
class RowReader;

// A query with its values bound to the positional parameters ("?") of its
// text: no value ever becomes part of the statement.
struct SelectQuery {
    SelectQuery() = default;
    SelectQuery(QString text, QVariantList values = {}) : sql(std::move(text)), binds(std::move(values)) {}
    SelectQuery(const char *text) : sql(QString::fromUtf8(text)) {}
    QString sql;
    QVariantList binds;
    bool operator==(const SelectQuery &) const = default;
};

// What the user is told when a file is no usable library: what happened and
// what to do, in Chinese. The engine's own text goes with the error as detail.
namespace LibraryMessages {
QString damaged(const QString &path);      // cut off or broken
QString wrongKey(const QString &path);     // does not open with the key file (or is damaged)
QString notALibrary(const QString &path);  // some other file or database
}  // namespace LibraryMessages

// The open character library: an encrypted SQLite file opened with the
// library password. Failures throw RuntimeError with the engine's numbers; a
// file that is damaged, opens with another key or is no library gets a
// LibraryMessages text, the engine's text kept as the error's detail.
class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing library; the file must exist.
    static std::shared_ptr<Database> open(const QString &path, const QString &password);
    // Creates a new library file with the table "word" (the library tool).
    static std::shared_ptr<Database> create(const QString &path, const QString &password);

    // Runs a query and returns an updatable record set in the query's order,
    // positioned on its first record when it holds any.
    std::shared_ptr<Recordset> openRecordset(const SelectQuery &query);

    // Runs a query for one pass over its rows in the query's order, one row at
    // a time and none kept: for reading a whole table once.
    std::unique_ptr<RowReader> openForwardOnly(const SelectQuery &query);

    // Runs a statement with positional parameters.
    void execute(const QString &sql, const QVariantList &binds = {});

    // How long a connection waits for another that holds the file, unless
    // told otherwise (setBusyTimeout).
    static constexpr int BusyTimeoutMs = 10000;
    void setBusyTimeout(int milliseconds);

    void beginTransaction();
    void commit();
    // Undoes the open transaction; never throws (it runs while a failure is
    // on its way out).
    void rollback() noexcept;

    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }

    sqlite3 *handle() const { return m_db; }
    // Throws the engine's last error as a RuntimeError from source.
    [[noreturn]] void raise(const QString &source, int code) const;

private:
    Database() = default;
    sqlite3 *m_db = nullptr;
    QString m_path;
};

// A forward-only pass over the rows of a query, positioned on the first row
// when there is one. Fields are read by position and convert as a Recordset's.
class RowReader {
public:
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    bool eof() const;
    void moveNext();
    // The position of the field with this name (case-insensitive), -1 when none.
    int fieldIndex(const QString &name) const;
    QVariant field(int index) const;
    QString fieldText(int index) const;       // null fails with 94
    std::int16_t fieldInt16(int index) const;  // as Recordset::fieldInt16

private:
    friend class Database;
    struct Cursor;
    explicit RowReader(std::unique_ptr<Cursor> cursor);
    // The current row's field at index holds a value of this engine type.
    bool holds(int index, int type) const;
    std::unique_ptr<Cursor> m_cursor;
};

// A dynaset over the rows a query selected. The rows are read when the set is
// opened; edits, additions and deletions go to the file at once and are kept
// in the set. RecordCount is always exact.
class Recordset {
public:
    Recordset(std::shared_ptr<Database> db, QString table, QStringList columns,
              std::vector<std::vector<QVariant>> rows);

    int recordCount() const { return int(m_rows.size()); }
    bool bof() const;
    bool eof() const;

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // 0-based position of the current record, -1 when there is none.
    int absolutePosition() const;
    void setAbsolutePosition(int position);

    const QStringList &fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const;
    // The value of the current record's field (during Edit or AddNew the value
    // being written). Throws 3021 without a current record, 3265 for no such field.
    QVariant field(const QString &name) const;
    // The value as text; a null value fails with 94 ("Invalid use of Null").
    QString fieldText(const QString &name) const;
    // The value as a 16-bit integer (text is converted the program's way);
    // null fails with 94.
    std::int16_t fieldInt16(const QString &name) const;

    void edit();
    void addNew();
    void setField(const QString &name, const QVariant &value);
    // Writes the pending Edit or AddNew. A new record joins the end of the set;
    // the current record stays the one before AddNew.
    void update();
    void cancelUpdate();
    void deleteRecord();
    void close();

    enum class EditMode { None, Edit, Add };

private:
    int columnIndex(const QString &name) const;
    void requireCurrent() const;
    [[noreturn]] void fail(int number, const QString &description) const;

    std::shared_ptr<Database> m_db;
    QString m_table;
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = -1;                 // -1 before the first, size() after the last
    bool m_currentDeleted = false;  // the current record was deleted
    EditMode m_editMode = EditMode::None;
    std::map<int, QVariant> m_pending;
    bool m_closed = false;
};

}  // namespace zilumo
