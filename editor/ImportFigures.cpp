#include "editor/ImportFigures.h"

#include "editor/LessonImport.h"
#include "library/SourceTable.h"
#include "reading/Pinyin.h"
#include "reading/ReferenceCards.h"
#include "reading/Suggestions.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace zilumo {

QString ImportFigures::summary() const
{
    return QStringLiteral("%1 lessons, %2 cards: first reading right %3 (%4 %), a reviewed phrase among the "
                          "suggestions %5 (%6 %); 写字表 cards with a sentence %7 of %8 (%9 made by the program); "
                          "sentences reading the character otherwise %10")
        .arg(lessons)
        .arg(cards)
        .arg(firstReading)
        .arg(percent(firstReading, cards), 0, 'f', 1)
        .arg(sharedPhrase)
        .arg(percent(sharedPhrase, cards), 0, 'f', 1)
        .arg(writingWithSentence)
        .arg(writingCards)
        .arg(madeSentences)
        .arg(sentenceOtherReading);
}

ImportFigures ImportFigures::measure(const QList<Lesson> &lessons, bool useReference)
{
    static const QRegularExpression separators(QStringLiteral("[，,、；;\\s]+"));
    ImportFigures figures;
    QHash<QString, std::shared_ptr<const ReferenceCards>> references;
    for (const Lesson &lesson : lessons) {
        const QList<SourceRecord> table = ReferenceCards::shippedTable(lesson.edition);
        auto &reference = references[lesson.edition];
        if (!reference)
            reference = ReferenceCards::shipped(useReference ? QStringList{lesson.edition} : ReferenceCards::editions());
        QList<SourceRecord> imported;  // the library the lesson goes into, empty at first
        bool any = false;
        for (int tableNumber : {1, 2}) {
            LessonPlace place = lesson.place;
            place.table = tableNumber;
            QList<SourceRecord> reviewed;
            QStringList characters;
            for (const SourceRecord &r : table) {
                if (r.type == 1 && r.place == place) {
                    reviewed.append(r);
                    characters.append(r.character);
                }
            }
            if (characters.isEmpty())
                continue;
            any = true;
            const Suggestions suggestions(SuggestionLibrary::fromRecords(imported), reference);
            const LessonImport result = LessonImport::prepare(imported, place, characters, suggestions, {}, lesson.text);
            for (int i = 0; i < result.records.size() && i < reviewed.size(); ++i) {
                const SourceRecord &made = result.records.at(i);
                const SourceRecord &card = reviewed.at(i);
                const QString where = QStringLiteral("%1 %2-%3 %4 %5 表%6 %7: ")
                                          .arg(lesson.edition)
                                          .arg(place.grade)
                                          .arg(place.term)
                                          .arg(place.unit)
                                          .arg(place.lesson)
                                          .arg(tableNumber)
                                          .arg(card.character);
                ++figures.cards;
                if (Pinyin::firstReading(made.pinyin) == Pinyin::firstReading(card.pinyin))
                    ++figures.firstReading;
                else
                    figures.faults.append(where + QStringLiteral("reading %1, suggested %2").arg(card.pinyin, made.pinyin));
                const QStringList cardPhrases = card.phrases.split(separators, Qt::SkipEmptyParts);
                const QStringList madePhrases = made.phrases.split(separators, Qt::SkipEmptyParts);
                if (std::any_of(madePhrases.cbegin(), madePhrases.cend(),
                                [&](const QString &p) { return cardPhrases.contains(p); }))
                    ++figures.sharedPhrase;
                else
                    figures.faults.append(where + QStringLiteral("phrases %1, suggested %2").arg(card.phrases, made.phrases));
                if (tableNumber == 2) {
                    ++figures.writingCards;
                    if (!made.sentence.isEmpty())
                        ++figures.writingWithSentence;
                    else
                        figures.faults.append(where + QStringLiteral("no sentence"));
                }
                if (!made.sentence.isEmpty() && !Suggestions::readsAs(made.sentence, made.character, made.pinyin)) {
                    ++figures.sentenceOtherReading;
                    figures.faults.append(where + QStringLiteral("sentence reads it otherwise: ") + made.sentence);
                }
            }
            figures.madeSentences += int(result.madeSentences.size());
            imported += result.records;
        }
        if (any)
            ++figures.lessons;
    }
    return figures;
}

}  // namespace zilumo
