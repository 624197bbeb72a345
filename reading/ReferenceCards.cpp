#include "reading/ReferenceCards.h"

#include "app/RuntimeError.h"
#include "library/LibraryChoice.h"
#include "library/SourceTable.h"
#include "reading/Pinyin.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace zilumo {

namespace {

// By the folders the build ships them in.
const QStringList Editions{QStringLiteral("default"), LibraryChoice::RevisedFolder};

QList<SourceRecord> readEdition(const QString &edition)
{
    const QString path = QStringLiteral(":/reading/reference/%1.tsv").arg(edition);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("ReferenceCards"),
                           QStringLiteral("The shipped library %1 is missing.").arg(edition));
    return SourceTable::parse(QString::fromUtf8(file.readAll()), path);
}

}  // namespace

int ReferenceCards::levelOfLesson(const QString &lesson)
{
    const QStringList parts = lesson.split(u'/');
    bool ok[2] = {};
    const int grade = parts.value(0).toInt(&ok[0]);
    const int term = parts.value(1).toInt(&ok[1]);
    if (parts.size() < 2 || !ok[0] || !ok[1] || grade < 1 || term < 1 || term > 2)
        return -1;
    return level(grade, term);
}

QStringList ReferenceCards::editions() { return Editions; }

void ReferenceCards::add(const QList<SourceRecord> &records)
{
    static const QRegularExpression separators(QStringLiteral("[，,、；;\\s]+"));
    for (const SourceRecord &r : records) {
        if (r.type != 1)
            continue;
        const QString character = r.character.trimmed();
        const QStringList reading = Pinyin::firstReading(r.pinyin);
        if (character.isEmpty() || reading.size() != 1)
            continue;
        Card card;
        card.reading = reading.first();
        card.phrases = r.phrases.split(separators, Qt::SkipEmptyParts);
        card.sentence = r.sentence.trimmed();
        card.level = level(r.place.grade, r.place.term);
        m_cards[character].append(card);
        const auto first = m_firstLevel.constFind(character);
        if (first == m_firstLevel.cend() || *first > card.level)
            m_firstLevel.insert(character, card.level);
    }
}

QList<SourceRecord> ReferenceCards::shippedTable(const QString &edition)
{
    // Parsed once; a function-local static is safe to reach from any thread.
    static const QHash<QString, QList<SourceRecord>> tables = [] {
        QHash<QString, QList<SourceRecord>> read;
        for (const QString &name : Editions)
            read.insert(name, readEdition(name));
        return read;
    }();
    return tables.value(edition);
}

std::shared_ptr<const ReferenceCards> ReferenceCards::shipped(const QStringList &leaveOut)
{
    auto reference = std::make_shared<ReferenceCards>();
    for (const QString &edition : Editions) {
        if (!leaveOut.contains(edition))
            reference->add(shippedTable(edition));
    }
    return reference;
}

QList<ReferenceCards::Card> ReferenceCards::cards(const QString &character, int atLevel) const
{
    QList<Card> result = m_cards.value(character);
    if (atLevel < 0)
        return result;
    auto distance = [atLevel](const Card &c) { return c.level <= atLevel ? 2 * (atLevel - c.level) : 2 * (c.level - atLevel) + 1; };
    std::stable_sort(result.begin(), result.end(),
                     [&](const Card &a, const Card &b) { return distance(a) < distance(b); });
    return result;
}

bool ReferenceCards::knownBy(const QString &character, int atLevel) const
{
    if (m_cards.isEmpty() || atLevel < 0)
        return true;
    const auto first = m_firstLevel.constFind(character);
    return first != m_firstLevel.cend() && *first <= atLevel;
}

}  // namespace zilumo
