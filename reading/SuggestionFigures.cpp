#include "reading/SuggestionFigures.h"

#include "library/SourceTable.h"
#include "reading/Pinyin.h"
#include "reading/Suggestions.h"
#include "reading/TextReader.h"

#include <QRegularExpression>

namespace zilumo {

QString SuggestionFigures::summary() const
{
    return QStringLiteral("cards %1; first reading = library pinyin %2 (%3 %); a shared phrase %4 (%5 %); "
                          "a phrase in another reading %6; look-alike faults %7")
        .arg(cards)
        .arg(firstReading)
        .arg(percent(firstReading), 0, 'f', 1)
        .arg(sharedPhrase)
        .arg(percent(sharedPhrase), 0, 'f', 1)
        .arg(phraseOtherReading)
        .arg(lookAlikeFaults);
}

SuggestionFigures SuggestionFigures::measure(const QList<SourceRecord> &records)
{
    // The cards are made again in the library's order, each with the
    // library of the cards before it, as a teacher would type them.
    Suggestions suggestions;
    // The reading of a phrase by the program's text reader, which segments
    // the text on its own: the check does not take the suggestions' word.
    const TextReader reader;
    const QRegularExpression separators(QStringLiteral("[，,、；;\\s]+"));
    SuggestionFigures figures;
    for (const SourceRecord &r : records) {
        const QString character = Suggestions::singleCharacter(r.character);
        const QStringList own = Pinyin::firstReading(r.pinyin);
        if (r.type != 1 || character.isEmpty() || own.size() != 1)
            continue;
        const QString reading = own.first();
        const QString lesson = SuggestionLibrary::lessonKey(r.place.grade, r.place.term, r.place.unit, r.place.lesson);
        ++figures.cards;
        const QStringList readings = suggestions.readings(character, lesson);
        const QStringList phrases = suggestions.phrases(character, reading);
        const QStringList lookAlikes = suggestions.lookAlikes(character, reading);
        suggestions.library().add(r.character, r.pinyin, r.phrases, r.sentence, lesson);

        const QString where = QStringLiteral("%1 %2 %3 %4: ").arg(r.place.grade).arg(r.place.term).arg(r.place.lesson, character);
        if (!readings.isEmpty() && Pinyin::numbered(readings.first()) == reading)
            ++figures.firstReading;
        else
            figures.faults.append(where + QStringLiteral("reading %1, suggested %2")
                                              .arg(Pinyin::marked(reading), readings.join(u' ')));
        const QStringList reviewed = r.phrases.split(separators, Qt::SkipEmptyParts);
        bool shared = false;
        for (const QString &p : phrases)
            shared = shared || reviewed.contains(p);
        if (shared)
            ++figures.sharedPhrase;
        else
            figures.faults.append(where + QStringLiteral("phrases %1, suggested %2")
                                              .arg(reviewed.join(u'，'), phrases.join(u'，')));
        bool otherReading = false;
        for (const QString &p : phrases) {
            for (const ReadSyllable &s : reader.read(p)) {
                if (p.mid(s.start, s.end - s.start) == character &&
                    !Suggestions::sameReading(character, s.pinyin, reading)) {
                    otherReading = true;
                    figures.faults.append(where + QStringLiteral("phrase %1 reads it %2").arg(p, s.pinyin));
                }
            }
        }
        if (otherReading)
            ++figures.phraseOtherReading;
        bool fault = false;
        for (const QString &other : lookAlikes) {
            if (suggestions.likeness(character, reading, other) == Suggestions::Likeness::None) {
                fault = true;
                figures.faults.append(where + QStringLiteral("look-alike %1 is not alike").arg(other));
            }
        }
        if (fault)
            ++figures.lookAlikeFaults;
    }
    return figures;
}

}  // namespace zilumo
