// Building the lesson tree from large libraries: the keyed build the program
// uses, the whole window load (build and tree items), and for comparison the
// plain scanning build, in which every level of every record looks for its key
// among all nodes from the first. The scanning build lives here only as the
// reference.

#include "BenchLibrary.h"

#include "app/MdlVar.h"
#include "app/Program.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"
#include "library/Schema.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"
#include "tree/LessonTree.h"
#include "ui/tree/frmTreeContent.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <map>
#include <memory>

using namespace zilumo;

namespace {

// One library of each size, built once, in its own program folder.
struct Library {
    explicit Library(int records) : folder(records)
    {
        const LibraryKeys keys = LibraryKeys::load(QDir(folder.folder()).filePath(KeyFileName));
        database = Database::open(QDir(folder.folder()).filePath(LibraryFileName), keys.password);
    }
    bench::BenchLibrary folder;
    std::shared_ptr<Database> database;
};

Library &library(int count)
{
    static std::map<int, std::unique_ptr<Library>> libraries;
    auto &slot = libraries[count];
    if (!slot)
        slot = std::make_unique<Library>(count);
    return *slot;
}

// The scanning build, step by step: each level scans the nodes from the first
// to the current count for its key with a case-insensitive comparison.
struct ScanNode {
    QString key;
    QString text;
    int parent;
};

int scan(const std::vector<ScanNode> &nodes, const QString &key)
{
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (nodes[std::size_t(i)].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void scanAdd(std::vector<ScanNode> &nodes, const QString &parentKey, const QString &key, const QString &text)
{
    nodes.push_back({key, text, parentKey.isEmpty() ? -1 : scan(nodes, parentKey)});
}

std::vector<ScanNode> scanningBuild(Database &database)
{
    std::vector<ScanNode> nodes;
    // The records are read as the keyed build reads them, so that the two
    // differ in the finding of keys alone.
    auto records = database.openForwardOnly(QStringLiteral("select * from word"));
    const int grade = records->fieldIndex(Schema::Grade);
    const int term = records->fieldIndex(Schema::Term);
    const int unit = records->fieldIndex(Schema::Unit);
    const int lesson = records->fieldIndex(Schema::Lesson);
    const int table = records->fieldIndex(Schema::CharTable);
    scanAdd(nodes, QString(), QStringLiteral("R"), QStringLiteral("Zilumo"));
    for (; !records->eof(); records->moveNext()) {
        const QString g = QString::number(records->fieldInt16(grade));
        const QString t = QString::number(records->fieldInt16(term));
        const QString u = QString::number(records->fieldInt16(unit));
        const QString l = records->fieldText(lesson).trimmed();
        const QString b = QString::number(records->fieldInt16(table));
        if (scan(nodes, "L-" + g) < 0) {
            scanAdd(nodes, "R", "L-" + g, g + "年级");
            scanAdd(nodes, "L-" + g, "T-1-" + g, "上学期");
            scanAdd(nodes, "L-" + g, "T-2-" + g, "下学期");
        }
        const QString unitKey = "U-" + g + "-" + t + "-" + u;
        if (scan(nodes, unitKey) < 0)
            scanAdd(nodes, "T-" + t + "-" + g, unitKey, "单元" + u);
        const QString lessonKey = "C-" + g + "-" + t + "-" + u + "-" + l;
        if (scan(nodes, lessonKey) < 0)
            scanAdd(nodes, unitKey, lessonKey, "第" + l + "课");
        const QString tableKey = "B-" + g + "-" + t + "-" + u + "-" + l + "-" + b;
        if (scan(nodes, tableKey) < 0)
            scanAdd(nodes, lessonKey, tableKey, "表" + b);
    }
    return nodes;
}

// Both builds must give the same tree.
bool sameTree(const LessonTree &tree, const std::vector<ScanNode> &reference)
{
    if (tree.count() != int(reference.size()))
        return false;
    for (int i = 0; i < tree.count(); ++i) {
        const LessonNode &node = tree.node(i);
        const ScanNode &other = reference[std::size_t(i)];
        if (node.key != other.key || node.text != other.text || node.parent != other.parent) {
            std::fprintf(stderr, "node %d: %s %s %d / %s %s %d\n", i, qPrintable(node.key), qPrintable(node.text),
                         node.parent, qPrintable(other.key), qPrintable(other.text), other.parent);
            return false;
        }
    }
    return true;
}

void BM_KeyedBuild(benchmark::State &state)
{
    Database &database = *library(int(state.range(0))).database;
    int nodes = 0;
    for (auto _ : state) {
        LessonTree tree;
        tree.build(database);
        nodes = tree.count();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = nodes;
}

void BM_ScanningBuild(benchmark::State &state)
{
    Database &database = *library(int(state.range(0))).database;
    std::size_t nodes = 0;
    for (auto _ : state) {
        nodes = scanningBuild(database).size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
}

// Stepping through the records alone: the library's share of either build.
void BM_StepThroughRecords(benchmark::State &state)
{
    Database &database = *library(int(state.range(0))).database;
    for (auto _ : state) {
        auto records = database.openForwardOnly(QStringLiteral("select * from word"));
        int count = 0;
        for (; !records->eof(); records->moveNext())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

// The window's whole load: the build and the tree's items.
void BM_TreeWindowLoad(benchmark::State &state)
{
    Library &lib = library(int(state.range(0)));
    Program::setFolder(lib.folder.folder());
    MdlVar variables;
    const std::unique_ptr<StudyShell> main = Start::studyWindow(variables);
    main->Form_Load();
    for (auto _ : state) {
        auto *window = new frmTreeContent(*main);
        window->Form_Load();
        delete window;
    }
    Program::setFolder(QString());
}

const std::vector<std::int64_t> Sizes{4000, 50000};

}  // namespace

BENCHMARK(BM_KeyedBuild)->ArgsProduct({Sizes})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanningBuild)->ArgsProduct({Sizes})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepThroughRecords)->ArgsProduct({Sizes})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeWindowLoad)->ArgsProduct({Sizes})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const std::int64_t size : Sizes) {
        Database &database = *library(int(size)).database;
        LessonTree tree;
        tree.build(database);
        if (!sameTree(tree, scanningBuild(database))) {
            std::fprintf(stderr, "the keyed and the scanning build differ for %lld records\n", (long long)size);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
