#include "library/LessonTitles.h"

#include "app/RuntimeError.h"
#include "library/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zilumo {

namespace {

bool hasTable(Database &db)
{
    auto reader = db.openForwardOnly(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(LessonTitles::Table));
    return !reader->eof();
}

[[noreturn]] void failLine(const QString &name, int line, const QString &why)
{
    throw RuntimeError(ErrorNumber::InvalidProcedureCall, QStringLiteral("LessonTitles"),
                       QStringLiteral("%1 line %2: %3").arg(name).arg(line).arg(why));
}

}  // namespace

QString LessonTitles::placeKey(int grade, int term, int unit, const QString &lesson)
{
    return QStringLiteral("%1-%2-%3-%4").arg(grade).arg(term).arg(unit).arg(lesson.trimmed().toCaseFolded());
}

LessonTitles LessonTitles::load(Database &db)
{
    LessonTitles titles;
    if (!hasTable(db))
        return titles;
    auto reader = db.openForwardOnly(
        QStringLiteral("SELECT \"年级\", \"学期\", \"单元\", \"课\", \"课题\" FROM \"%1\"").arg(Table));
    for (; !reader->eof(); reader->moveNext()) {
        const QString title = reader->field(4).toString().trimmed();
        if (!title.isEmpty())
            titles.m_titles.insert(placeKey(reader->field(0).toInt(), reader->field(1).toInt(), reader->field(2).toInt(),
                                       reader->field(3).toString()),
                                   title);
    }
    return titles;
}

QList<LessonTitles::Entry> LessonTitles::entries(Database &db)
{
    QList<Entry> entries;
    if (!hasTable(db))
        return entries;
    auto reader = db.openForwardOnly(QStringLiteral("SELECT \"年级\", \"学期\", \"单元\", \"课\", \"课题\" FROM \"%1\" "
                                                    "ORDER BY \"年级\", \"学期\", \"单元\", \"课\"")
                                         .arg(Table));
    for (; !reader->eof(); reader->moveNext()) {
        Entry entry;
        entry.grade = reader->field(0).toInt();
        entry.term = reader->field(1).toInt();
        entry.unit = reader->field(2).toInt();
        entry.lesson = reader->field(3).toString().trimmed();
        entry.title = reader->field(4).toString().trimmed();
        if (!entry.title.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QString LessonTitles::format(const QList<Entry> &entries)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    QString text;
    for (const Entry &entry : entries) {
        const QString title = entry.title.trimmed();
        if (entry.lesson.isEmpty() || entry.lesson.contains(blank) || title.isEmpty() || title.contains(u'\n'))
            throw RuntimeError(ErrorNumber::InvalidProcedureCall, QStringLiteral("LessonTitles"),
                               QStringLiteral("课“%1”的课题“%2”不能写成课题表").arg(entry.lesson, entry.title));
        text += QStringLiteral("%1 %2 %3 %4 %5\n").arg(entry.grade).arg(entry.term).arg(entry.unit).arg(entry.lesson, title);
    }
    return text;
}

void LessonTitles::store(Database &db, const QList<Entry> &entries)
{
    db.beginTransaction();
    try {
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"年级\" INTEGER NOT NULL, "
                                  "\"学期\" INTEGER NOT NULL, \"单元\" INTEGER NOT NULL, \"课\" TEXT NOT NULL, "
                                  "\"课题\" TEXT NOT NULL, "
                                  "PRIMARY KEY (\"年级\", \"学期\", \"单元\", \"课\"))")
                       .arg(Table));
        for (const Entry &entry : entries)
            db.execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"年级\", \"学期\", \"单元\", \"课\", \"课题\") "
                                      "VALUES (?, ?, ?, ?, ?)")
                           .arg(Table),
                       {entry.grade, entry.term, entry.unit, entry.lesson.trimmed(), entry.title.trimmed()});
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

QList<LessonTitles::Entry> LessonTitles::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("LessonTitles"),
                           QStringLiteral("Cannot read %1").arg(path));
    return parse(QString::fromUtf8(file.readAll()), path);
}


QList<LessonTitles::Entry> LessonTitles::parse(const QString &text, const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<Entry> entries;
    QSet<QString> seen;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Four fields, then the title (which may hold blanks: "a o e").
        QStringList fields;
        QString rest = line;
        for (int f = 0; f < 4; ++f) {
            const QRegularExpressionMatch gap = blanks.match(rest);
            if (!gap.hasMatch())
                failLine(name, lineNumber, QStringLiteral("a lesson needs 年级 学期 单元 课 and a title"));
            fields << rest.left(gap.capturedStart());
            rest = rest.mid(gap.capturedEnd());
        }
        Entry entry;
        bool ok[3] = {};
        entry.grade = fields.at(0).toInt(&ok[0]);
        entry.term = fields.at(1).toInt(&ok[1]);
        entry.unit = fields.at(2).toInt(&ok[2]);
        entry.lesson = fields.at(3);
        entry.title = rest.trimmed();
        entry.line = lineNumber;
        if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || entry.grade <= 0 || entry.unit <= 0)
            failLine(name, lineNumber, QStringLiteral("年级 and 单元 are positive numbers"));
        if (entry.term != 1 && entry.term != 2)
            failLine(name, lineNumber, QStringLiteral("学期 is 1 or 2"));
        const QString place = placeKey(entry.grade, entry.term, entry.unit, entry.lesson);
        if (seen.contains(place))
            failLine(name, lineNumber, QStringLiteral("the lesson has a title already"));
        seen.insert(place);
        entries.append(entry);
    }
    return entries;
}

QString LessonTitles::title(int grade, int term, int unit, const QString &lesson) const
{
    return m_titles.value(placeKey(grade, term, unit, lesson));
}

QString LessonTitles::lessonLabel(const QString &lesson)
{
    const QString label = lesson.trimmed();
    const bool isNumber = !label.isEmpty() && std::all_of(label.begin(), label.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    return isNumber ? QStringLiteral("第") + label + QStringLiteral("课") : label;
}

QString LessonTitles::lessonName(const QString &lesson, const QString &title)
{
    const QString label = lessonLabel(lesson);
    return title.trimmed().isEmpty() ? label : label + u' ' + title.trimmed();
}

}  // namespace zilumo
