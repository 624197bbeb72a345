#pragma once

#include <QString>

namespace zilumo {

class StudySession;

// Saves <prefix>-<grade>-<term>.png in outFolder for every grade and term of
// the session's library (the sheet's title begins with edition when given): `cards` random character cards of the term (both
// tables), drawn by the card renderer with pinyin, phrases, sentence and
// look-alike characters. The cards are picked with a fixed seed, so the same
// library gives the same sheets. Leaves the session on the last term.
void saveCardSheets(StudySession &session, const QString &outFolder, int cards = 10,
                    const QString &prefix = QStringLiteral("cards"), const QString &edition = QString());

}  // namespace zilumo
