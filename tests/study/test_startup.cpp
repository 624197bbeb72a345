/*
 * Drives the study window's start-up through the test fixture in a throw-away program folder. A
 * missing library must end the program after one error box. A spoiled library must log a single
 * load failure and skip the rest of the load. The library must be found whatever the letter case
 * of its file names. The remaining slots load the two cards in TwoCards and check the drawn card
 * pixel by pixel, the card counter, the reading text built from the display boxes and the buttons'
 * accessible names.
 */
#include "StudyFixture.h"

#include "render/Colors.h"
#include "render/TextFit.h"
#include "ui/app/DropList.h"
#include "ui/app/PictureBox.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zilumo;

namespace {
// Two tab-separated cards. The first, 天, has a pronunciation, phrase, sentence and look-alikes.
// The second, abc, leaves the phrase, sentence and look-alike fields empty, and it is the card
// drawn on guide lines.
const QString TwoCards = QStringLiteral(
    "1\t1\t1\t1\t2\t天\ttiān\t天空，白天\t今天天气很好。\t夫，大\t1\t0\n"
    "1\t1\t1\t1\t2\tabc\tabc\t\t\t\t0\t0\n");

// Compares the whole QRgb value, so a blended edge pixel of anti-aliased ink or a faded dot never
// counts as the colour.
bool isColor(const QImage &image, int x, int y, std::uint32_t bgr)
{
    return image.pixelColor(x, y).rgb() == Colors::fromBgr(bgr).rgb();
}

// The bounding box of the pixels of one colour.
QRect pixelsOf(const QImage &image, std::uint32_t bgr, const QRect &within)
{
    // Starts as a null rectangle, and uniting a null rectangle with a pixel gives just that pixel.
    // If no pixel matches, the result stays null and isValid() is false, which the empty-selection
    // test relies on.
    QRect box;
    // Both bounds are inclusive because QRect::bottom() and right() name the last row and column:
    // QRect(0, 0, 300, 300) scans 0 to 299.
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isColor(image, x, y, bgr))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingLibraryEndsWithTheBox()
    {
        test::ProgramFolder folder;
        test::MessageBoxRecorder boxes;
        int ended = 0;
        // The handler captures the local counter by reference, so it is cleared before the test
        // returns and that counter goes out of scope.
        Windows::setEndHandler([&] { ++ended; });
        MdlVar state;
        // The folder holds no library, so Main gives no window; the end handler must have run
        // exactly once and exactly one box must have been shown.
        QCOMPARE(Start::Main(state), nullptr);
        Windows::setEndHandler({});
        QCOMPARE(ended, 1);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("字库错误，不能运行！"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("错误"));
    }

    // Each row names one way to spoil the library made from TwoCards, and all three rows must fail
    // the same way.
    void badLibraryIsALoadFailure_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("wrong password") << QStringLiteral("password");
        QTest::newRow("missing key file") << QStringLiteral("key");
        QTest::newRow("damaged library") << QStringLiteral("library");
    }

    void badLibraryIsALoadFailure()
    {
        QFETCH(QString, damage);
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), TwoCards));
        const QString keyPath = folder.file(KeyFileName);
        if (damage == QStringLiteral("password")) {
            // Loads the key file, replaces its password and writes it back, leaving the library
            // file itself untouched.
            LibraryKeys keys = LibraryKeys::load(keyPath);
            keys.password = QStringLiteral("abcdefghijkl");
            keys.save(keyPath);
        } else if (damage == QStringLiteral("key")) {
            QFile::remove(keyPath);
        } else {
            QFile library(folder.file(LibraryFileName));
            QVERIFY(library.open(QIODevice::ReadWrite));
            library.seek(0);
            // Overwrites the first 2048 bytes of the library file with one repeated byte while the
            // key file stays as made.
            library.write(QByteArray(2048, '\x5a'));
        }
        MdlVar state;
        const auto window = Start::studyWindow(state);
        // The recorder is created after the window and before Form_Load, so only boxes raised by
        // the load itself are counted.
        test::MessageBoxRecorder boxes;
        window->Form_Load();
        const QStringList failures = test::loggedErrors(folder.path());
        QCOMPARE(failures.size(), 1);
        // The single logged line must start with the form and method prefix; if it does not, the
        // whole line is printed.
        QVERIFY2(failures.first().startsWith(QStringLiteral("frmMain/Form_Load/")), qPrintable(failures.first()));
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(test::control<DropList>(*window, "cmbLevel")->entryCount(), 0);  // the rest of the load was skipped
    }

    void libraryFoundInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("libraryName");
        QTest::addColumn<QString>("keyName");
        QTest::newRow("lower case") << QStringLiteral("cnword.mdb") << QStringLiteral("cnword.key");
        QTest::newRow("upper case") << QStringLiteral("CNWORD.MDB") << QStringLiteral("CnWord.key");
    }

    void libraryFoundInAnyLetterCase()
    {
        // The start-up check and the study window find the library by the
        // same rule: its name in any letter case.
        QFETCH(QString, libraryName);
        QFETCH(QString, keyName);
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), TwoCards));
        QVERIFY(QFile::rename(folder.file(LibraryFileName), folder.file(libraryName)));
        // The key is renamed only when its wanted name differs, since QFile::rename fails when the
        // target name already exists.
        if (keyName != KeyFileName)
            QVERIFY(QFile::rename(folder.file(KeyFileName), folder.file(keyName)));
        MdlVar state;
        const auto window = Start::studyWindow(state);
        test::MessageBoxRecorder boxes;
        window->Form_Load();
        QCOMPARE(test::loggedErrors(folder.path()), QStringList());
        QCOMPARE(boxes.boxes().size(), 0);
        QVERIFY(state.LibraryDb);
        // The opened path is the renamed file as it lies on disk, so the lookup matched that file
        // rather than the fixed name.
        QCOMPARE(state.LibraryDb->path(), folder.file(libraryName));
        // The first card was read, not just the file opened.
        QCOMPARE(state.card.CurCharacter, QStringLiteral("天"));
    }

    void chineseCardOnTheSquareGrid()
    {
        test::StudyWindow w(TwoCards);
        QVERIFY(w.loadFailures.isEmpty());
        QCOMPARE(w.character(), QStringLiteral("天"));
        // The counter shows position over total, each number preceded by a space: here, the first
        // of two cards.
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 2"));
        QCOMPARE(test::control<QLineEdit>(*w.window, "txtPron")->text(), QStringLiteral("tiān"));
        const QImage image = test::control<PictureBox>(*w.window, "PicMain")->image();
        const std::uint32_t grid = w.state.settings.GridColor;
        // Solid outline of the 4200-twip (280-pixel) square, dotted diagonals and centre lines.
        for (const QPoint p : {QPoint(0, 0), QPoint(140, 0), QPoint(0, 140), QPoint(280, 200), QPoint(200, 280)})
            QVERIFY2(isColor(image, p.x(), p.y(), grid), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Forty pixels along the horizontal centre line: a solid line would give 40 matches and a
        // missing one 0, so a count strictly between 5 and 35 shows a dotted line.
        int dotted = 0;
        for (int x = 20; x < 60; ++x)
            dotted += isColor(image, x, 140, grid) ? 1 : 0;
        QVERIFY(dotted > 5 && dotted < 35);
        // The character is drawn large, in the fore colour, inside the square.
        const QRect ink = pixelsOf(image, w.state.settings.CardForeColor, QRect(0, 0, 300, 300));
        QVERIFY(ink.isValid());
        QVERIFY2(ink.width() > 180 && ink.height() > 180, qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
        // QRect(0, 0, 281, 281) covers pixels 0 to 280, the square including its right and bottom
        // outline at 280.
        QVERIFY(QRect(0, 0, 281, 281).contains(ink));
        // The picture box describes the card to screen readers as character, space, pronunciation.
        QCOMPARE(test::control<PictureBox>(*w.window, "PicMain")->accessibleDescription(), QStringLiteral("天 tiān"));
    }

    void pinyinItemOnTheGuideLines()
    {
        test::StudyWindow w(TwoCards);
        // Moves to the second card, abc. Its type is 0, so it is drawn on guide lines instead of
        // the square.
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(w.state.card.CurType, std::int16_t(0));
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 2/ 2"));
        const QImage image = test::control<PictureBox>(*w.window, "PicMain")->image();
        const std::uint32_t grid = w.state.settings.GridColor;
        // Guide lines at 500, 1300, 2300 and 3100 twips; no square.
        for (const int y : {33, 87, 153, 207}) {
            int dots = 0;
            for (int x = 0; x < 280; ++x)
                dots += isColor(image, x, y, grid) ? 1 : 0;
            // At 15 twips a pixel, the lines fall at 500/15 ≈ 33, 1300/15 ≈ 87, 2300/15 ≈ 153 and
            // 3100/15 ≈ 207. More than 40 grid pixels on a 280-pixel row shows a line.
            QVERIFY2(dots > 40, qPrintable(QString::number(y)));
        }
        // Point (0, 120) lies on where the square's left outline would be and between the 87 and
        // 153 guide lines, so grid colour there would mean a square was drawn.
        QVERIFY(!isColor(image, 0, 120, grid));
        // Three letters start at x 600 twips (40 pixels), below y 700 twips (46 pixels).
        const QRect ink = pixelsOf(image, w.state.settings.CardForeColor, QRect(0, 0, 300, 300));
        QVERIFY(ink.isValid());
        // 600/15 = 40 pixels is the earliest the ink may start; the bound of 60 leaves room for
        // blank space before the first letter's ink.
        QVERIFY2(ink.left() >= 40 && ink.left() < 60, qPrintable(QString::number(ink.left())));
        // 700/15 ≈ 46.7, taken down to 46.
        QVERIFY(ink.top() >= 46);
    }

    void emptySelectionKeepsTheGridAndCountsZero()
    {
        test::StudyWindow w(TwoCards);
        test::control<CheckBox>(*w.window, "chkTable1")->setValue(1);
        test::control<CheckBox>(*w.window, "ChkTable2")->setValue(0);  // table 1 only: nothing there
        // With no card selected, both numbers of the counter are zero and the text boxes are
        // cleared.
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 0/ 0"));
        QVERIFY(test::control<QLineEdit>(*w.window, "txtPron")->text().isEmpty());
        QVERIFY(test::control<QPlainTextEdit>(*w.window, "txtPhrase")->toPlainText().isEmpty());
        const QImage image = test::control<PictureBox>(*w.window, "PicMain")->image();
        QVERIFY(isColor(image, 0, 0, w.state.settings.GridColor));  // the last card's grid stays
        // No fore-colour pixel remains, so pixelsOf returns a null box.
        QVERIFY(!pixelsOf(image, w.state.settings.CardForeColor, QRect(0, 0, 300, 300)).isValid());
    }

    void readingTextFollowsTheDisplayBoxes()
    {
        test::StudyWindow w(TwoCards);
        test::control<CheckBox>(*w.window, "chkPhrase")->setValue(1);
        test::control<CheckBox>(*w.window, "chkSentence")->setValue(1);
        // Going back to the first card rebuilds the reading text from the boxes now ticked.
        test::control<QPushButton>(*w.window, "cmdTop")->click();
        // withoutJoiners removes the joiner characters TextFit inserts, so only the visible text
        // is compared. The parts are character, phrase and sentence; the first two end in a
        // full-width semicolon, and a blank line separates them.
        QCOMPARE(TextFit::withoutJoiners(test::control<QPlainTextEdit>(*w.window, "MainTxtBox")->toPlainText()), QStringLiteral("天；\n\n天空，白天；\n\n今天天气很好。"));
        test::control<CheckBox>(*w.window, "chkPhrase")->setValue(0);
        test::control<QPushButton>(*w.window, "cmdTop")->click();
        // With the phrase box unticked, the phrase part and its blank line drop out.
        QCOMPARE(TextFit::withoutJoiners(test::control<QPlainTextEdit>(*w.window, "MainTxtBox")->toPlainText()), QStringLiteral("天；\n\n今天天气很好。"));
    }

    void everyControlHasAnAccessibleName()
    {
        test::StudyWindow w(TwoCards);
        const auto buttons = w.widget()->findChildren<QAbstractButton *>();
        // Requires more than ten buttons, so the loop below cannot pass by finding almost none.
        QVERIFY(buttons.size() > 10);
        for (const QAbstractButton *button : buttons) {
            if (button->objectName().isEmpty())
                continue;  // parts of composite widgets
            // A button passes with either visible text or an accessible name; its object name is
            // printed when it has neither.
            QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        }
        QCOMPARE(test::control<QPushButton>(*w.window, "cmdNext")->accessibleName(), QStringLiteral("下一字"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
