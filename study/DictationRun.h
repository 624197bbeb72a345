#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zilumo {

class StudySession;

// One card of a dictation.
struct DictationItem {
    qint64 id = -1;
    QString character;
    QString pinyin;
    QString phrases;
    bool difficult = false;
    bool operator==(const DictationItem &) const = default;
};

// A dictation (听写) over cards of the study session, with no window: the
// prompt of each card is read aloud, the card stays hidden until reveal(),
// and each 对/错 is stored in the learning record at once. end() stops early
// and keeps the marks given.
class DictationRun {
public:
    enum class Source { Selection, DifficultOnly };
    enum class Order { InOrder, Shuffled };

    // The cards of the session's open card set (every card, or those marked
    // 难字), in record order; the current card stays where it was.
    static QList<DictationItem> collect(StudySession &session, Source source);
    // The prompt read aloud: the character with the first phrase that holds
    // it ("长，长大的长"), or the character alone.
    static QString prompt(const QString &character, const QString &phrases);

    // shuffle puts the items in a random order (std::shuffle with the
    // program's generator when not given).
    DictationRun(StudySession &session, QList<DictationItem> items, Order order,
                 const std::function<void(QList<DictationItem> &)> &shuffle = {});

    // The card on show when the run starts is not asked first (the child
    // could copy it): when it would be, it is asked last instead.
    void askLast(qint64 shownId);

    // Right answers on enough different days take a card off the 难字 list.
    void setLeaveDifficult(bool on) { m_leaveDifficult = on; }

    bool finished() const { return m_ended || m_index >= m_items.size(); }
    int count() const { return int(m_items.size()); }
    // 0-based position of the card asked now.
    int index() const { return int(m_index); }
    const DictationItem &current() const;
    QString currentPrompt() const;
    bool revealed() const { return m_revealed; }
    void reveal();
    // Marks the current card right or wrong, stores it (unless marks are
    // kept) and moves on.
    void mark(bool right);
    void end() { m_ended = true; }

    // Marks kept in the run until storeMarks(), as when the program marks
    // what the child wrote and a parent may still change a mark: mark() then
    // stores nothing and changeMark() changes a kept mark.
    void setKeepMarks(bool on) { m_keepMarks = on; }
    // The item asked at position i (0-based) and the mark it was given, if any.
    const DictationItem &item(int i) const { return m_items.at(i); }
    std::optional<bool> markAt(int i) const;
    // Changes the kept mark of item i; false for an item not marked yet or
    // whose mark is stored.
    bool changeMark(int i, bool right);
    // Stores the marks not stored yet in the learning record.
    void storeMarks();

    int marked() const { return m_right + int(m_misses.size()); }
    int right() const { return m_right; }
    const QList<DictationItem> &misses() const { return m_misses; }
    // The score line of the summary: "8 / 10 对".
    QString scoreText() const;
    // The characters that left the 难字 list during this run.
    const QList<DictationItem> &leftDifficult() const { return m_leftDifficult; }
    // Marks every miss as 难字.
    void markMissesDifficult();
    // The session the run asks from.
    StudySession &session() const { return m_session; }

private:
    void store(qsizetype i);
    void recount();

    StudySession &m_session;
    QList<DictationItem> m_items;
    qsizetype m_index = 0;
    bool m_revealed = false;
    bool m_ended = false;
    bool m_leaveDifficult = true;
    bool m_keepMarks = false;
    QList<bool> m_marks;      // the mark of each item asked, in order
    qsizetype m_stored = 0;   // how many of them are stored
    int m_right = 0;
    QList<DictationItem> m_misses;
    QList<DictationItem> m_leftDifficult;
};

}  // namespace zilumo
