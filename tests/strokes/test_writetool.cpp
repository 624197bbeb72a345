#include "render/StrokeJudge.h"

#include <QProcess>
#include <QTest>

#include <algorithm>

using namespace zilumo;

namespace {

// Stroke k of a character as the file has it, as a line of the tool's input.
QByteArray strokeLine(const QString &character, int k, bool backwards = false)
{
    QPolygonF median = StrokeJudge(StrokeData::shipped().strokes(character)).median(k);
    if (backwards)
        std::reverse(median.begin(), median.end());
    QByteArrayList points;
    for (const QPointF &p : median)
        points << QByteArray::number(p.x(), 'f', 4) + ',' + QByteArray::number(p.y(), 'f', 4);
    return points.join(' ') + '\n';
}

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral(ZILUMO_WRITE), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

}  // namespace

class TestWriteTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersEachStroke_data()
    {
        const QString tian = QStringLiteral("天");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");

        QTest::newRow("whole character")
            << tian << strokeLine(tian, 0) + strokeLine(tian, 1) + strokeLine(tian, 2) + strokeLine(tian, 3)
            << QByteArray("ok 1\nok 2\nok 3\nok 4\ndone 4 0\n") << 0 << QByteArray();
        QTest::newRow("misses, then right")
            << tian << strokeLine(tian, 0) + strokeLine(tian, 1, true) + strokeLine(tian, 2) + strokeLine(tian, 1)
            << QByteArray("ok 1\nmiss 2\nmiss 2\nok 2\ndone 2 2\n") << 0 << QByteArray();
        QTest::newRow("no input") << tian << QByteArray() << QByteArray("done 0 0\n") << 0 << QByteArray();
        // A malformed line is not a stroke: no answer, and status 2 at the end.
        QTest::newRow("malformed lines")
            << tian << strokeLine(tian, 0) + "0.1,0.2 0.3\n\n" + strokeLine(tian, 1) + "0.1;0.2 0.3,0.4\nnan,0.5 0.6,0.6\n"
            << QByteArray("ok 1\nok 2\ndone 2 0\n") << 2
            << QByteArray("zilumo-write: line 2: \"0.3\" is not a point x,y\n"
                          "zilumo-write: line 3: no points\n"
                          "zilumo-write: line 5: \"0.1;0.2\" is not a point x,y\n"
                          "zilumo-write: line 6: \"nan,0.5\" is not a point x,y\n");
        // Once the character is complete the rest of the input is not read.
        QTest::newRow("after the last stroke")
            << QStringLiteral("一") << strokeLine(QStringLiteral("一"), 0) + "garbage\n" + strokeLine(tian, 0)
            << QByteArray("ok 1\ndone 1 0\n") << 0 << QByteArray();
        QTest::newRow("carriage returns") << QStringLiteral("一")
                                          << QByteArray(strokeLine(QStringLiteral("一"), 0)).replace('\n', "\r\n")
                                          << QByteArray("ok 1\ndone 1 0\n") << 0 << QByteArray();
    }

    void answersEachStroke()
    {
        QFETCH(QString, character);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        const Run result = run({character}, input);
        QCOMPARE(result.out, output);
        QCOMPARE(result.err, error);
        QCOMPARE(result.status, status);
    }

    // Each answer comes out as soon as its line is read, before the next.
    void answersAtOnce()
    {
        const QString tian = QStringLiteral("天");
        QProcess process;
        process.start(QStringLiteral(ZILUMO_WRITE), {tian});
        QVERIFY(process.waitForStarted());
        const QList<QByteArray> answers{"ok 1\n", "miss 2\n", "ok 2\n"};
        const QList<QByteArray> lines{strokeLine(tian, 0), strokeLine(tian, 3), strokeLine(tian, 1)};
        for (int i = 0; i < lines.size(); ++i) {
            process.write(lines[i]);
            QByteArray got;
            while (!got.endsWith('\n') && process.waitForReadyRead(10000))
                got += process.readAllStandardOutput();
            QCOMPARE(got, answers[i]);
        }
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.readAllStandardOutput(), QByteArray("done 2 1\n"));
        QCOMPARE(process.exitCode(), 0);
    }

    void refusesWhatIsNoCharacter_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("no stroke data") << QStringList{QStringLiteral("a")} << QByteArray("no stroke data for a");
        QTest::newRow("two characters") << QStringList{QStringLiteral("天地")} << QByteArray("give one character");
        QTest::newRow("nothing") << QStringList{} << QByteArray("usage: zilumo-write CHAR");
        QTest::newRow("two arguments") << QStringList{QStringLiteral("天"), QStringLiteral("地")}
                                       << QByteArray("usage: zilumo-write CHAR");
    }

    void refusesWhatIsNoCharacter()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        const Run result = run(arguments, strokeLine(QStringLiteral("天"), 0));
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.contains(error), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestWriteTool)
#include "test_writetool.moc"
