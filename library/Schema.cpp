#include "library/Schema.h"

namespace zilumo::Schema {

QStringList fieldNames()
{
    return {Grade, Term, Unit, Lesson, CharTable, Character, Pinyin, Phrases, Sentence, Similar, Difficult, Type, Id};
}

bool isIntegerField(const QString &name)
{
    for (const QString &field : {Grade, Term, Unit, CharTable, Difficult, Type, Id}) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString createTableSql()
{
    auto integer = [](const QString &name, const QString &defaultValue = {}) {
        QString column = QStringLiteral("\"%1\" INTEGER").arg(name);
        if (!defaultValue.isEmpty())
            column += QStringLiteral(" DEFAULT ") + defaultValue;
        return column + QStringLiteral(" CHECK (\"%1\" IS NULL OR typeof(\"%1\") = 'integer')").arg(name);
    };
    auto text = [](const QString &name) { return QStringLiteral("\"%1\" TEXT").arg(name); };
    const QStringList columns = {
        integer(Grade), integer(Term), integer(Unit), text(Lesson), integer(CharTable),
        text(Character), text(Pinyin), text(Phrases), text(Sentence), text(Similar),
        integer(Difficult, QStringLiteral("0")), integer(Type, QStringLiteral("0")),
        QStringLiteral("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT"),
    };
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(Table, columns.join(QStringLiteral(", ")));
}

QString createIndexSql()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS \"word_selection\" ON \"%1\" (\"%2\", \"%3\", \"%4\", \"%5\")")
        .arg(Table, Grade, Term, Unit, Lesson);
}

}  // namespace zilumo::Schema
