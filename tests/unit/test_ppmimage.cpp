// Pictures stored as binary PPM: read back pixel for pixel as QImage writes
// them, and anything else refused with a null image.

#include "render/PpmImage.h"

#include <QBuffer>
#include <QTest>

using namespace zilumo;

class TestPpmImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatQImageWrites()
    {
        // An odd width, so that rows are not a multiple of four bytes.
        QImage original(7, 5, QImage::Format_RGB888);
        for (int y = 0; y < original.height(); ++y) {
            for (int x = 0; x < original.width(); ++x)
                original.setPixelColor(x, y, QColor(x * 36, y * 60, (x * y * 13) % 256));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(original.save(&buffer, "PPM"));
        QCOMPARE(PpmImage::read(bytes), original);
    }

    void headerCommentsAndBlanks()
    {
        QByteArray bytes("P6 # a comment\n2\t# width\r\n1\n255\n");
        bytes.append("\x01\x02\x03\xfa\xfb\xfc", 6);
        const QImage image = PpmImage::read(bytes);
        QCOMPARE(image.size(), QSize(2, 1));
        QCOMPARE(image.pixelColor(0, 0), QColor(1, 2, 3));
        QCOMPARE(image.pixelColor(1, 0), QColor(250, 251, 252));
    }

    void refusesOtherBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray pixels(6, '\x7f');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text PPM") << QByteArray("P3\n2 1\n255\n1 2 3 4 5 6\n");
        QTest::newRow("grey PGM") << QByteArray("P5\n2 1\n255\n") + pixels;
        QTest::newRow("16-bit channels") << QByteArray("P6\n2 1\n65535\n") + pixels + pixels;
        QTest::newRow("zero width") << QByteArray("P6\n0 1\n255\n");
        QTest::newRow("no height") << QByteArray("P6\n2\n");
        QTest::newRow("cut short") << QByteArray("P6\n2 1\n255\n") + pixels.left(5);
        QTest::newRow("no blank before the pixels") << QByteArray("P6\n2 1\n255") + pixels;
        QTest::newRow("huge size") << QByteArray("P6\n99999999 99999999\n255\n") + pixels;
    }

    void refusesOtherBytes()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(PpmImage::read(bytes).isNull());
    }
};

QTEST_GUILESS_MAIN(TestPpmImage)
#include "test_ppmimage.moc"
