#include "library/SourceTable.h"

#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

namespace zilumo {

bool SourceRecord::operator==(const SourceRecord &o) const
{
    return place == o.place && character == o.character && pinyin == o.pinyin && phrases == o.phrases
           && sentence == o.sentence && similar == o.similar && type == o.type && difficult == o.difficult;
}

namespace SourceTable {

namespace {
const QString Source = QStringLiteral("SourceTable");
constexpr int MaxFaultsTold = 20;

[[noreturn]] void fault(const QString &name, int line, const QString &what)
{
    throw RuntimeError(ErrorNumber::TypeMismatch, Source, QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(what));
}

int integerField(const QString &value, const QString &field, const QString &name, int line)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok)
        fault(name, line, QStringLiteral("%1 必须是整数，不能是“%2”").arg(field, value));
    return number;
}

int rangedField(const QString &value, const QString &field, int low, int high, const QString &name, int line)
{
    const int number = integerField(value, field, name, line);
    if (number < low || number > high)
        fault(name, line,
              high == std::numeric_limits<int>::max()
                  ? QStringLiteral("%1 至少是 %2，不能是“%3”").arg(field).arg(low).arg(value.trimmed())
                  : QStringLiteral("%1 必须是 %2 到 %3，不能是“%4”").arg(field).arg(low).arg(high).arg(value.trimmed()));
    return number;
}
}  // namespace

QStringList header()
{
    return {Schema::Grade, Schema::Term, Schema::Unit, Schema::Lesson, Schema::CharTable, Schema::Character,
            Schema::Pinyin, Schema::Phrases, Schema::Sentence, Schema::Similar, Schema::Type, Schema::Difficult};
}

QString columnsHelp()
{
    return QStringLiteral(
        "字表是表格软件另存的文本（制表符分隔或 CSV，UTF-8 或 GB18030 编码），第一行是列名，一行一个字：\n"
        "年级：1 到 6\n"
        "学期：1 上学期，2 下学期\n"
        "单元：1、2、3……\n"
        "课：课的编号或名字，如 5、识字1\n"
        "表12：1 写字表（会写的字），2 识字表（会认的字）\n"
        "生字：一个汉字\n"
        "拼音：如 qiū\n"
        "组词：几个词，用逗号分开\n"
        "造句：一个句子\n"
        "相近字：形近或音近的字\n"
        "可以不填的列：Type（1 汉字，0 拼音字母，2 其他；不填是汉字）、难字（1 是难字；不填不是）。");
}

namespace {

// One record of the table: its cells and the line it starts on.
struct Row {
    QStringList cells;
    int line = 0;
};

// Splits the text into rows of cells. A quoted cell may hold the separator, a
// doubled quote and line breaks; comment and empty lines outside quotes are
// skipped. The separator is taken from the first row that is no comment.
QList<Row> splitRows(const QString &text, const QString &name)
{
    QList<Row> rows;
    QChar separator;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n > 0 && text[0] == QChar(0xFEFF))
        i = 1;
    while (i < n) {
        // Start of a physical line: skip comments and empty lines.
        qsizetype end = text.indexOf(u'\n', i);
        if (end < 0)
            end = n;
        QStringView physical = QStringView(text).mid(i, end - i);
        if (physical.endsWith(u'\r'))
            physical.chop(1);
        if (physical.trimmed().isEmpty() || physical.startsWith(u'#')) {
            i = end + 1;
            ++line;
            continue;
        }
        if (separator.isNull())
            separator = physical.contains(u'\t') || !physical.contains(u',') ? QChar(u'\t') : QChar(u',');
        Row row;
        row.line = line;
        QString cell;
        bool quoted = false;
        bool atCellStart = true;
        for (;;) {
            if (i >= n) {
                if (quoted)
                    fault(name, row.line, QStringLiteral("引号开始的字段没有结束引号"));
                row.cells << cell;
                break;
            }
            const QChar c = text[i];
            if (quoted) {
                if (c == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        cell += u'"';
                        i += 2;
                        continue;
                    }
                    quoted = false;
                    ++i;
                    continue;
                }
                if (c == u'\n')
                    ++line;
                cell += c;
                ++i;
                continue;
            }
            if (c == u'"' && atCellStart) {
                quoted = true;
                atCellStart = false;
                ++i;
                continue;
            }
            if (c == separator) {
                row.cells << cell;
                cell.clear();
                atCellStart = true;
                ++i;
                continue;
            }
            if (c == u'\n' || (c == u'\r' && (i + 1 >= n || text[i + 1] == u'\n'))) {
                row.cells << cell;
                i += c == u'\r' ? 2 : 1;
                ++line;
                break;
            }
            cell += c;
            atCellStart = false;
            ++i;
        }
        rows << row;
    }
    return rows;
}

// A cell a spreadsheet would take for a formula (it begins with = + - @, a
// tab or a carriage return) is written after an apostrophe, which
// spreadsheets show as text; so is a cell of apostrophes before such a
// beginning, so that reading takes exactly one apostrophe off again.
bool looksLikeFormula(QStringView cell)
{
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == u'\'')
        ++i;
    static const QString starts = QStringLiteral("=+-@\t\r");
    return i < cell.size() && starts.contains(cell[i]);
}

QString guarded(const QString &cell) { return looksLikeFormula(cell) ? u'\'' + cell : cell; }

QString unguarded(const QString &cell)
{
    return cell.startsWith(u'\'') && looksLikeFormula(QStringView(cell).mid(1)) ? cell.mid(1) : cell;
}

// The number of characters of a text, a pair of surrogates counted once.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

QString quoted(const QString &cell, QChar separator)
{
    if (!cell.contains(separator) && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell;
    QString text = cell;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

}  // namespace

QString decode(const QByteArray &bytes, const QString &name)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid()) {
        text = gb18030.decode(bytes);
        if (!gb18030.hasError())
            return text;
    }
    throw RuntimeError(ErrorNumber::TypeMismatch, Source,
                       QStringLiteral("%1：文件既不是 UTF-8 也不是 GB18030 文本").arg(name));
}

namespace {

// The faults of a table's records, each "name:line: what", the first
// MaxFaultsTold of them told at once.
class Faults {
public:
    // Runs check; a fault it throws is kept, and false returned.
    template <typename Check>
    bool check(Check check)
    {
        try {
            check();
            return true;
        } catch (const RuntimeError &error) {
            ++m_count;
            if (m_told.size() < MaxFaultsTold)
                m_told << error.description();
            return false;
        }
    }
    void throwAny() const
    {
        if (m_count == 0)
            return;
        if (m_count == 1)
            throw RuntimeError(ErrorNumber::TypeMismatch, Source, m_told.first());
        QString text = QStringLiteral("字表有 %1 处错误：\n").arg(m_count) + m_told.join(u'\n');
        if (m_count > m_told.size())
            text += QStringLiteral("\n……另外还有 %1 处错误没有列出。").arg(m_count - m_told.size());
        throw RuntimeError(ErrorNumber::TypeMismatch, Source, text);
    }

private:
    int m_count = 0;
    QStringList m_told;
};

// Lines ended by a carriage return alone (as old Macintosh programs write
// them) make the whole file one line.
bool hasCarriageReturnLinesOnly(const QString &text)
{
    const qsizetype returns = text.count(u'\r');
    return returns > 0 && !text.contains(u'\n') && !(returns == 1 && text.endsWith(u'\r'));
}

QStringList optionalColumns() { return {Schema::Type, Schema::Difficult}; }

// Bytes that are no UTF-8 but read as Big5 text with the column names in
// traditional characters: a table saved in Big5, which GB18030 reads as
// other characters.
bool looksLikeBig5(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    [[maybe_unused]] const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return false;
    QStringDecoder big5("Big5");
    if (!big5.isValid())
        return false;
    const QString text = big5.decode(bytes.left(4096));
    return text.contains(QStringLiteral("生字"))
           && (text.contains(QStringLiteral("年級")) || text.contains(QStringLiteral("單元"))
               || text.contains(QStringLiteral("組詞")));
}

}  // namespace

QList<SourceRecord> parse(const QString &text, const QString &name)
{
    if (hasCarriageReturnLinesOnly(text))
        fault(name, 1,
              QStringLiteral("文件的行以单独的回车符（CR，旧式苹果电脑的换行）分开，读不出各行。"
                             "请在表格软件里把它另存为“制表符分隔的文本”或 CSV 文件（换行用 LF 或 CR LF）"));
    QList<SourceRecord> records;
    const QList<Row> rows = splitRows(text, name);
    if (rows.isEmpty())
        fault(name, 1, QStringLiteral("表里没有标题行"));
    QStringList columns = rows.first().cells;
    for (QString &c : columns)
        c = c.trimmed();
    for (qsizetype k = 0; k < columns.size(); ++k) {
        if (!columns[k].isEmpty() && columns.indexOf(columns[k]) != k)
            fault(name, rows.first().line, QStringLiteral("标题行里“%1”这一列出现了两次").arg(columns[k]));
    }
    for (const QString &required : header()) {
        if (!columns.contains(required) && !optionalColumns().contains(required))
            fault(name, rows.first().line, QStringLiteral("标题行里没有“%1”这一列").arg(required));
    }
    // The fields a row must have: up to the last named column.
    qsizetype named = columns.size();
    while (named > 0 && columns[named - 1].isEmpty())
        --named;
    Faults faults;
    for (qsizetype k = 1; k < rows.size(); ++k) {
        const QStringList &cells = rows[k].cells;
        const int line = rows[k].line;
        if (cells.size() < named) {
            faults.check([&] {
                fault(name, line,
                      QStringLiteral("第 %1 行有 %2 个字段，标题行有 %3 个").arg(line).arg(cells.size()).arg(named));
            });
            continue;
        }
        // Empty cells after the last column are what spreadsheets write;
        // a value there belongs to no column.
        bool whole = true;
        for (qsizetype c = columns.size(); c < cells.size(); ++c) {
            if (!cells[c].trimmed().isEmpty())
                whole &= faults.check([&] {
                    fault(name, line, QStringLiteral("第 %1 个字段“%2”在标题行的列以外").arg(c + 1).arg(cells[c]));
                });
        }
        auto cell = [&](const QString &column) {
            const int index = int(columns.indexOf(column));
            return index >= 0 && index < cells.size() ? unguarded(cells[index]) : QString();
        };
        SourceRecord r;
        r.line = line;
        whole &= faults.check([&] { r.place.grade = rangedField(cell(Schema::Grade), Schema::Grade, 1, 6, name, line); });
        whole &= faults.check([&] { r.place.term = rangedField(cell(Schema::Term), Schema::Term, 1, 2, name, line); });
        whole &= faults.check([&] {
            r.place.unit = rangedField(cell(Schema::Unit), Schema::Unit, 1, std::numeric_limits<int>::max(), name, line);
        });
        r.place.lesson = cell(Schema::Lesson);
        whole &= faults.check(
            [&] { r.place.table = rangedField(cell(Schema::CharTable), Schema::CharTable, 1, 2, name, line); });
        // The character, phrases and sentence are stored without the blanks
        // around them, so they are read so: an export gives back what was
        // imported.
        r.character = cell(Schema::Character).trimmed();
        r.pinyin = cell(Schema::Pinyin);
        r.phrases = cell(Schema::Phrases).trimmed();
        r.sentence = cell(Schema::Sentence).trimmed();
        r.similar = cell(Schema::Similar);
        // A table without Type (as teachers write them) holds Chinese records.
        const QString type = cell(Schema::Type);
        whole &= faults.check([&] {
            r.type = type.trimmed().isEmpty() ? 1 : integerField(type, Schema::Type, name, line);
            if (r.type < 0 || r.type > 2)
                fault(name, line, QStringLiteral("%1 必须是 0、1 或 2，不能是“%2”").arg(Schema::Type, type));
        });
        whole &= faults.check([&] {
            if (r.character.isEmpty())
                fault(name, line, QStringLiteral("缺少%1").arg(Schema::Character));
            // A Chinese record is one character: the library keeps no more.
            if (r.type == 1 && characterCount(r.character) != 1)
                fault(name, line, QStringLiteral("%1 必须是一个汉字，不能是“%2”").arg(Schema::Character, r.character));
        });
        const QString difficult = cell(Schema::Difficult);
        whole &= faults.check([&] {
            r.difficult = difficult.trimmed().isEmpty() ? 0 : integerField(difficult, Schema::Difficult, name, line);
        });
        if (whole)
            records << r;
    }
    faults.throwAny();
    return records;
}

QList<SourceRecord> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorNumber::FileNotFound, Source, QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (file.size() > MaxFileBytes)
        throw RuntimeError(ErrorNumber::InvalidArgument, Source,
                           QStringLiteral("字表“%1”有 %2 MB，超过了 %3 MB 的上限，没有读它。\r\n"
                                          "全部十二册的生字表也不到 1 MB：请检查是不是选错了文件，或者把它分成几个字表导入。")
                               .arg(QFileInfo(path).fileName())
                               .arg(file.size() >> 20)
                               .arg(MaxFileBytes >> 20));
    const QByteArray bytes = file.readAll();
    try {
        return parse(decode(bytes, path), path);
    } catch (const RuntimeError &) {
        if (looksLikeBig5(bytes))
            throw RuntimeError(ErrorNumber::TypeMismatch, Source,
                               QStringLiteral("%1：文件是 Big5 编码（繁体中文）的文本，本程序只读 UTF-8 和 GB18030（GBK）。"
                                              "请在表格软件或文本编辑器里把它另存为 UTF-8 编码")
                                   .arg(path));
        throw;
    }
}

QString format(const QList<SourceRecord> &records, Separator separator)
{
    const QChar sep = separator == Separator::Tab ? QChar(u'\t') : QChar(u',');
    QString text = header().join(sep) + u'\n';
    for (const SourceRecord &r : records) {
        const QStringList cells = {QString::number(r.place.grade), QString::number(r.place.term), QString::number(r.place.unit),
                                   r.place.lesson, QString::number(r.place.table), r.character, r.pinyin, r.phrases,
                                   r.sentence, r.similar, QString::number(r.type), QString::number(r.difficult)};
        QStringList written;
        for (const QString &c : cells)
            written << quoted(guarded(c), sep);
        text += written.join(sep) + u'\n';
    }
    return text;
}

void write(const QString &path, const QList<SourceRecord> &records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError(ErrorNumber::PathFileAccess, Source, QStringLiteral("%1: %2").arg(path, file.errorString()));
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    file.write(format(records, csv ? Separator::Comma : Separator::Tab).toUtf8());
    if (!file.commit())
        throw RuntimeError(ErrorNumber::PathFileAccess, Source, QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void store(Database &db, const FieldCodec &codec, const QList<SourceRecord> &records, const Progress &report)
{
    QStringList columns;
    for (const QString &name : header())
        columns << u'"' + name + u'"';
    const QString sql =
        QStringLiteral("INSERT INTO word (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)").arg(columns.join(u','));
    // All records or none: a failure undoes the records stored before it.
    db.beginTransaction();
    try {
        qint64 done = 0;
        for (const SourceRecord &r : records) {
            if (report)
                report(done++, records.size());
            const bool chinese = r.type == 1;
            db.execute(sql, {r.place.grade, r.place.term, r.place.unit, r.place.lesson, r.place.table,
                             chinese ? codec.encodeCharacter(r.character) : r.character, r.pinyin,
                             chinese ? codec.encodePhrases(r.phrases) : r.phrases,
                             chinese ? codec.encodeSentence(r.sentence) : r.sentence, r.similar, r.type, r.difficult});
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

QList<SourceRecord> load(Database &db, const FieldCodec &codec, const Progress &report)
{
    return load(db, codec, SelectQuery{QStringLiteral("Select * from word order By ID Asc"), {}}, report);
}

int importFile(Database &db, const FieldCodec &codec, const QString &path)
{
    const QList<SourceRecord> records = read(path);
    store(db, codec, records);
    return int(records.size());
}

QList<SourceRecord> load(Database &db, const FieldCodec &codec, const SelectQuery &query, const Progress &report)
{
    // One pass over the table, the fields found by name once.
    QList<SourceRecord> records;
    qint64 total = 0;
    if (report) {
        auto count = db.openForwardOnly(
            SelectQuery{QStringLiteral("SELECT count(*) FROM (%1)").arg(query.sql), query.binds});
        total = count->eof() ? 0 : count->field(0).toLongLong();
    }
    auto rows = db.openForwardOnly(query);
    // A missing field is -1, which reading it refuses.
    auto column = [&](const QString &field) { return rows->fieldIndex(field); };
    const int grade = column(Schema::Grade), term = column(Schema::Term), unit = column(Schema::Unit),
              lesson = column(Schema::Lesson), table = column(Schema::CharTable), type = column(Schema::Type),
              difficult = column(Schema::Difficult), character = column(Schema::Character),
              pinyin = column(Schema::Pinyin), phrases = column(Schema::Phrases), sentence = column(Schema::Sentence),
              similar = column(Schema::Similar);
    auto text = [&](int index) {
        const QVariant v = rows->field(index);
        return v.isNull() ? QString() : v.toString();
    };
    auto number = [&](int index) { return rows->field(index).toInt(); };
    for (; !rows->eof(); rows->moveNext()) {
        if (report)
            report(records.size(), total);
        SourceRecord r;
        r.place.grade = number(grade);
        r.place.term = number(term);
        r.place.unit = number(unit);
        r.place.lesson = text(lesson);
        r.place.table = number(table);
        r.type = number(type);
        r.difficult = number(difficult);
        const bool chinese = r.type == 1;
        r.character = chinese ? codec.decodeCharacter(text(character)) : text(character);
        r.pinyin = text(pinyin);
        r.phrases = chinese ? codec.decodePhrases(text(phrases)) : text(phrases);
        r.sentence = chinese ? codec.decodeSentence(text(sentence)) : text(sentence);
        r.similar = text(similar);
        records << r;
    }
    return records;
}

}  // namespace SourceTable

}  // namespace zilumo
