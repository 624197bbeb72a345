// Text drawn whole inside its control, at 1× and (test_fit_2x) at 2× on a
// screen 1280 pixels wide: the pinyin boxes' tone marks and descenders, the
// editor's 提示, the reading text without a word split over two lines, and
// the study window on the screen.

#include "EditorFixture.h"

#include "reading/TextReader.h"
#include "render/TextFit.h"
#include "render/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString Pinyin = QStringLiteral("lǜ jǘ gǔ pǎ qy");

// One record of grade 1, lesson 1, with a long sentence for the reading text.
QString longSentenceSource()
{
    return test::sourceHeader()
           + QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                         QStringLiteral("2"), QStringLiteral("鹅"), QStringLiteral("é"),
                         QStringLiteral("白鹅，天鹅，鹅毛，企鹅，鹅卵石"),
                         QStringLiteral("池塘里的大白鹅伸长脖子向着天空唱歌，小朋友们高高兴兴地围过来看热闹。"),
                         QStringLiteral("饿"), QStringLiteral("1"), QStringLiteral("0")}
                 .join(u'\t')
           + u'\n';
}

// The first and last rows (device pixels) with ink: pixels far from the
// colour of the top-left corner, the box's background.
QPair<int, int> inkRows(const QImage &image)
{
    const int background = qGray(image.pixel(0, 0));
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qGray(image.pixel(x, y)) - background) > 96) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The text's ink lies inside the picture of its box, with a row of
// background above and below it, and is as tall as the font draws it.
void checkInkWhole(const QImage &picture, const QFont &font, const char *box)
{
    const auto [first, last] = inkRows(picture);
    const qreal ratio = picture.devicePixelRatio();
    const int drawn = QFontMetrics(font).tightBoundingRect(Pinyin).height();
    QVERIFY2(first > 0, box);
    QVERIFY2(last < picture.height() - 1, qPrintable(QStringLiteral("%1: ink to row %2 of %3").arg(box).arg(last).arg(picture.height())));
    QVERIFY2((last - first + 1) / ratio >= drawn - 1,
             qPrintable(QStringLiteral("%1: ink %2 rows, the font draws %3").arg(box).arg(last - first + 1).arg(drawn)));
}

}  // namespace

class TestFit : public EditorTestBase {
    Q_OBJECT

private Q_SLOTS:
    void pinyinIsDrawnWhole()
    {
        start();
        auto *card = test::control<QLineEdit>(*main, "txtPron");
        card->setText(Pinyin);
        checkInkWhole(card->grab().toImage(), card->font(), "the card's pinyin");

        frmDbaCre *editor = openEditor();
        QVERIFY(editor);
        auto *box = test::control<LimitedTextBox>(*editor, "txtPron");
        box->setText(Pinyin);
        QCoreApplication::processEvents();
        checkInkWhole(box->viewport()->grab().toImage(), box->font(), "the editor's 拼音");
    }

    void hintStaysInsideItsFrame()
    {
        start();
        frmDbaCre *editor = openEditor();
        QVERIFY(editor);
        // The longest hint.
        test::control<DropList>(*editor, "cmbChapter")->setFocus();
        const QLabel *note = test::control<QLabel>(*editor, "LblNote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("第几课")));
        const QWidget *frame = test::control<QGroupBox>(*editor, "Frame1");
        const QRect inside = frame->contentsRect();
        QVERIFY2(inside.contains(note->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                .arg(note->x()).arg(note->y()).arg(note->width()).arg(note->height())
                                .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height())));
        QVERIFY2(note->heightForWidth(note->width()) <= note->height(),
                 qPrintable(QStringLiteral("%1 of %2").arg(note->heightForWidth(note->width())).arg(note->height())));
    }

    void readingTextFitsWithoutSplittingWords()
    {
        start({}, longSentenceSource());
        auto *box = test::control<QPlainTextEdit>(*main, "MainTxtBox");
        box->show();  // as with 发音 ticked
        QCoreApplication::processEvents();
        const QString shown = box->toPlainText();
        const QString read = TextFit::withoutJoiners(shown);
        QVERIFY(read.contains(QStringLiteral("小朋友们高高兴兴地围过来看热闹。")));
        const QList<QPair<int, int>> words = TextReader::words(read);
        QVERIFY(words.size() > 10);
        int lines = 0;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            box->document()->documentLayout()->blockBoundingRect(block);  // laid out
            const QTextLayout *layout = block.layout();
            lines += layout->lineCount();
            for (int i = 1; i < layout->lineCount(); ++i) {
                // Where the line begins in the text as read.
                const int shownStart = block.position() + layout->lineAt(i).textStart();
                const int start = int(TextFit::withoutJoiners(shown.left(shownStart)).size());
                for (const auto &[begin, end] : words)
                    QVERIFY2(!(begin < start && start < end), qPrintable(read.mid(begin, end - begin)));
            }
        }
        QVERIFY(lines > 5);  // the sentence is wrapped
        QCOMPARE(box->verticalScrollBar()->maximum(), 0);  // the whole text in view
    }

    // On a screen too narrow for the large layout the program chooses the
    // small one, which fits, and says so in the status bar.
    void windowFitsTheScreen()
    {
        start();
        const QRect screen = main->screen()->availableGeometry();
        const bool narrow = screen.width() < Twips::toPixels(10020 - 90);
        QVERIFY2(main->frameGeometry().width() <= screen.width(),
                 qPrintable(QStringLiteral("%1 on %2").arg(main->frameGeometry().width()).arg(screen.width())));
        QCOMPARE(state->settings.SmallScreen, narrow);
        QCOMPARE(test::control<QPushButton>(*main, "cmdSmall")->text(), narrow ? QStringLiteral("大屏幕") : QStringLiteral("小屏幕"));
        const QString message = test::control<QStatusBar>(*main, "StatusBarMain")->currentMessage();
        QCOMPARE(message.contains(QStringLiteral("小屏幕布局")), narrow);
    }
};

QTEST_MAIN(TestFit)
#include "test_fit.moc"
