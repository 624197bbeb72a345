#pragma once

#include "library/LessonPlace.h"

#include <QList>
#include <QString>

namespace zilumo {

class Database;
class FieldCodec;

struct LessonCharacter {
    QString character;
    QString pinyin;
};

// The Chinese characters (Type 1) of the selection in library order, each
// once (a character in both tables comes with its first record). Throws
// RuntimeError when the library cannot be read.
QList<LessonCharacter> readLessonCharacters(Database &db, const FieldCodec &codec, const LessonChoice &choice);

}  // namespace zilumo
