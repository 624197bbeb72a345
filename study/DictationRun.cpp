#include "study/DictationRun.h"

#include "app/RuntimeError.h"
#include "library/MdlDba.h"
#include "study/LearningRecord.h"
#include "study/StudySession.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace zilumo {

QList<DictationItem> DictationRun::collect(StudySession &session, Source source)
{
    QList<DictationItem> items;
    const int count = session.count();
    const int start = session.position();
    if (count == 0 || start < 0)
        return items;
    for (int i = 0; i < count; ++i) {
        if (!session.move(MoveToPosition, i))
            break;
        const CharacterCard &card = session.card();
        DictationItem item{session.currentId(), card.CurCharacter, card.CurPinyin, card.CurPhrases,
                           card.CurDifficult != 0};
        if (source == Source::Selection || item.difficult)
            items << item;
    }
    session.move(MoveToPosition, start);
    return items;
}

QString DictationRun::prompt(const QString &character, const QString &phrases)
{
    static const QRegularExpression separators(QStringLiteral("[，,、；;。\\s/]+"));
    for (const QString &phrase : phrases.split(separators, Qt::SkipEmptyParts)) {
        if (phrase != character && phrase.contains(character))
            return character + QStringLiteral("，") + phrase + QStringLiteral("的") + character;
    }
    return character;
}

DictationRun::DictationRun(StudySession &session, QList<DictationItem> items, Order order,
                           const std::function<void(QList<DictationItem> &)> &shuffle)
    : m_session(session), m_items(std::move(items))
{
    if (order == Order::Shuffled) {
        if (shuffle)
            shuffle(m_items);
        else
            std::shuffle(m_items.begin(), m_items.end(), *QRandomGenerator::global());
    }
}

void DictationRun::askLast(qint64 shownId)
{
    if (m_index == 0 && m_items.size() > 1 && m_items.first().id == shownId)
        m_items.move(0, m_items.size() - 1);
}

const DictationItem &DictationRun::current() const
{
    if (finished())
        throw RuntimeError(ErrorNumber::NoCurrentRecord, QStringLiteral("DictationRun"), QStringLiteral("No current card"));
    return m_items.at(m_index);
}

QString DictationRun::currentPrompt() const
{
    const DictationItem &item = current();
    return prompt(item.character, item.phrases);
}

void DictationRun::reveal()
{
    if (!finished())
        m_revealed = true;
}

void DictationRun::mark(bool right)
{
    (void)current();  // none after the last card
    m_marks << right;
    ++m_index;
    m_revealed = false;
    if (m_keepMarks)
        recount();
    else
        storeMarks();
}

std::optional<bool> DictationRun::markAt(int i) const
{
    if (i < 0 || i >= m_marks.size())
        return std::nullopt;
    return m_marks.at(i);
}

bool DictationRun::changeMark(int i, bool right)
{
    if (i < m_stored || i >= m_marks.size())
        return false;
    m_marks[i] = right;
    recount();
    return true;
}

void DictationRun::storeMarks()
{
    for (; m_stored < m_marks.size(); ++m_stored)
        store(m_stored);
    recount();
}

void DictationRun::store(qsizetype i)
{
    const DictationItem item = m_items.at(i);
    const bool right = m_marks.at(i);
    LearningRecord &record = m_session.learning();
    record.mark(item.id, item.character, right ? LearningMark::Right : LearningMark::Wrong, m_session.today());
    if (right && m_leaveDifficult && item.difficult
        && record.state(item.id).rightDays >= LearningRecord::RightDaysToLeaveDifficult) {
        m_session.markDifficultById(item.id, item.character, false);
        m_items[i].difficult = false;
        m_leftDifficult << item;
    }
}

void DictationRun::recount()
{
    m_right = int(std::count(m_marks.begin(), m_marks.end(), true));
    m_misses.clear();
    for (qsizetype i = 0; i < m_marks.size(); ++i)
        if (!m_marks.at(i))
            m_misses << m_items.at(i);
}

QString DictationRun::scoreText() const
{
    return QStringLiteral("%1 / %2 对").arg(m_right).arg(marked());
}

void DictationRun::markMissesDifficult()
{
    for (qsizetype i = 0; i < m_marks.size(); ++i) {
        DictationItem &item = m_items[i];
        if (!m_marks.at(i) && !item.difficult) {
            m_session.markDifficultById(item.id, item.character, true);
            item.difficult = true;
        }
    }
    recount();
}

}  // namespace zilumo
