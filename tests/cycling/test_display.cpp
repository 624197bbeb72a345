// Display options, colours and the two layouts of the study window.

#include "render/TextFit.h"
#include "StudyFixture.h"

#include "ui/app/CheckBox.h"
#include "render/Colors.h"
#include "ui/app/PictureBox.h"
#include "render/Twips.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <optional>

using namespace zilumo;

namespace {

constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0xFF0000;
// The title bar and the borders, which the layouts count in the window's
// outer height.
constexpr int ChromeHeightTwips = 390;

int pixelsOf(const QImage &image, std::uint32_t bgr)
{
    const QRgb want = Colors::fromBgr(bgr).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == want ? 1 : 0;
    return count;
}

int pixelCount(const QImage &image) { return image.width() * image.height(); }

// Answers the colour dialog from a queue: a colour is chosen and confirmed,
// nothing is a cancel after the user has wandered to another colour. Records
// the colour the dialog opened with each time.
class ColourDialogAnswers {
public:
    ColourDialogAnswers()
    {
        m_previous = Windows::setModalHandler([this](QDialog *dialog) {
            auto *colours = qobject_cast<QColorDialog *>(dialog);
            if (!colours || m_answers.isEmpty())
                return int(QDialog::Rejected);
            opened.append(Colors::toBgr(colours->currentColor()));
            const std::optional<std::uint32_t> answer = m_answers.takeFirst();
            colours->setCurrentColor(Colors::fromBgr(answer.value_or(0x123456)));
            if (answer)
                colours->accept();
            else
                colours->reject();
            return colours->result();
        });
    }
    ~ColourDialogAnswers() { Windows::setModalHandler(std::move(m_previous)); }
    void choose(std::uint32_t bgr) { m_answers.append(bgr); }
    void cancel() { m_answers.append(std::nullopt); }

    QList<std::uint32_t> opened;

private:
    QList<std::optional<std::uint32_t>> m_answers;
    Windows::ModalHandler m_previous;
};

// A point of the window where no control lies.
QPoint freePoint(const QWidget &window)
{
    for (int y = 2; y < window.height(); y += 3)
        for (int x = 2; x < window.width(); x += 3)
            if (!window.childAt(x, y))
                return {x, y};
    return {-1, -1};
}

}  // namespace

class TestDisplay : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::ProgramFolder> folder;

    static void checkLayout(const test::StudyWindow &study, bool small)
    {
        QCOMPARE(test::control<QPushButton>(*study, "cmdSmall")->text(), small ? QStringLiteral("大屏幕") : QStringLiteral("小屏幕"));
        // The height to the nearest whole pixel.
        const int height = small ? 6445 : 9045;
        const int outerHeight = Twips::fromPixels(study.widget()->height()) + ChromeHeightTwips;
        QVERIFY2(qAbs(outerHeight - height) <= Twips::PerPixel / 2, qPrintable(QString::number(outerHeight)));
        // The small layout is narrower: at 2× it fits a 1280-pixel-wide screen.
        QCOMPARE(study.widget()->width(), Twips::toPixels((small ? 10020 - 390 : 10020) - 90));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Windows::installFontSubstitutions();
        folder = std::make_unique<test::ProgramFolder>();
        QVERIFY(test::makeLibrary(folder->path(), test::ThreeCards));
    }
    void cleanupTestCase() { folder.reset(); }

    void layoutsPlaceEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("leftLarge");
        QTest::addColumn<int>("leftSmall");
        QTest::addColumn<int>("topLarge");
        QTest::addColumn<int>("topSmall");
        QTest::addColumn<int>("width");  // -1: the size is not the layout's
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("widthSmall");
        auto row = [](const char *name, int leftLarge, int leftSmall, int topLarge, int topSmall, int width,
                      int height, int widthSmall = -2) {
            QTest::newRow(name) << QString::fromLatin1(name) << leftLarge << leftSmall << topLarge << topSmall << width
                                << height << (widthSmall == -2 ? width : widthSmall);
        };
        row("FraBasic", 120, 120, 120, -2480, 8655, 975);
        row("cmdSmall", 8880, 7385, 240, 100, 970, 375);
        row("cmdSaveSetting", 8880, 8535, 720, 100, 975, 375);
        row("FraWordMove", 120, 120, 1080, -3020, 4815, 1575);
        row("FraSoundSet", 5040, 5040, 1080, -3020, 4815, 1935);
        row("fraWord", 120, 120, 2640, 40, 4815, 5535);
        row("MainTxtBox", 5520, 5520, 3120, 520, 4335, 3015, 3945);
        row("chkPhrase", 5160, 5160, 3240, 640, 255, 375);
        row("lblPhrase", 5040, 5040, 3600, 1000, 375, 855);
        row("txtPhrase", 5520, 5520, 3240, 640, 4335, 1545, 3945);
        row("chkSentence", 5160, 5160, 4920, 2320, 255, 255);
        row("lblSentence", 5040, 5040, 5280, 2680, 375, 855);
        row("txtSentence", 5520, 5520, 4920, 2320, 4335, 1215, 3945);
        row("fraSameW", 5040, 5040, 6240, 3640, 4815, 1335, 4425);
        row("txtSame", 120, 120, 240, 240, 4575, 975, 4185);
        row("cmdDiffWord", 4920, 4920, 7680, 5080, 970, 375);
        row("cmdCreWordDba", 6240, 6240, 7680, 5080, 970, 375);
        row("cmdOK", 8880, 8535, 7680, 5080, 970, 375);
        // Inside FraWordMove, placed by the large layout.
        row("cmdTop", 1440, 1440, 1080, 1080, -1, -1);
        row("cmdPrev", 2180, 2180, 1080, 1080, -1, -1);
        row("cmdNext", 2920, 2920, 1080, 1080, -1, -1);
        row("cmdButtom", 3660, 3660, 1080, 1080, -1, -1);
        row("ChkCycleAuto", 360, 360, 720, 720, -1, -1);
        row("chkRandom", 1440, 1440, 720, 720, -1, -1);
        row("ChkDispProgress", 3000, 3000, 720, 720, -1, -1);
    }
    void layoutsPlaceEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(int, leftLarge);
        QFETCH(int, leftSmall);
        QFETCH(int, topLarge);
        QFETCH(int, topSmall);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, widthSmall);
        test::StudyWindow study;
        const QWidget *widget = study.widget()->findChild<QWidget *>(control);
        QVERIFY(widget);
        auto check = [&](bool small, const char *when) {
            const QRect want = Twips::rect(small ? leftSmall : leftLarge, small ? topSmall : topLarge, 0, 0);
            QVERIFY2(widget->pos() == want.topLeft(), when);
            if (width >= 0)
                QVERIFY2(widget->size() == Twips::rect(0, 0, small ? widthSmall : width, height).size(), when);
        };
        checkLayout(study, false);
        check(false, "loaded large");
        test::userClick(test::control<QPushButton>(*study, "cmdSmall"));
        checkLayout(study, true);
        QVERIFY(study.state.settings.SmallScreen);
        check(true, "switched to small");
        test::userClick(test::control<QPushButton>(*study, "cmdSmall"));
        checkLayout(study, false);
        QVERIFY(!study.state.settings.SmallScreen);
        check(false, "back to large");
    }

    void loadsSavedLayout()
    {
        test::StudyWindow study([](MdlVar &state) { state.settings.SmallScreen = true; });
        checkLayout(study, true);
        QCOMPARE(test::control<QGroupBox>(*study, "fraWord")->pos(), Twips::rect(120, 40, 0, 0).topLeft());
        QCOMPARE(test::control<QPushButton>(*study, "cmdSmall")->pos(), Twips::rect(7385, 100, 0, 0).topLeft());
    }

    void progressBarFollowsStatusBar()
    {
        test::StudyWindow study;
        study.widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(study.widget()));
        auto check = [&](const char *when) {
            const QStatusBar *status = test::control<QStatusBar>(*study, "StatusBarMain");
            QVERIFY2(status->geometry().bottom() == study.widget()->height() - 1, when);
            // The bar lies inside the status bar, so inside the window.
            const QRect bar = test::control<QProgressBar>(*study, "ProgBarSpeed")->geometry();
            QVERIFY2(status->geometry().contains(bar) && bar.height() > 0, when);
            QVERIFY2(bar.bottom() < study.widget()->height(), when);
        };
        check("large");
        test::userClick(test::control<QPushButton>(*study, "cmdSmall"));
        check("small, at once");
        QCoreApplication::processEvents();
        check("small, after the resize");
        study.widget()->setFixedHeight(Twips::toPixels(7000 - ChromeHeightTwips));
        QCoreApplication::processEvents();
        check("resized");
    }

    void doubleClickOnBackgroundSwitchesLayout()
    {
        test::StudyWindow study;
        study.widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(study.widget()));

        // A double click on a control is not one on the window's background.
        QTest::mouseDClick(study.widget(), Qt::LeftButton, {}, test::control<QGroupBox>(*study, "fraWord")->geometry().center());
        checkLayout(study, false);

        QPoint free = freePoint(*study.widget());
        QVERIFY(free.x() >= 0);
        QTest::mouseDClick(study.widget(), Qt::LeftButton, {}, free);
        checkLayout(study, true);
        QVERIFY(study.state.settings.SmallScreen);
        QCOMPARE(test::control<QGroupBox>(*study, "fraWord")->y(), Twips::toPixels(40));

        free = freePoint(*study.widget());
        QTest::mouseDClick(study.widget(), Qt::LeftButton, {}, free);
        checkLayout(study, false);
        QVERIFY(!study.state.settings.SmallScreen);
        QCOMPARE(test::control<QGroupBox>(*study, "fraWord")->y(), Twips::toPixels(2640));
    }

    void cancelAppliesLastChosenColour()
    {
        test::StudyWindow study([](MdlVar &state) { state.settings.CardBackColor = 0xFFFFFF; });
        ColourDialogAnswers dialog;
        dialog.choose(Red);
        dialog.cancel();
        dialog.cancel();

        QTest::mouseClick(test::control<PictureBox>(*study, "PicBackColor"), Qt::LeftButton);
        QCOMPARE(study.state.settings.CardBackColor, Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicBackColor")->backColor(), Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicMain")->backColor(), Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicC")->backColor(), Red);

        QTest::mouseClick(test::control<PictureBox>(*study, "PicForeColor"), Qt::LeftButton);
        QCOMPARE(study.state.settings.CardForeColor, Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicForeColor")->backColor(), Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicMain")->foreColor(), Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicC")->foreColor(), Red);

        QTest::mouseClick(test::control<PictureBox>(*study, "PicFrame"), Qt::LeftButton);
        QCOMPARE(study.state.settings.GridColor, Red);
        QCOMPARE(test::control<PictureBox>(*study, "PicFrame")->backColor(), Red);

        // The first time the dialog opens on the swatch clicked; from then on
        // on the last colour chosen, whatever was picked before cancelling.
        QCOMPARE(dialog.opened, (QList<std::uint32_t>{0xFFFFFF, Red, Red}));
    }

    void backColourClearsCardUntilNextCard()
    {
        test::StudyWindow study([](MdlVar &state) {
            state.settings.CardBackColor = 0xFFFFFF;
            state.settings.CardForeColor = 0x000000;
            state.settings.GridColor = 0x808080;
        });
        const QImage &card = test::control<PictureBox>(*study, "PicMain")->image();
        QVERIFY(pixelsOf(card, 0x808080) > 0);
        QVERIFY(pixelsOf(card, 0x000000) > 0);

        ColourDialogAnswers dialog;
        dialog.choose(Blue);
        dialog.choose(Green);
        QTest::mouseClick(test::control<PictureBox>(*study, "PicBackColor"), Qt::LeftButton);
        QCOMPARE(pixelsOf(test::control<PictureBox>(*study, "PicMain")->image(), Blue), pixelCount(test::control<PictureBox>(*study, "PicMain")->image()));
        QCOMPARE(pixelsOf(test::control<PictureBox>(*study, "PicC")->image(), Blue), pixelCount(test::control<PictureBox>(*study, "PicC")->image()));

        // A new fore colour leaves what is drawn.
        test::userClick(test::control<QPushButton>(*study, "cmdNext"));
        const QImage before = test::control<PictureBox>(*study, "PicMain")->image();
        QVERIFY(pixelsOf(before, 0x000000) > 0);
        QTest::mouseClick(test::control<PictureBox>(*study, "PicForeColor"), Qt::LeftButton);
        QCOMPARE(test::control<PictureBox>(*study, "PicMain")->image(), before);

        // The next card is drawn again, in the new colours.
        test::userClick(test::control<QPushButton>(*study, "cmdNext"));
        const QImage &next = test::control<PictureBox>(*study, "PicMain")->image();
        QVERIFY(pixelsOf(next, Blue) > 0);
        QVERIFY(pixelsOf(next, 0x808080) > 0);
        QVERIFY(pixelsOf(next, Green) > 0);
    }

    void displayBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reading");  // the part of MainTxtBox the box controls
        QTest::newRow("pinyin") << "ChkPron" << "txtPron" << QString();
        QTest::newRow("phrases") << "chkPhrase" << "txtPhrase" << QStringLiteral("天空，白天");
        QTest::newRow("sentence") << "chkSentence" << "txtSentence" << QStringLiteral("今天天气很好。");
        QTest::newRow("look-alikes") << "chkSameW" << "txtSame" << QString();
    }
    void displayBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(QString, reading);
        test::StudyWindow study([](MdlVar &state) {
            state.settings.ShowPhrases = 1;
            state.settings.ShowSentence = 1;
            state.settings.ShowSimilar = 1;
        });
        auto *check = study.widget()->findChild<CheckBox *>(box);
        QWidget *target = study.widget()->findChild<QWidget *>(shown);
        QVERIFY(check && target);
        // The saved values: the pinyin box has none.
        auto saved = [&] {
            const AppSettings &s = study.state.settings;
            return QList<int>{s.ShowPhrases, s.ShowSentence, s.ShowSimilar};
        };
        const QList<int> savedBefore = saved();
        const int savedIndex = QStringList{"chkPhrase", "chkSentence", "chkSameW"}.indexOf(box);
        const QString full = TextFit::withoutJoiners(test::control<QPlainTextEdit>(*study, "MainTxtBox")->toPlainText());
        QVERIFY(full.contains(QStringLiteral("天空，白天")) && full.contains(QStringLiteral("今天天气很好。")));

        test::userClick(check);
        QVERIFY(target->isHidden());
        QList<int> savedAfter = savedBefore;
        if (savedIndex >= 0)
            savedAfter[savedIndex] = 0;
        QCOMPARE(saved(), savedAfter);
        const QString shorter = TextFit::withoutJoiners(test::control<QPlainTextEdit>(*study, "MainTxtBox")->toPlainText());
        if (reading.isEmpty()) {
            QCOMPARE(shorter, full);
        } else {
            QVERIFY(shorter.startsWith(QStringLiteral("天")));
            QVERIFY(!shorter.contains(reading));
        }
        // The labels and the other boxes stay.
        QVERIFY(!test::control<QLabel>(*study, "lblPhrase")->isHidden() && !test::control<QLabel>(*study, "lblSentence")->isHidden());
        for (QWidget *other : QList<QWidget *>{test::control<QLineEdit>(*study, "txtPron"), test::control<QPlainTextEdit>(*study, "txtPhrase"), test::control<QPlainTextEdit>(*study, "txtSentence"), test::control<QPlainTextEdit>(*study, "txtSame")})
            QCOMPARE(other->isHidden(), other == target);

        test::userClick(check);
        QVERIFY(!target->isHidden());
        QCOMPARE(saved(), savedBefore);
        QCOMPARE(TextFit::withoutJoiners(test::control<QPlainTextEdit>(*study, "MainTxtBox")->toPlainText()), full);
    }

    void savedDisplayValuesApplyAtStartUp()
    {
        // The boxes are ticked by design; a saved 0 clears them through their handlers.
        test::StudyWindow study([](MdlVar &state) {
            state.settings.ShowPhrases = 0;
            state.settings.ShowSentence = 1;
            state.settings.ShowSimilar = 0;
        });
        QCOMPARE(test::control<CheckBox>(*study, "chkPhrase")->value(), 0);
        QVERIFY(test::control<QPlainTextEdit>(*study, "txtPhrase")->isHidden());
        QVERIFY(!test::control<QPlainTextEdit>(*study, "txtSentence")->isHidden());
        QVERIFY(test::control<QPlainTextEdit>(*study, "txtSame")->isHidden());
        const QString text = TextFit::withoutJoiners(test::control<QPlainTextEdit>(*study, "MainTxtBox")->toPlainText());
        QVERIFY(!text.contains(QStringLiteral("天空，白天")));
        QVERIFY(text.contains(QStringLiteral("今天天气很好。")));
    }
};

QTEST_MAIN(TestDisplay)
#include "test_display.moc"
