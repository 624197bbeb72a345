// zilumo-mklib: builds the character library "CnWord.mdb" and its key file
// "CnWord.key" from a source table (TSV or CSV), adds a table's records to an
// existing library, or exports a library or a selection of it to a table.
//
//   zilumo-mklib [--keep-existing] [--readings READINGS.tsv] [--titles TITLES.tsv] --out DIR SOURCE.tsv
//   zilumo-mklib --import DIR SOURCE.tsv
//   zilumo-mklib --pack DIR OUT.zilumo
//   zilumo-mklib --install PACKAGE.zilumo LIBRARIES   (a library of the same name is replaced)
//   zilumo-mklib --export DIR OUT.tsv|OUT.csv [--grade N [--term 1|2] [--unit N] [--lesson L]
//                [--table 1|2] [--difficult]]
//   zilumo-mklib --import-lesson DIR --grade G --term T --unit U --lesson L --table 1|2
//                [--text FILE] [--title TITLE] CHARACTERS
//
// --import-lesson adds one record per character of a lesson table, filled
// with the suggestions of the reading dictionary and the shipped libraries'
// reviewed cards, in one transaction (the library and its key file are made
// when DIR has none), and prints the characters of several readings and
// those whose sentence the program made, for review. --text gives the
// lesson's text (UTF-8 or GB18030), which decides each character's reading
// and first phrase; --title stores the lesson's title.
//
// --readings stores reviewed readings ("text<TAB>pinyin" lines) in the
// library's table "reading"; --titles stores lesson titles ("年级 学期 单元 课
// title" lines) in its table "lesson". Every titled lesson must have records.

#include "app/FileSafety.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "app/MdlVar.h"
#include "library/LessonTitles.h"
#include "library/LibraryKeys.h"
#include "library/MdlDba.h"
#include "library/Package.h"
#include "library/LibraryChoice.h"
#include "library/Readings.h"
#include "library/SourceTable.h"
#include "editor/LessonImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

using namespace zilumo;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: zilumo-mklib [--keep-existing] [--readings READINGS.tsv] [--titles TITLES.tsv] "
                           "[--edition NAME] --out DIR SOURCE.tsv\n"
                           "       zilumo-mklib --import DIR SOURCE.tsv\n"
                           "       zilumo-mklib --pack DIR OUT.zilumo\n"
                           "       zilumo-mklib --install PACKAGE.zilumo LIBRARIES\n"
                           "       zilumo-mklib --export DIR OUT.tsv|OUT.csv [--grade N [--term 1|2] [--unit N]\n"
                           "                    [--lesson L] [--table 1|2] [--difficult]]\n"
                           "       zilumo-mklib --import-lesson DIR --grade G --term T --unit U --lesson L "
                           "--table 1|2 [--text FILE] [--title TITLE] CHARACTERS\n";
    return 2;
}

// A title for a lesson without records is a slip in the titles file (a
// wrong unit or label); it fails with the line.
void checkTitledLessons(const QList<SourceRecord> &records, const QList<LessonTitles::Entry> &titles,
                        const QString &titlesPath)
{
    QSet<QString> lessons;
    for (const SourceRecord &r : records)
        lessons.insert(LessonTitles::placeKey(r.place.grade, r.place.term, r.place.unit, r.place.lesson));
    for (const LessonTitles::Entry &t : titles) {
        if (!lessons.contains(LessonTitles::placeKey(t.grade, t.term, t.unit, t.lesson)))
            throw RuntimeError(ErrorNumber::InvalidProcedureCall, QStringLiteral("mklib"),
                               QStringLiteral("%1 line %2: no records for lesson %3 %4 %5 %6")
                                   .arg(titlesPath)
                                   .arg(t.line)
                                   .arg(t.grade)
                                   .arg(t.term)
                                   .arg(t.unit)
                                   .arg(t.lesson));
    }
}

// A new library is made in this temporary file, renamed when it is whole. A
// run stopped by a kill leaves it (and the engine's journal of it); they are
// no library, and every run that makes one removes them first.
QString removeStoppedBuild(const QString &dir)
{
    const QString temporary = QDir(dir).filePath(LibraryFileName + QStringLiteral(".part"));
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    return temporary;
}

int build(const QString &dir, const QString &sourcePath, bool keepExisting, const QString &readingsPath,
          const QString &titlesPath, const QString &edition)
{
    QTextStream out(stdout);
    const QString temporary = removeStoppedBuild(dir);
    // The library is found by the rule the program uses (any letter case);
    // its key file is then never touched.
    const QString existing = libraryPathIn(dir);
    if (QFileInfo::exists(existing)) {
        if (keepExisting) {
            out << "zilumo-mklib: keeping the existing library " << existing << "\n";
            return 0;
        }
        QTextStream(stderr) << "zilumo-mklib: " << existing << " exists; remove it first\n";
        return 1;
    }
    const QString libraryPath = QDir(dir).filePath(LibraryFileName);
    const QString keyPath = keyFilePathIn(dir);
    const QList<SourceRecord> records = SourceTable::read(sourcePath);
    const QHash<QString, QString> readings =
        readingsPath.isEmpty() ? QHash<QString, QString>() : ReviewedReadings::readFile(readingsPath);
    const QList<LessonTitles::Entry> titles =
        titlesPath.isEmpty() ? QList<LessonTitles::Entry>() : LessonTitles::readFile(titlesPath);
    checkTitledLessons(records, titles, titlesPath);
    QDir().mkpath(dir);
    const LibraryKeys keys = LibraryKeys::generate();
    const FieldCodec codec(keys);
    // Build into a temporary file so that a failure never leaves half a library.
    {
        auto db = Database::create(temporary, keys.password);
        SourceTable::store(*db, codec, records);
        for (auto it = readings.begin(); it != readings.end(); ++it)
            ReviewedReadings::store(*db, it.key(), it.value());
        if (!titles.isEmpty())
            LessonTitles::store(*db, titles);
        if (!edition.isEmpty())
            LibraryChoice::storeName(*db, edition);
        db->close();
    }
    keys.save(keyPath);
    if (!QFile::rename(temporary, libraryPath)) {
        QFile::remove(temporary);
        QTextStream(stderr) << "zilumo-mklib: cannot create " << libraryPath << "\n";
        return 1;
    }
    FileSafety::syncFolder(libraryPath);
    out << "zilumo-mklib: wrote " << records.size() << " records to " << libraryPath << "\n";
    return 0;
}

struct OpenLibrary {
    LibraryKeys keys;
    std::shared_ptr<Database> db;
    explicit OpenLibrary(const QString &dir)
        : keys(LibraryKeys::load(keyFilePathIn(dir))), db(Database::open(libraryPathIn(dir), keys.password))
    {
    }
};

int importInto(const QString &dir, const QString &sourcePath)
{
    OpenLibrary library(dir);
    const int added = SourceTable::importFile(*library.db, FieldCodec(library.keys), sourcePath);
    QTextStream(stdout) << "zilumo-mklib: added " << added << " records to " << library.db->path() << "\n";
    return 0;
}

// Reads "--grade N --term 1|2 --unit N --lesson L --table 1|2 --difficult"
// into a choice; false on an unknown option or a value that is no number.
bool readSelection(const QStringList &options, LessonChoice &choice, bool &any)
{
    LessonPlace &place = choice.place;
    place.unit = 0;
    place.lesson = LessonPlace::EveryLesson;
    place.table = 3;
    choice.difficultOnly = false;
    any = false;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString &option = options[i];
        if (option == QStringLiteral("--difficult")) {
            choice.difficultOnly = true;
            continue;
        }
        if (i + 1 >= options.size())
            return false;
        const QString value = options[++i];
        bool ok = true;
        if (option == QStringLiteral("--grade")) {
            place.grade = value.toShort(&ok);
            any = true;
        } else if (option == QStringLiteral("--term")) {
            ok = value == u"1" || value == u"2";
            place.term = value == u"1" ? 1 : 2;
        } else if (option == QStringLiteral("--unit")) {
            place.unit = value.toShort(&ok);
        } else if (option == QStringLiteral("--lesson")) {
            place.lesson = value;
        } else if (option == QStringLiteral("--table")) {
            place.table = value.toShort(&ok);
            ok = ok && (place.table == 1 || place.table == 2);
        } else {
            return false;
        }
        if (!ok)
            return false;
    }
    return any || options.isEmpty();
}

int exportLibrary(const QString &dir, const QString &outPath, const QStringList &options)
{
    LessonChoice choice;
    bool any = false;
    if (!readSelection(options, choice, any))
        return usage();
    OpenLibrary library(dir);
    const FieldCodec codec(library.keys);
    const QList<SourceRecord> records =
        any ? SourceTable::load(*library.db, codec, BuildSelectQuery(QStringLiteral("word"), choice))
            : SourceTable::load(*library.db, codec);
    SourceTable::write(outPath, records);
    QTextStream(stdout) << "zilumo-mklib: wrote " << records.size() << " records to " << outPath << "\n";
    return 0;
}

// The options of --import-lesson after DIR, in their order; false when they
// do not read.
bool lessonPlace(const QStringList &args, LessonPlace &place, QString &characters)
{
    const QStringList names{QStringLiteral("--grade"), QStringLiteral("--term"), QStringLiteral("--unit"),
                            QStringLiteral("--lesson"), QStringLiteral("--table")};
    if (args.size() != 2 * names.size() + 1)
        return false;
    QStringList values;
    for (int i = 0; i < names.size(); ++i) {
        if (args.at(2 * i) != names.at(i))
            return false;
        values.append(args.at(2 * i + 1));
    }
    bool ok[4] = {};
    place.grade = values.at(0).toInt(&ok[0]);
    place.term = values.at(1).toInt(&ok[1]);
    place.unit = values.at(2).toInt(&ok[2]);
    place.lesson = values.at(3).trimmed();
    place.table = values.at(4).toInt(&ok[3]);
    characters = args.last();
    return ok[0] && ok[1] && ok[2] && ok[3] && place.grade > 0 && (place.term == 1 || place.term == 2) &&
           place.unit > 0 && !place.lesson.isEmpty() && (place.table == 1 || place.table == 2);
}

// Takes "--text FILE" and "--title TITLE" out of the options (each at most
// once); false when one lacks its value or is given twice.
bool lessonSource(QStringList &args, QString &textPath, QString &title, bool &hasTitle)
{
    bool hasText = false;
    hasTitle = false;
    for (qsizetype i = 0; i + 1 < args.size();) {
        const bool text = args.at(i) == QStringLiteral("--text");
        if (!text && args.at(i) != QStringLiteral("--title")) {
            ++i;
            continue;
        }
        if (i + 2 >= args.size() || (text ? hasText : hasTitle))
            return false;  // no value, or the value would be the characters
        (text ? textPath : title) = args.at(i + 1);
        (text ? hasText : hasTitle) = true;
        args.remove(i, 2);
    }
    return !(hasText && textPath.isEmpty());
}

int importLesson(const QString &dir, const LessonPlace &place, const QString &text, const QString &lessonText,
                 const QString &title)
{
    const LessonPaste paste = LessonPaste::parse(text);
    if (!paste.problem().isEmpty()) {
        QTextStream(stderr) << "zilumo-mklib: " << paste.problem() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    LessonImport result;
    const QString temporary = removeStoppedBuild(dir);
    const QString existing = libraryPathIn(dir);
    if (QFileInfo::exists(existing)) {
        const LibraryKeys keys = LibraryKeys::load(keyFilePathIn(dir));
        auto db = Database::open(existing, keys.password);
        result = LessonImport::run(*db, FieldCodec(keys), place, paste.characters, lessonText, title);
        db->close();
    } else {
        // A new library, made in a temporary file so a failure leaves none.
        QDir().mkpath(dir);
        const LibraryKeys keys = LibraryKeys::generate();
        {
            auto db = Database::create(temporary, keys.password);
            result = LessonImport::run(*db, FieldCodec(keys), place, paste.characters, lessonText, title);
            db->close();
        }
        keys.save(keyFilePathIn(dir));
        const QString libraryPath = QDir(dir).filePath(LibraryFileName);
        if (!QFile::rename(temporary, libraryPath)) {
            QFile::remove(temporary);
            QTextStream(stderr) << "zilumo-mklib: cannot create " << libraryPath << "\n";
            return 1;
        }
        FileSafety::syncFolder(libraryPath);
    }
    QString added;
    for (const SourceRecord &r : result.records)
        added += r.character;
    out << "zilumo-mklib: added " << result.records.size() << " records: " << added << "\n";
    if (!result.alreadyThere.isEmpty())
        QTextStream(stderr) << "zilumo-mklib: already in the lesson table, refused: "
                            << result.alreadyThere.join(QString()) << "\n";
    if (!result.review.isEmpty())
        out << "review (several readings): " << result.review.join(u' ') << "\n";
    if (!result.madeSentences.isEmpty())
        out << "review (sentence made by the program): " << result.madeSentences.join(u' ') << "\n";
    if (!result.title.isEmpty())
        out << "title: " << result.title << "\n";
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.size() >= 3 && args[0] == QStringLiteral("--export"))
            return exportLibrary(args[1], args[2], args.mid(3));
        if (args.size() == 3 && args[0] == QStringLiteral("--pack")) {
            Package::pack(args[1], args[2]);
            Package::read(args[2]);  // the package just written opens
            return 0;
        }
        if (args.size() == 3 && args[0] == QStringLiteral("--install")) {
            // Replaces a library of the same name without asking.
            QTextStream(stdout) << Package::install(args[1], args[2], [](const QString &) { return true; }) << "\n";
            return 0;
        }
        if (args.size() == 3 && args[0] == QStringLiteral("--import"))
            return importInto(args[1], args[2]);
        if (args.size() >= 2 && args[0] == QStringLiteral("--import-lesson")) {
            LessonPlace place;
            QString characters;
            QStringList options = args.mid(2);
            QString textPath;
            QString title;
            bool hasTitle = false;
            if (!lessonSource(options, textPath, title, hasTitle) || !lessonPlace(options, place, characters) ||
                (hasTitle && title.trimmed().isEmpty()))
                return usage();
            QString lessonText;
            if (!textPath.isEmpty()) {
                QFile file(textPath);
                if (!file.open(QIODevice::ReadOnly)) {
                    QTextStream(stderr) << "zilumo-mklib: cannot read " << textPath << "\n";
                    return 1;
                }
                lessonText = SourceTable::decode(file.readAll(), textPath);
            }
            return importLesson(args[1], place, characters, lessonText, title);
        }
        bool keepExisting = false;
        if (!args.isEmpty() && args[0] == QStringLiteral("--keep-existing")) {
            keepExisting = true;
            args.removeFirst();
        }
        QString readingsPath;
        QString titlesPath;
        QString edition;
        while (args.size() >= 2
               && (args[0] == QStringLiteral("--readings") || args[0] == QStringLiteral("--titles")
                   || args[0] == QStringLiteral("--edition"))) {
            (args[0] == QStringLiteral("--readings") ? readingsPath
             : args[0] == QStringLiteral("--titles") ? titlesPath
                                                     : edition) = args[1];
            args = args.mid(2);
        }
        if (args.size() != 3 || args[0] != QStringLiteral("--out") || (!edition.isEmpty() && edition.trimmed().isEmpty()))
            return usage();
        return build(args[1], args[2], keepExisting, readingsPath, titlesPath, edition.trimmed());
    } catch (const RuntimeError &error) {
        QTextStream(stderr) << "zilumo-mklib: " << error.description() << " (" << error.number()
                            << (error.detail().isEmpty() ? QString() : QStringLiteral(": ") + error.detail()) << ")\n";
        return 1;
    }
}
