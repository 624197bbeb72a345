#pragma once

#include "library/LessonTitles.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace zilumo {

class Database;

// One node of the lesson tree. Its key is its parts joined by "-": the level
// letter followed by the record values the node stands for, in the key's order
// (T-1-3 is the first term of grade 3, B-3-1-2-5-1 table 1 of lesson 5 of
// unit 2 of that term).
struct LessonNode {
    QStringList parts;
    QString key;
    QString text;
    int parent = -1;  // position of the parent in the tree's list, -1 at top level
};

// The lesson tree of the character library as a list of nodes in the order in
// which they were added, parents before their children. Keys are unique under
// a case-insensitive comparison; an index on the case-folded key stands in
// for scanning the nodes.
class LessonTree {
public:
    // Node positions are 16-bit: the tree holds fewer than 32,767 nodes.
    static constexpr int MaxNodes = 32766;

    int count() const { return int(m_nodes.size()); }
    const LessonNode &node(int position) const { return m_nodes[std::size_t(position)]; }
    const std::vector<LessonNode> &nodes() const { return m_nodes; }

    // The position of the node with this key (case-insensitive), -1 when none.
    int find(const QString &key) const;

    // Adds a node under the node with parentKey, at top level when parentKey
    // is empty. Fails (a RuntimeError) when the parent does not exist, the key
    // is taken or the tree is full; the tree is then unchanged.
    void add(const QString &parentKey, const QStringList &parts, const QString &text);

    // Adds the nodes of every record of the library's table "word", in the
    // table's natural order: the root (named rootText, "Zilumo" when not
    // given), then for each record its grade
    // (with both term nodes), unit, lesson and table nodes that are not in the
    // tree yet. A lesson node shows the lesson's title after its label when
    // the library has one ("第1课 小蝌蚪找妈妈"). A record that cannot be read
    // or placed stops the build with its failure; the nodes added before it
    // stay.
    void build(Database &library);
    void build(Database &library, const QString &rootText);

private:
    // One record's place in the tree, and the keys of its nodes.
    struct Path {
        std::int16_t grade = 0;
        std::int16_t term = 0;
        std::int16_t unit = 0;
        QString lesson;
        std::int16_t table = 0;
        QString gradeKey;
        QString unitKey;
        QString lessonKey;
    };
    // Adds the nodes of path that are missing. The first `known` levels
    // (grade, unit, lesson, table) are those of the last record, whose nodes
    // and keys are in place already.
    void addPath(Path &path, int known, const Path &last);
    // Adds the node unless its key is in the tree already; returns the key.
    QString addIfMissing(const QString &parentKey, const QStringList &parts, const QString &text);

    std::vector<LessonNode> m_nodes;
    LessonTitles m_titles;
    QHash<QString, int> m_index;  // case-folded key -> position
};

namespace LessonKeys {
inline const QString Root = QStringLiteral("R");
// The tree view's own failure numbers.
inline constexpr int ElementNotFound = 35601;
inline constexpr int KeyNotUnique = 35602;
}  // namespace LessonKeys

}  // namespace zilumo
