// The order in which boxes laid out on a surface are met: row by row, left to
// right, a box a little lower than its neighbours still in their row.

#include "app/ReadingOrder.h"

#include <QTest>

using namespace zilumo;

class TestReadingOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QList<QRect>>("places");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("nothing") << QList<QRect>{} << QList<int>{};
        // Given out of order: the bottom row first, then the right column.
        QTest::newRow("two rows of two") << QList<QRect>{{100, 50, 10, 10}, {0, 50, 10, 10}, {100, 0, 10, 10}, {0, 0, 10, 10}}
                                         << QList<int>{3, 2, 1, 0};
        // A box standing a little lower (less than the tolerance) keeps its
        // row; one the tolerance lower starts the next.
        QTest::newRow("a little lower") << QList<QRect>{{200, 0, 10, 10}, {100, 19, 10, 10}, {0, 20, 10, 10}}
                                        << QList<int>{1, 0, 2};
        // A tall frame is one box: what stands beside its lower part comes
        // after the row of its top.
        QTest::newRow("a tall frame") << QList<QRect>{{0, 0, 50, 400}, {60, 300, 10, 10}, {60, 5, 10, 10}}
                                      << QList<int>{0, 2, 1};
        QTest::newRow("ties keep their order") << QList<QRect>{{0, 0, 10, 10}, {0, 0, 10, 10}} << QList<int>{0, 1};
    }
    void order()
    {
        QFETCH(QList<QRect>, places);
        QFETCH(QList<int>, expected);
        QCOMPARE(ReadingOrder::order(places, 20), expected);
    }
};

QTEST_MAIN(TestReadingOrder)
#include "test_readingorder.moc"
