#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace zilumo {

// 难字 marks that could not be stored because another program held the
// library: kept in a small file beside the library ("CnWord.mdb.pending-marks")
// until the session stores them, at the next mark or when the library is
// opened again. One mark a line: ID, 1 or 0, the day, the character.
class PendingMarks {
public:
    struct Mark {
        qint64 wordId = 0;
        bool difficult = false;
        QDate day;
        QString character;
        bool operator==(const Mark &) const = default;
    };

    explicit PendingMarks(const QString &libraryPath);

    const QString &path() const { return m_path; }
    // The marks kept, oldest first; lines that are no mark are passed over.
    QList<Mark> read() const;
    // Keeps one more mark; false when the file cannot be written.
    bool add(const Mark &mark) const;
    // Forgets the marks kept (they were stored).
    void clear() const;

private:
    QString m_path;
};

}  // namespace zilumo
