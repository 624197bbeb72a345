// zilumo-sheet: writes practice sheets (A4 PDF) of a selection of the
// character library, for a whole term at once or one lesson.
//
//   zilumo-sheet [--library DIR] --grade N --term 1|2 [--unit N] [--lesson NAME]
//                [--table 1|2|3] [--difficult] [--grid mi|tian] [--stroke-order]
//                --out FILE.pdf
//
// Term 1 is 上学期, 2 下学期. The library folder defaults to the program's own.

#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LessonCharacters.h"
#include "library/LibraryKeys.h"
#include "render/CardRenderer.h"
#include "render/PracticeSheet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using namespace zilumo;

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "zilumo-sheet: " << message << "\n";
    return 1;
}

bool readNumber(const QCommandLineParser &parser, const QString &name, int low, int high, int &value, QString &error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        error = QStringLiteral("--%1 must be a number from %2 to %3, not \"%4\"")
                    .arg(name)
                    .arg(low)
                    .arg(high)
                    .arg(parser.value(name));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // A command-line tool opens no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CardRenderer::installFontSubstitutions();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes practice sheets of the character library as an A4 PDF."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("library"), QStringLiteral("Folder of CnWord.mdb and CnWord.key (default: the program's)."),
         QStringLiteral("DIR")},
        {QStringLiteral("grade"), QStringLiteral("Grade, 1 to 6."), QStringLiteral("N")},
        {QStringLiteral("term"), QStringLiteral("Term: 1 上学期, 2 下学期."), QStringLiteral("N")},
        {QStringLiteral("unit"), QStringLiteral("Only this unit."), QStringLiteral("N")},
        {QStringLiteral("lesson"), QStringLiteral("Only this lesson (as the lesson list names it)."),
         QStringLiteral("NAME")},
        {QStringLiteral("table"), QStringLiteral("1 识字表, 2 写字表 (default), 3 both."), QStringLiteral("N")},
        {QStringLiteral("difficult"), QStringLiteral("Only the characters marked 难字.")},
        {QStringLiteral("grid"), QStringLiteral("mi (米字格, as the card; default) or tian (田字格)."),
         QStringLiteral("STYLE")},
        {QStringLiteral("stroke-order"), QStringLiteral("Add a stroke-order strip under each character.")},
        {QStringLiteral("out"), QStringLiteral("The PDF file to write."), QStringLiteral("FILE")},
    });
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    if (!parser.isSet(QStringLiteral("grade")) || !parser.isSet(QStringLiteral("term"))
        || !parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--grade, --term and --out are required (see --help)"));

    LessonChoice query;
    query.place = {1, 1, 0, LessonPlace::EveryLesson, 2};
    QString error;
    if (!readNumber(parser, QStringLiteral("grade"), 1, 6, query.place.grade, error)
        || !readNumber(parser, QStringLiteral("term"), 1, 2, query.place.term, error)
        || !readNumber(parser, QStringLiteral("unit"), 1, 99, query.place.unit, error)
        || !readNumber(parser, QStringLiteral("table"), 1, 3, query.place.table, error))
        return fail(error);
    if (parser.isSet(QStringLiteral("lesson")))
        query.place.lesson = parser.value(QStringLiteral("lesson"));
    query.difficultOnly = parser.isSet(QStringLiteral("difficult"));

    SheetOptions options;
    options.strokeOrder = parser.isSet(QStringLiteral("stroke-order"));
    const QString grid = parser.value(QStringLiteral("grid"));
    if (grid == QStringLiteral("tian"))
        options.grid = CardRenderer::GridStyle::Tian;
    else if (!grid.isEmpty() && grid != QStringLiteral("mi"))
        return fail(QStringLiteral("--grid must be mi or tian, not \"%1\"").arg(grid));

    const QString folder = parser.isSet(QStringLiteral("library")) ? parser.value(QStringLiteral("library"))
                                                                    : Program::folder();
    QList<SheetEntry> entries;
    try {
        const QDir dir(folder);
        const LibraryKeys keys = LibraryKeys::load(dir.filePath(KeyFileName));
        const FieldCodec codec(keys);
        auto db = Database::open(dir.filePath(LibraryFileName), keys.password);
        for (const LessonCharacter &c : readLessonCharacters(*db, codec, query))
            entries << SheetEntry{c.character, c.pinyin};
    } catch (const RuntimeError &e) {
        return fail(QStringLiteral("cannot read the library in %1: %2").arg(folder, e.description()));
    }
    if (entries.isEmpty())
        return fail(QStringLiteral("no characters in %1").arg(query.title()));

    const PracticeSheet sheet(entries, query.title(), options);
    if (!sheet.savePdf(parser.value(QStringLiteral("out")), &error))
        return fail(error);
    QTextStream(stdout) << "zilumo-sheet: " << parser.value(QStringLiteral("out")) << ": " << entries.size()
                        << " characters on " << sheet.pageCount() << " pages (" << query.title() << ")\n";
    return 0;
}
