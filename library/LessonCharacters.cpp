#include "library/LessonCharacters.h"

#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/MdlDba.h"
#include "library/Schema.h"

#include <QSet>

namespace zilumo {

QList<LessonCharacter> readLessonCharacters(Database &db, const FieldCodec &codec, const LessonChoice &choice)
{
    const SelectQuery sql = BuildSelectQuery(Schema::Table, choice);
    auto rows = db.openForwardOnly(sql);
    const int type = rows->fieldIndex(Schema::Type);
    const int character = rows->fieldIndex(Schema::Character);
    const int pinyin = rows->fieldIndex(Schema::Pinyin);
    QList<LessonCharacter> result;
    QSet<QString> seen;
    for (; !rows->eof(); rows->moveNext()) {
        if (rows->field(type).toInt() != 1)
            continue;
        LessonCharacter entry;
        entry.character = codec.decodeCharacter(rows->fieldText(character));
        entry.pinyin = rows->field(pinyin).toString().trimmed();
        if (entry.character.isEmpty() || seen.contains(entry.character))
            continue;
        seen.insert(entry.character);
        result << entry;
    }
    return result;
}

}  // namespace zilumo
