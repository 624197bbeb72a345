// zilumo-importfigures: imports lessons of the shipped libraries anew, their
// characters alone, into an empty library and compares the records with the
// reviewed cards (editor/ImportFigures.h).
//
//   zilumo-importfigures [--texts DIR] [--no-reference] [--faults] LESSONS.tsv
//
// LESSONS.tsv (tools/import-lessons.tsv): edition, grade, term, unit, lesson
// and the file of the lesson's text under DIR, tab-separated. Without
// --texts the lessons are imported without their texts; with it, each
// lesson whose text file is there is imported with it (the figures then
// cover those lessons only). --no-reference leaves every shipped library out
// of the suggestions, not only the one under test.

#include "app/RuntimeError.h"
#include "editor/ImportFigures.h"
#include "library/SourceTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

using namespace zilumo;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: zilumo-importfigures [--texts DIR] [--no-reference] [--faults] LESSONS.tsv\n";
    return 2;
}

// Markdown around a lesson's text: front matter, notes and marks.
QString plainText(const QString &markdown)
{
    QStringList lines = markdown.split(u'\n');
    if (!lines.isEmpty() && lines.first().trimmed() == QStringLiteral("---")) {
        const qsizetype end = lines.indexOf(QStringLiteral("---"), 1);
        if (end > 0)
            lines = lines.mid(end + 1);
    }
    QStringList kept;
    for (QString line : lines) {
        if (line.startsWith(QStringLiteral("[^")))
            continue;
        line.remove(QRegularExpression(QStringLiteral("\\[\\^[^\\]]*\\]|[#*>_`]")));
        kept.append(line);
    }
    return kept.join(u'\n');
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString textsDir;
    bool reference = true;
    bool faults = false;
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        if (args.first() == QStringLiteral("--texts") && args.size() > 1) {
            textsDir = args.at(1);
            args = args.mid(2);
        } else if (args.first() == QStringLiteral("--no-reference")) {
            reference = false;
            args.removeFirst();
        } else if (args.first() == QStringLiteral("--faults")) {
            faults = true;
            args.removeFirst();
        } else {
            return usage();
        }
    }
    if (args.size() != 1)
        return usage();
    try {
        QFile list(args.first());
        if (!list.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "zilumo-importfigures: cannot read " << args.first() << "\n";
            return 1;
        }
        QList<ImportFigures::Lesson> lessons;
        int lineNumber = 0;
        for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n')) {
            ++lineNumber;
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList cells = line.split(u'\t');
            ImportFigures::Lesson lesson;
            bool ok[3] = {};
            lesson.edition = cells.value(0).trimmed();
            lesson.place.grade = cells.value(1).toInt(&ok[0]);
            lesson.place.term = cells.value(2).toInt(&ok[1]);
            lesson.place.unit = cells.value(3).toInt(&ok[2]);
            lesson.place.lesson = cells.value(4).trimmed();
            if (cells.size() < 5 || !ok[0] || !ok[1] || !ok[2] || lesson.place.lesson.isEmpty()) {
                QTextStream(stderr) << "zilumo-importfigures: " << args.first() << " line " << lineNumber
                                    << ": edition, grade, term, unit and lesson expected\n";
                return 1;
            }
            const QString textFile = cells.value(5).trimmed();
            if (!textsDir.isEmpty()) {
                if (textFile.isEmpty() || textFile.contains(QStringLiteral("..")))
                    continue;
                QFile text(QDir(textsDir).filePath(textFile));
                if (!text.open(QIODevice::ReadOnly))
                    continue;
                lesson.text = plainText(SourceTable::decode(text.readAll(), text.fileName()));
            }
            lessons.append(lesson);
        }
        const ImportFigures figures = ImportFigures::measure(lessons, reference);
        QTextStream out(stdout);
        if (faults) {
            for (const QString &fault : figures.faults)
                out << fault << "\n";
        }
        out << figures.summary() << "\n";
        return 0;
    } catch (const RuntimeError &error) {
        QTextStream(stderr) << "zilumo-importfigures: " << error.description() << " (" << error.detail() << ")\n";
        return 1;
    }
}
