#include "BenchLibrary.h"

#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/SourceTable.h"

#include <QDir>

namespace zilumo::bench {

BenchLibrary::BenchLibrary(int records)
{
    const QString han = QStringLiteral("天地人你我他一二三四五上下口耳目手足站坐日月水火山石田禾对云雨风花鸟虫");
    QList<SourceRecord> source;
    source.reserve(records);
    for (int i = 0; i < records; ++i) {
        SourceRecord r;
        r.place.grade = 1 + (i / 1600) % 6;
        r.place.term = 1 + (i / 800) % 2;
        r.place.unit = 1 + (i / 100) % 8;
        r.place.lesson = QString::number(1 + (i / 10) % 10);
        r.place.table = 1 + (i / 5) % 2;
        r.character = han[i % han.size()];
        r.pinyin = QStringLiteral("tiān");
        r.phrases = r.character + QStringLiteral("空，白") + r.character;
        r.sentence = QStringLiteral("今天") + r.character + QStringLiteral("气很好。");
        r.similar = QStringLiteral("夫，大");
        r.type = 1;
        source << r;
    }
    const LibraryKeys keys = LibraryKeys::generate();
    keys.save(QDir(m_dir.path()).filePath(KeyFileName));
    auto db = Database::create(QDir(m_dir.path()).filePath(LibraryFileName), keys.password);
    SourceTable::store(*db, FieldCodec(keys), source);
}

}  // namespace zilumo::bench
