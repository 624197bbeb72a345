#include "ui/app/PictureBox.h"
#include "ui/app/Windows.h"
#include "ui/frames/frmSplash.h"

#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QResource>
#include <QTest>
#include <QTimer>

using namespace zilumo;

class TestSplash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Windows::installFontSubstitutions(); }
    void cleanup() { delete m_splash.data(); }
    void load();
    void labels_data();
    void labels();
    void closesOnSixthTick();
    void closesAtOnce_data();
    void closesAtOnce();

private:
    // A loaded splash, deleted with the test if it is still there.
    QPointer<frmSplash> loadSplash()
    {
        auto *splash = new frmSplash;
        splash->Form_Load();
        m_splash = splash;
        return m_splash;
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<frmSplash> m_splash;
};

void TestSplash::load()
{
    const QPointer<frmSplash> splash = loadSplash();
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->windowTitle(), QStringLiteral("Tavenor"));
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->windowType(), Qt::SplashScreen);
    QCOMPARE(splash->size(), QSize(492, 275));  // 7380 x 4125 twips
    QCOMPARE(splash->findChild<QLabel *>("lblVersion")->text(), QStringLiteral("版本 1.0.66"));
    QCOMPARE(splash->findChild<QLabel *>("lblProductName")->text(), QStringLiteral("Zilumo"));
    QVERIFY(splash->findChild<QTimer *>("Timer1")->isActive());
    QCOMPARE(splash->findChild<QTimer *>("Timer1")->interval(), 200);

    // The picture is drawn from the top-left corner of the picture box, which
    // is narrower than the picture: its right edge is cut off.
    const QImage picture = frmSplash::splashPicture();
    QCOMPARE(picture.size(), QSize(500, 239));
    // Stored uncompressed, read where it lies.
    QCOMPARE(QResource(QStringLiteral(":/frames/splash.ppm")).compressionAlgorithm(), QResource::NoCompression);
    const auto *box = splash->findChild<PictureBox *>("PicSplash");
    const QRect shown(0, 0, 492, 232);  // above the strip along the bottom
    QCOMPARE(box->image().copy(shown).convertToFormat(QImage::Format_RGB32),
             picture.copy(shown).convertToFormat(QImage::Format_RGB32));
}

void TestSplash::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    const QString kai = QStringLiteral("AR PL KaitiM GB");
    const QString sung = QStringLiteral("AR PL SungtiL GB");
    // Places in pixels of the twips 990,600; 2625,1320; 3480,2400; 3150,2760.
    QTest::newRow("title") << "lblProductName" << "Zilumo" << QPoint(66, 40) << kai << 29 << true;
    QTest::newRow("short name") << "Label5" << "Tavenor" << QPoint(175, 88) << kai << 29 << true;
    QTest::newRow("edition") << "Label1" << "(人教版)" << QPoint(222, 128) << QString() << 0 << false;
    QTest::newRow("version") << "lblVersion" << "版本 1.0.66" << QPoint(232, 160) << sung << 14 << false;
    QTest::newRow("date") << "Label4" << "2006年6月" << QPoint(210, 184) << sung << 16 << false;
    QTest::newRow("prompt") << "lblPromote" << "正在启动,请稍候..." << QPoint(24, 216) << QString() << 0 << false;
}

void TestSplash::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    const QPointer<frmSplash> splash = loadSplash();
    const auto *label = splash->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), place);
    QVERIFY(label->width() > 0);
    if (!family.isEmpty()) {
        // The font names the window is defined with reach an installed font.
        QCOMPARE(QFontInfo(label->font()).family(), family);
        QCOMPARE(label->font().pixelSize(), pixels);
        QCOMPARE(label->font().bold(), bold);
    }
}

void TestSplash::closesOnSixthTick()
{
    const QPointer<frmSplash> splash = loadSplash();
    QTimer *timer = splash->findChild<QTimer *>("Timer1");
    for (int tick = 1; tick <= 5; ++tick) {
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QVERIFY2(splash->isVisible(), qPrintable(QStringLiteral("closed on tick %1").arg(tick)));
    }
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QVERIFY(!splash->isVisible());
    QVERIFY(!timer->isActive());
    flushDeletes();
    QVERIFY(splash.isNull());
}

void TestSplash::closesAtOnce_data()
{
    // A mouse click on the named part, or a key (with no click).
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("click on the picture") << "PicSplash" << 0 << true;
    QTest::newRow("click on the title") << "lblProductName" << 0 << true;
    QTest::newRow("click on the strip") << "Picture2" << 0 << true;
    QTest::newRow("letter key") << QString() << int(Qt::Key_A) << true;
    QTest::newRow("space key") << QString() << int(Qt::Key_Space) << true;
    QTest::newRow("Esc key") << QString() << int(Qt::Key_Escape) << true;
    QTest::newRow("Shift alone") << QString() << int(Qt::Key_Shift) << false;
    QTest::newRow("arrow key") << QString() << int(Qt::Key_Left) << false;
}

void TestSplash::closesAtOnce()
{
    QFETCH(QString, clicked);
    QFETCH(int, key);
    QFETCH(bool, closes);
    const QPointer<frmSplash> splash = loadSplash();
    if (!clicked.isEmpty()) {
        auto *part = splash->findChild<QWidget *>(clicked);
        QVERIFY(part);
        // Where the part lies in the window: the click goes to whatever is
        // on top there.
        const QPoint inWindow = part->mapTo(splash.data(), part->rect().center());
        QWidget *target = splash->childAt(inWindow);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(splash.data(), inWindow));
    } else {
        QTest::keyClick(splash.data(), Qt::Key(key));
    }
    QCOMPARE(!splash->isVisible(), closes);
    QCOMPARE(splash->findChild<QTimer *>("Timer1")->isActive(), !closes);
    flushDeletes();
    QCOMPARE(splash.isNull(), closes);
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
