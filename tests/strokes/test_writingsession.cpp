#include "render/WritingSession.h"

#include <QTest>

#include <algorithm>

using namespace zilumo;

namespace {

QPolygonF backwards(QPolygonF line)
{
    std::reverse(line.begin(), line.end());
    return line;
}

}  // namespace

class TestWritingSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Misses count on the stroke expected; three on the same stroke give its
    // start and direction as a hint, which goes once the stroke is written.
    void missesHintAndResult()
    {
        WritingSession session(QStringLiteral("天"));
        QVERIFY(session.isValid());
        QCOMPARE(session.strokeCount(), 4);
        const StrokeJudge &judge = session.judge();
        QVERIFY(session.write(judge.median(0)).accepted);
        for (int miss = 1; miss <= WritingSession::MissesForHint; ++miss) {
            QVERIFY(!session.hint());
            QVERIFY(!session.write(backwards(judge.median(1))).accepted);
            QCOMPARE(session.missesAt(1), miss);
        }
        const auto hint = session.hint();
        QVERIFY(hint);
        QCOMPARE(hint->stroke, 1);
        QVERIFY(QLineF(hint->start, judge.median(1).first()).length() < 0.01);
        QVERIFY(hint->direction.x() > 0.9);  // the second 一 goes to the right
        QVERIFY(session.write(judge.median(1)).accepted);
        QVERIFY(!session.hint());
        QVERIFY(!session.write(judge.median(3)).accepted);  // out of order
        QVERIFY(session.write(judge.median(2)).accepted);
        // The last refused try at each missed stroke is kept to be shown.
        QCOMPARE(session.lastRefusal(1), backwards(judge.median(1)));
        QCOMPARE(session.lastRefusal(2), judge.median(3));
        QVERIFY(session.lastRefusal(0).isEmpty());
        QVERIFY(session.write(judge.median(3)).accepted);
        QVERIFY(session.isComplete());
        QCOMPARE(session.missesAt(0), 0);
        QCOMPARE(session.missesAt(2), 1);
        // After the last stroke nothing is judged or counted.
        QCOMPARE(session.write(judge.median(0)).fault, StrokeJudge::Fault::Complete);
        QCOMPARE(session.result().strokes, 4);
        QCOMPARE(session.result().misses, 4);
        QVERIFY(session.neededHint());
        QCOMPARE(session.mark(), LearningMark::WrittenWrong);
    }

    void writtenWithoutHint()
    {
        WritingSession session(QStringLiteral("人"));
        QVERIFY(!session.write(session.judge().median(1)).accepted);
        QVERIFY(!session.write(session.judge().median(1)).accepted);
        QVERIFY(session.write(session.judge().median(0)).accepted);
        QVERIFY(session.write(session.judge().median(1)).accepted);
        QVERIFY(session.isComplete());
        QCOMPARE(session.result().misses, 2);
        QCOMPARE(session.mark(), LearningMark::WrittenRight);
    }

    // A dictation's verdict on 天: right with one miss at most, the strokes
    // missed named; a character left unfinished is wrong.
    void dictationVerdict_data()
    {
        QTest::addColumn<QList<int>>("missesPerStroke");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QList<int>>("missed");
        QTest::newRow("clean") << QList<int>{0, 0, 0, 0} << 4 << true << QList<int>{};
        QTest::newRow("one second try") << QList<int>{0, 0, 1, 0} << 4 << true << QList<int>{2};
        QTest::newRow("a third try") << QList<int>{0, 2, 0, 0} << 4 << false << QList<int>{1};
        QTest::newRow("two strokes retried") << QList<int>{1, 0, 0, 1} << 4 << false << QList<int>{0, 3};
        QTest::newRow("unfinished") << QList<int>{0, 0, 0, 0} << 3 << false << QList<int>{};
    }
    void dictationVerdict()
    {
        QFETCH(QList<int>, missesPerStroke);
        QFETCH(int, written);
        QFETCH(bool, right);
        QFETCH(QList<int>, missed);
        WritingSession session(QStringLiteral("天"));
        for (int k = 0; k < written; ++k) {
            for (int miss = 0; miss < missesPerStroke[k]; ++miss)
                QVERIFY(!session.write(backwards(session.judge().median(k))).accepted);
            QVERIFY(session.write(session.judge().median(k)).accepted);
        }
        QCOMPARE(session.rightInDictation(), right);
        QCOMPARE(session.missedStrokes(), missed);
    }

    void characterWithoutStrokes()
    {
        WritingSession session(QStringLiteral("a"));
        QVERIFY(!session.isValid());
        QVERIFY(!session.isComplete());
        QVERIFY(!session.hint());
        QCOMPARE(session.write(QPolygonF{{0.1, 0.1}, {0.5, 0.5}}).fault, StrokeJudge::Fault::Complete);
        QCOMPARE(session.result().misses, 0);
    }
};

QTEST_GUILESS_MAIN(TestWritingSession)
#include "test_writingsession.moc"
