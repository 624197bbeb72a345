#pragma once

#include "app/MdlVar.h"
#include "library/Database.h"
#include "library/LessonTitles.h"
#include "study/LearningRecord.h"
#include "study/PendingMarks.h"
#include "study/ListValues.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace zilumo {

// The study session: the open library, the lesson choice, the card set with
// its moves and random order, and the difficult marks, with no window. It
// keeps the current choice in the program-wide state (MdlVar), which the
// settings file saves; the study window hands it the choice its lists make
// and draws the cards it is given.
//
// Failures of the library throw RuntimeError, except in move(), which shows
// the "数据库错误！" box as every move of the program does.
class StudySession {
public:
    explicit StudySession(MdlVar &state) : m_state(state) {}

    MdlVar &state() { return m_state; }
    const MdlVar &state() const { return m_state; }
    // The current choice: the one last opened, or the saved one before.
    LessonChoice &choice() { return m_state.choice; }
    const LessonChoice &choice() const { return m_state.choice; }
    const CharacterCard &card() const { return m_state.card; }

    // Opens the library at libraryPath with the keys of the key file at
    // keyPath, its lesson titles and its reviewed readings, which the shared
    // text reader (the voice) then reads with; the session's previous library
    // stays open, with its readings, when this fails.
    void openLibrary(const QString &libraryPath, const QString &keyPath);
    bool hasLibrary() const { return m_state.LibraryDb != nullptr; }

    // The entries of the filter lists, in record order: every grade of the
    // current choice's term; the units of a place's grade and term; the
    // lessons of its grade, term and unit. "全部" leads the units and lessons.
    ListValues grades() const;
    ListValues units(const LessonPlace &place) const;
    ListValues lessons(const LessonPlace &place) const;

    // The title of the place's lesson (the library's table "lesson"), empty
    // without one; and its name as the windows show it, "第1课 小蝌蚪找妈妈"
    // (the label alone without a title, empty for every lesson).
    QString lessonTitle(const LessonPlace &place) const;
    QString lessonName(const LessonPlace &place) const;

    // The query of the current selection.
    SelectQuery query() const;

    // Makes choice the current one, opens its records and reads the first
    // card (card()); returns how many cards it holds (with none the card
    // keeps its last texts).
    int open(const LessonChoice &choice);
    // Opens the current choice again; false when it holds no card.
    bool openSelection() { return open(m_state.choice) > 0; }
    // Moves in the card set (MoveMode; position is 0-based for
    // MoveToPosition), wrapping at the ends, and returns the card reached;
    // nothing when the set is empty or the move failed.
    std::optional<CharacterCard> move(int mode, std::int32_t position = 0);
    // The 1-based position of the next random card: never the last one drawn
    // when there are two or more cards.
    std::int32_t pickRandomPosition();

    // 0-based position of the current card, -1 without one.
    int position() const;
    int count() const;
    bool hasCard() const { return position() >= 0; }
    QString counterText() const;

    // What became of a difficult mark.
    enum class MarkResult {
        NoCard,  // there is no current card
        Stored,  // in the library and the learning record
        Kept,    // another program holds the library: kept beside it (PendingMarks) until it is free
    };
    // Writes the current card's difficult mark (1 marked, 0 not) to the
    // library and the learning record in one transaction, with the marks kept
    // before. A library held by another program is waited for only a moment
    // (MarkWaitMs), so the window never freezes; the mark is then kept. When
    // it cannot even be kept, the library's failure is thrown (LibraryLocked).
    MarkResult markDifficult(bool difficult);
    // Writes the difficult mark of the card with this ID to the library and
    // the learning record in one transaction; the open card set keeps its
    // texts until it is opened again.
    void markDifficultById(qint64 wordId, const QString &character, bool difficult);
    // Stores the marks kept beside the library (openLibrary does it); false
    // when the library is still held and they stay kept.
    bool storePendingMarks();
    static constexpr int MarkWaitMs = 300;

    // The ID of the current card, -1 without one.
    qint64 currentId() const;

    // The learning record of the open library (created on first use).
    LearningRecord &learning();
    // The day marks are stored under: today, or the day set for a test.
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
    void setToday(const QDate &day) { m_today = day; }

    // The daily review: the card set becomes the cards due today (in record
    // order) instead of the selection, until clearReview(); false when none
    // is due (the set then stays as it was).
    bool openReview();
    void clearReview() { m_reviewIds.clear(); }
    bool inReview() const { return !m_reviewIds.isEmpty(); }

private:
    void readCurrentCard();
    // Writes each mark's 难字 flag and learning mark, inside a transaction.
    void writeMarks(const QList<PendingMarks::Mark> &marks);

    MdlVar &m_state;
    LessonTitles m_titles;
    std::unique_ptr<LearningRecord> m_learning;
    const Database *m_learningDb = nullptr;
    QList<qint64> m_reviewIds;
    QDate m_today;
};

}  // namespace zilumo
