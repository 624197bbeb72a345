#include "render/SloppyWriting.h"
#include "render/StrokeJudge.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace zilumo;

namespace {

using Change = std::function<QPolygonF(const StrokeJudge &, int stroke, const WriterStyle &)>;

QPolygonF inStyle(const QPolygonF &line, const WriterStyle &style)
{
    QPolygonF out;
    for (const QPointF &p : line)
        out << style.map(p);
    return out;
}

// The stroke as the file has it, in the writer's style.
QPolygonF plain(const StrokeJudge &judge, int k, const WriterStyle &style)
{
    return inStyle(judge.median(k), style);
}

// The part of the median between fractions from and to of its length (before
// 0 and past 1 the line goes on straight).
QPolygonF part(const QPolygonF &median, double from, double to)
{
    const QPolygonF dense = Ink::resample(median, 201);
    const double total = Ink::length(median);
    const auto unit = [](const QPointF &v) { return v / std::hypot(v.x(), v.y()); };
    QPolygonF out;
    if (from < 0)
        out << dense[0] + unit(dense[0] - dense[10]) * (-from * total);
    for (int i = 0; i <= 200; ++i) {
        if (i >= from * 200 && i <= to * 200)
            out << dense[i];
    }
    if (to > 1)
        out << dense[200] + unit(dense[200] - dense[190]) * ((to - 1) * total);
    return out;
}

WriterStyle style(double scale = 1, double turn = 0, QPointF shift = {})
{
    WriterStyle s;
    s.scale = scale;
    s.turn = turn;
    s.shift = shift;
    return s;
}

}  // namespace

Q_DECLARE_METATYPE(WriterStyle)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(StrokeJudge::Fault)

class TestStrokeJudge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void judgesStrokes_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<WriterStyle>("writer");
        QTest::addColumn<Change>("change");
        QTest::addColumn<StrokeJudge::Fault>("fault");

        using F = StrokeJudge::Fault;
        const Change same = plain;
        // Forgiven: what a child's hand does to a right stroke.
        QTest::newRow("as in the file") << QStringLiteral("天") << 2 << style() << same << F::None;
        QTest::newRow("first stroke, small and shifted")
            << QStringLiteral("天") << 0 << style(0.7, 0, {0.06, 0.05}) << same << F::None;
        QTest::newRow("character smaller") << QStringLiteral("天") << 3 << style(0.6) << same << F::None;
        QTest::newRow("character larger") << QStringLiteral("我") << 4 << style(1.3) << same << F::None;
        QTest::newRow("character shifted") << QStringLiteral("我") << 2 << style(1, 0, {0.1, -0.08}) << same << F::None;
        QTest::newRow("character turned") << QStringLiteral("我") << 5 << style(0.9, 10) << same << F::None;
        QTest::newRow("end short") << QStringLiteral("天") << 2 << style(0.8)
                                   << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                          return inStyle(part(j.median(k), 0.0, 0.86), s);
                                      })
                                   << F::None;
        QTest::newRow("both ends long") << QStringLiteral("川") << 1 << style()
                                        << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                               return inStyle(part(j.median(k), -0.08, 1.08), s);
                                           })
                                        << F::None;
        QTest::newRow("wobbly") << QStringLiteral("我") << 3 << style(0.8, -6)
                                << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                       QPolygonF line = Ink::resample(j.median(k), 60);
                                       for (int i = 0; i < line.size(); ++i)
                                           line[i] += QPointF(0.012 * std::sin(i * 0.9), 0.012 * std::cos(i * 1.3));
                                       return inStyle(line, s);
                                   })
                                << F::None;
        QTest::newRow("uneven pace") << QStringLiteral("天") << 3 << style()
                                     << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                            // Crowded at the start, sparse at the end.
                                            const QPolygonF dense = Ink::resample(j.median(k), 101);
                                            QPolygonF line;
                                            for (int i = 0; i <= 10; ++i)
                                                line << dense[i * i];
                                            return inStyle(line, s);
                                        })
                                     << F::None;

        // Refused.
        QTest::newRow("backwards") << QStringLiteral("天") << 1 << style() << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
            return SloppyWriter::backwards(plain(j, k, s));
        }) << F::Direction;
        QTest::newRow("first stroke backwards")
            << QStringLiteral("川") << 0 << style(0.8) << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                   return SloppyWriter::backwards(plain(j, k, s));
               }) << F::Direction;
        QTest::newRow("a later stroke first") << QStringLiteral("天") << 1 << style(0.9)
                                              << Change([](const StrokeJudge &j, int, const WriterStyle &s) {
                                                     return plain(j, 2, s);
                                                 })
                                              << F::Direction;
        QTest::newRow("the same shape out of order")
            << QStringLiteral("三") << 1 << style() << Change([](const StrokeJudge &j, int, const WriterStyle &s) {
                   return plain(j, 2, s);
               }) << F::Place;
        QTest::newRow("right shape, moved") << QStringLiteral("我") << 4 << style(1.1)
                                            << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                                   return plain(j, k, s).translated(0.0, 0.25);
                                               })
                                            << F::Place;
        QTest::newRow("twice the size") << QStringLiteral("天") << 3 << style()
                                        << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                               const QPolygonF line = plain(j, k, s);
                                               QPolygonF out;
                                               for (const QPointF &p : line)
                                                   out << line.first() + (p - line.first()) * 2;
                                               return out;
                                           })
                                        << F::Shape;
        QTest::newRow("a dot for a long stroke") << QStringLiteral("天") << 1 << style()
                                                 << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
                                                        return inStyle(part(j.median(k), 0.0, 0.1), s);
                                                    })
                                                 << F::Shape;
        QTest::newRow("one point") << QStringLiteral("天") << 1 << style() << Change([](const StrokeJudge &j, int k, const WriterStyle &s) {
            return QPolygonF{plain(j, k, s).first()};
        }) << F::Empty;
    }

    void judgesStrokes()
    {
        QFETCH(QString, character);
        QFETCH(int, stroke);
        QFETCH(WriterStyle, writer);
        QFETCH(Change, change);
        QFETCH(StrokeJudge::Fault, fault);

        const StrokeJudge judge(StrokeData::shipped().strokes(character));
        QVERIFY(judge.strokeCount() > stroke);
        QList<QPolygonF> accepted;
        for (int k = 0; k < stroke; ++k)
            accepted << plain(judge, k, writer);
        const StrokeJudge::Verdict verdict = judge.judge(accepted, change(judge, stroke, writer));
        const QString measures = QStringLiteral("fault %1, direction %2, distance %3, ends %4 %5, scale %6, turn %7")
                                     .arg(int(verdict.fault))
                                     .arg(verdict.direction)
                                     .arg(verdict.distance)
                                     .arg(verdict.startDistance)
                                     .arg(verdict.endDistance)
                                     .arg(verdict.scale)
                                     .arg(verdict.turn);
        QVERIFY2(verdict.fault == fault, qPrintable(measures));
        QCOMPARE(verdict.accepted, fault == StrokeJudge::Fault::None);
        QCOMPARE(verdict.stroke, stroke);
    }

    // Writing a whole character: every right stroke is taken in turn, the
    // fitted scale and turn follow the writer, and nothing is taken after the
    // last stroke.
    void wholeCharacter()
    {
        const StrokeJudge judge(StrokeData::shipped().strokes(QStringLiteral("我")));
        const WriterStyle writer = style(0.7, -8, {0.05, 0.04});
        QList<QPolygonF> accepted;
        for (int k = 0; k < judge.strokeCount(); ++k) {
            const StrokeJudge::Verdict verdict = judge.judge(accepted, plain(judge, k, writer));
            QVERIFY2(verdict.accepted, qPrintable(QString::number(k)));
            if (k >= 2) {
                QVERIFY(std::abs(verdict.scale - 0.7) < 0.02);
                QVERIFY(std::abs(verdict.turn + 8) < 1);
            }
            accepted << plain(judge, k, writer);
        }
        QCOMPARE(judge.judge(accepted, plain(judge, 0, writer)).fault, StrokeJudge::Fault::Complete);
        // Where the next stroke should begin, in the writer's frame.
        QPointF direction;
        const QPointF start = judge.expectedStart(accepted.mid(0, 3), 3, &direction);
        const QPolygonF next = plain(judge, 3, writer);
        QVERIFY(QLineF(start, next.first()).length() < 0.01);
        const QLineF way(next[0], next[1]);
        QVERIFY(direction.x() * way.dx() + direction.y() * way.dy() > 0.8 * way.length());
        QVERIFY(judge.judge({}, {}).fault == StrokeJudge::Fault::Empty);
        QVERIFY(StrokeJudge().isEmpty());
    }

    // A guard on the measured rates (tools/writefigures.cpp measures them on
    // every character): strokes as children write them, on a fixed set of
    // characters with a fixed seed.
    void ratesOnSloppyWriting()
    {
        const QString text = QStringLiteral("一二三十人大天口日月山川水火木禾上下小手我学秋冬春夏"
                                            "赢鹰疆巍馨耀攀主六文方心必永家国飞风雨雪乌鸟");
        QList<char32_t> characters;
        for (const char32_t c : text.toUcs4())
            characters << c;
        const JudgeFigures f = measureJudge(StrokeData::shipped(), characters, 20261214);
        QCOMPARE(f.characters, int(characters.size()));
        QVERIFY2(f.right.rate() >= 0.97, qPrintable(QString::number(f.right.rate())));
        QVERIFY2(f.backwards.rate() >= 0.95, qPrintable(QString::number(f.backwards.rate())));
        QVERIFY2(f.other.rate() >= 0.95, qPrintable(QString::number(f.other.rate())));
        QVERIFY2(f.moved.rate() >= 0.95, qPrintable(QString::number(f.moved.rate())));
        // The same seed writes the same strokes.
        const JudgeFigures again = measureJudge(StrokeData::shipped(), characters, 20261214);
        QCOMPARE(again.right.passed, f.right.passed);
        QCOMPARE(again.moved.passed, f.moved.passed);
    }
};

QTEST_GUILESS_MAIN(TestStrokeJudge)
#include "test_strokejudge.moc"
