// The package reader: any bytes give a package's contents or a RuntimeError.
// The input is read twice: as it is (the mark and the sum checked), and with
// its SHA-256 sum appended, so that the fuzzer reaches the parts behind the
// sum. Contents that read are written and read back unchanged.
#include "FuzzSupport.h"

#include "app/RuntimeError.h"
#include "library/Package.h"

#include <QCryptographicHash>

using namespace zilumo;

namespace {

bool sameTitles(const QList<LessonTitles::Entry> &a, const QList<LessonTitles::Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].grade != b[i].grade || a[i].term != b[i].term || a[i].unit != b[i].unit
            || a[i].lesson != b[i].lesson || a[i].title != b[i].title)
            return false;
    }
    return true;
}

void check(const QByteArray &bytes)
{
    Package::Contents contents;
    try {
        contents = Package::decode(bytes, QStringLiteral("fuzz.zilumo"));
    } catch (const RuntimeError &) {
        return;
    }
    const QByteArray written = Package::encode(contents);
    const Package::Contents again = Package::decode(written, QStringLiteral("again.zilumo"));
    if (again.name != contents.name || again.edition != contents.edition || again.records != contents.records
        || !sameTitles(again.titles, contents.titles) || again.readings != contents.readings)
        fuzz::fail("contents changed on writing", QString::fromUtf8(written.toBase64()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::folder();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(bytes);
    check(bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    return 0;
}
