#include "library/Readings.h"

#include "app/RuntimeError.h"
#include "library/Database.h"
#include "reading/TextReader.h"

#include <QFile>

#include <algorithm>

namespace zilumo::ReviewedReadings {

namespace {

bool hasTable(Database &db)
{
    auto reader = db.openForwardOnly(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(Table));
    return !reader->eof();
}

}  // namespace

QHash<QString, QString> load(Database &db)
{
    QHash<QString, QString> readings;
    if (!hasTable(db))
        return readings;
    auto reader = db.openForwardOnly(QStringLiteral("SELECT \"text\", \"pinyin\" FROM \"%1\"").arg(Table));
    for (; !reader->eof(); reader->moveNext())
        readings.insert(reader->field(0).toString(), reader->field(1).toString());
    return readings;
}

void store(Database &db, const QString &text, const QString &pinyin)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"text\" TEXT PRIMARY KEY NOT NULL, "
                              "\"pinyin\" TEXT NOT NULL)")
                   .arg(Table));
    if (pinyin.trimmed().isEmpty())
        db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"text\" = ?").arg(Table), {text});
    else
        db.execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"text\", \"pinyin\") VALUES (?, ?)").arg(Table),
                   {text, pinyin.trimmed()});
}

QHash<QString, QString> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("Readings"), QStringLiteral("Cannot read %1").arg(path));
    return parse(QString::fromUtf8(file.readAll()), path);
}

QHash<QString, QString> parse(const QString &text, const QString &name)
{
    QHash<QString, QString> readings;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 2 || !TextReader::isValidReviewed(fields.at(0), fields.at(1)))
            throw RuntimeError(ErrorNumber::InvalidProcedureCall, QStringLiteral("Readings"),
                               QStringLiteral("%1 line %2: the reading does not fit its text").arg(name).arg(i + 1));
        readings.insert(fields.at(0).trimmed(), fields.at(1).trimmed());
    }
    return readings;
}

QString format(const QHash<QString, QString> &readings)
{
    QStringList texts = readings.keys();
    texts.sort();
    QString lines;
    for (const QString &text : texts) {
        const QString pinyin = readings.value(text);
        const bool fits = text == text.trimmed() && pinyin == pinyin.trimmed() && !text.startsWith(u'#');
        static const QString breaks = QStringLiteral("\t\n");
        auto holdsBreak = [&](const QString &s) {
            return std::any_of(s.begin(), s.end(), [&](QChar c) { return breaks.contains(c); });
        };
        if (fits && !holdsBreak(text) && !holdsBreak(pinyin) && TextReader::isValidReviewed(text, pinyin))
            lines += text + u'\t' + pinyin + u'\n';
    }
    return lines;
}

}  // namespace zilumo::ReviewedReadings
