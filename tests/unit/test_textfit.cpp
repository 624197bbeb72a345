// The look-alike box's text size: the largest step that fits, found without
// laying the text out at every step.

#include "render/TextFit.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextDocument>

using namespace zilumo;

namespace {

// Whether text set at points fits the box, laid out as the box lays it out.
bool fitsAt(const QString &text, QFont font, QSize box, double points)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(box.width());
    font.setPointSizeF(points);
    document.setDefaultFont(font);
    return document.size().height() <= box.height();
}

}  // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void largestStepThatFits_data();
    void largestStepThatFits();
};

void TestTextFit::largestStepThatFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<double>("maxPoints");
    QTest::addColumn<double>("minPoints");
    QTest::newRow("one look-alike fits at the largest") << QStringLiteral("清") << QSize(300, 200) << 42.0 << 12.0;
    QTest::newRow("a list shrinks") << QStringLiteral("请（请问） 情（心情） 晴（晴天） 睛（眼睛） 蜻（蜻蜓）")
                                    << QSize(220, 90) << 42.0 << 12.0;
    // Boxes of every height the layouts give the box, and taller.
    for (int height = 40; height <= 300; height += 13)
        QTest::addRow("a long list in a box %d high", height)
            << QString(QStringLiteral("清 请 情 晴 睛 精 静 ")).repeated(3) << QSize(220, height) << 42.0 << 12.0;
    QTest::newRow("nothing fits: the smallest") << QString(QStringLiteral("清 请 情 晴 ")).repeated(200)
                                                << QSize(120, 40) << 42.0 << 12.0;
    QTest::newRow("an empty box") << QStringLiteral("清") << QSize(0, 0) << 42.0 << 12.0;
    QTest::newRow("one step only") << QStringLiteral("清") << QSize(300, 200) << 10.0 << 9.5;
    QTest::newRow("no step") << QStringLiteral("清") << QSize(300, 200) << 12.0 << 12.0;
}

void TestTextFit::largestStepThatFits()
{
    QFETCH(QString, text);
    QFETCH(QSize, box);
    QFETCH(double, maxPoints);
    QFETCH(double, minPoints);
    const QFont font(QStringLiteral("AR PL SungtiL GB"));
    // The definition: the first size from the largest down, step by step.
    double expected = minPoints;
    for (double points = maxPoints; points > minPoints; points -= 0.75) {
        if (fitsAt(text, font, box, points)) {
            expected = points;
            break;
        }
    }
    QCOMPARE(TextFit::fittingPointSize(text, font, box, maxPoints, minPoints), expected);
}

QTEST_MAIN(TestTextFit)
#include "test_textfit.moc"
