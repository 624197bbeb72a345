#pragma once

#include "library/LessonPlace.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zilumo {

// How well 导入生字 makes the cards of lessons a shipped library holds: each
// lesson's characters alone (表1, then 表2 into the same library) are
// imported into an empty library, with the lesson's text when one is given,
// and the records compared with the library's reviewed cards. The library
// under test never feeds its own suggestions: it is left out of the
// reference (ReferenceCards::shipped).
struct ImportFigures {
    struct Lesson {
        QString edition;  // "default" or "revised"
        LessonPlace place;  // its grade, term, unit and lesson; both tables are measured
        QString text;  // the lesson's text, empty when none
    };
    int lessons = 0;
    int cards = 0;
    int firstReading = 0;       // first suggested reading is the card's
    int sharedPhrase = 0;       // a suggested phrase is among the card's
    int writingCards = 0;       // 表2 cards
    int writingWithSentence = 0;
    int madeSentences = 0;      // sentences the program built
    int sentenceOtherReading = 0;  // sentences that read the character otherwise than the card
    QStringList faults;         // one line per miss

    double percent(int count, int of) const { return of ? 100.0 * count / of : 0.0; }
    QString summary() const;

    // useReference false: the other shipped libraries are left out too.
    static ImportFigures measure(const QList<Lesson> &lessons, bool useReference = true);
};

}  // namespace zilumo
