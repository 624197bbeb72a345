#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace zilumo {

class Database;

// Lesson titles kept in the library beside table "word": table "lesson"
// holds a lesson's place (年级, 学期 1 or 2, 单元, 课 as the records label it)
// and its title (课题), so the fields of "word" stay as they are. Libraries
// without the table open as before and their lessons have no title.
class LessonTitles {
public:
    static inline const QString Table = QStringLiteral("lesson");

    struct Entry {
        int grade = 0;
        int term = 1;
        int unit = 0;
        QString lesson;
        QString title;
        int line = 0;  // line in the titles file, for messages
    };

    // All titles of the library; empty when it has none.
    static LessonTitles load(Database &db);
    // The library's titles as entries, in place order (no line numbers).
    static QList<Entry> entries(Database &db);
    // Stores the titles (one transaction), making the table when missing; a
    // lesson stored again gets the new title.
    static void store(Database &db, const QList<Entry> &entries);
    // Reads a titles file (UTF-8, "#" comments): per line 年级 学期 单元 课,
    // separated by blanks, then the title as the rest of the line. Throws
    // RuntimeError naming the line of the first fault (a field missing, a
    // number that does not read, a term other than 1 or 2, a lesson twice).
    static QList<Entry> readFile(const QString &path);
    static QList<Entry> parse(const QString &text, const QString &name);
    // The entries as a titles file that parse() reads back to them. Throws
    // RuntimeError for an entry that a titles file cannot hold (a label with
    // blanks in it, a title with a line feed, an empty label or title).
    static QString format(const QList<Entry> &entries);

    bool isEmpty() const { return m_titles.isEmpty(); }
    // The title of a lesson, empty when it has none. The label is compared
    // without case and without blanks at its ends.
    QString title(int grade, int term, int unit, const QString &lesson) const;

    // A lesson's label as the windows show it: "第5课" for a lesson number,
    // any other label ("识字1", "语文园地") as it is.
    static QString lessonLabel(const QString &lesson);
    // The label followed by the title when there is one: "第1课 小蝌蚪找妈妈".
    static QString lessonName(const QString &lesson, const QString &title);

    // The place of a lesson as one text, the same for labels that differ
    // only in letter case or blanks at their ends.
    static QString placeKey(int grade, int term, int unit, const QString &lesson);

private:
    QHash<QString, QString> m_titles;
};

}  // namespace zilumo
