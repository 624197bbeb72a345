/*
 * Keeps 难字 marks in a side file named after the library path plus ".pending-marks", one
 * tab-separated line per mark. add() appends a line, read() parses the lines and drops malformed
 * ones, and clear() deletes the file. StudySession reads the file, stores the marks inside its
 * transaction, and clears the file only after a commit.
 */
#include "study/PendingMarks.h"

#include <QFile>
#include <QStringList>

namespace zilumo {

PendingMarks::PendingMarks(const QString &libraryPath) : m_path(libraryPath + QStringLiteral(".pending-marks")) {}

QList<PendingMarks::Mark> PendingMarks::read() const
{
    QList<Mark> marks;
    QFile file(m_path);
    // A missing file simply means no marks are kept.
    if (!file.open(QIODevice::ReadOnly))
        return marks;
    // A few marks at most: a file grown past this is no file of ours.
    constexpr qint64 Limit = 1 << 20;
    // At most 1 MiB is read; the empty piece after the final newline has a single field and is
    // skipped.
    for (const QByteArray &line : file.read(Limit).split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(u'\t');
        if (fields.size() != 4)
            continue;
        bool idOk = false;
        Mark mark;
        mark.wordId = fields[0].toLongLong(&idOk);
        mark.day = QDate::fromString(fields[2], Qt::ISODate);
        mark.character = fields[3];
        // The flag must be exactly "0" or "1", and the ID and the day must both parse.
        if (!idOk || (fields[1] != QLatin1String("0") && fields[1] != QLatin1String("1")) || !mark.day.isValid())
            continue;
        mark.difficult = fields[1] == QLatin1String("1");
        marks << mark;
    }
    return marks;
}

bool PendingMarks::add(const Mark &mark) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::Append))
        return false;
    QString character = mark.character;
    // Tabs and line breaks are removed so a character cannot add fields or split the line.
    character.remove(u'\t').remove(u'\n').remove(u'\r');
    const QByteArray line = QStringLiteral("%1\t%2\t%3\t%4\n")
                                .arg(mark.wordId)
                                .arg(mark.difficult ? 1 : 0)
                                .arg(mark.day.toString(Qt::ISODate), character)
                                .toUtf8();
    // A short write or a failed flush reports false, and the caller then rethrows the lock error.
    return file.write(line) == line.size() && file.flush();
}

void PendingMarks::clear() const { QFile::remove(m_path); }

}  // namespace zilumo
