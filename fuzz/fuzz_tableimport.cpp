// Table import through the library: bytes are decoded and parsed as a table;
// records that parse are stored in a library, loaded back the same, and
// written as the same table.
#include "FuzzSupport.h"

#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/SourceTable.h"

#include <QDir>

using namespace zilumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static const LibraryKeys keys = LibraryKeys::generate();
    static const FieldCodec codec(keys);
    static const std::shared_ptr<Database> db =
        Database::create(QDir(fuzz::folder()).filePath(LibraryFileName), keys.password);
    QList<SourceRecord> records;
    try {
        const QString text = SourceTable::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                                 QStringLiteral("fuzz"));
        records = SourceTable::parse(text, QStringLiteral("fuzz"));
    } catch (const RuntimeError &) {
        return 0;
    }
    const QString table = SourceTable::format(records);
    db->execute(QStringLiteral("DELETE FROM word"));
    try {
        SourceTable::store(*db, codec, records);
    } catch (const RuntimeError &error) {
        fuzz::fail("records that read were not stored", error.description() + u'\n' + table);
    }
    const QList<SourceRecord> loaded = SourceTable::load(*db, codec);
    if (loaded != records)
        fuzz::fail("records changed in the library", table);
    if (SourceTable::format(loaded) != table)
        fuzz::fail("the table changed through the library", table);
    return 0;
}
