// Card sheets: random character cards of each term of the library, rendered
// through the study window into one image per term, cards-<grade>-<term>.png.
// The cards are picked with a fixed seed, so the same library gives the same
// sheets.

#include "CardSheet.h"

#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "library/Database.h"
#include "ui/study/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRandomGenerator>

#include <algorithm>

using namespace zilumo;

namespace {

constexpr int Columns = 5;
constexpr int CardWidth = 360;
constexpr int CaptionHeight = 28;

// The part of the window that makes up the card: the character box with its
// pinyin and counter, the phrases, the sentence and the look-alike characters.
QPixmap grabCard(frmMain &window)
{
    QRect area;
    const QList<QWidget *> parts = {window.fraWord,     window.lblPhrase, window.txtPhrase,
                                    window.lblSentence, window.txtSentence, window.fraSameW};
    for (QWidget *part : parts) {
        if (part->isVisible())
            area |= QRect(part->mapTo(&window, QPoint(0, 0)), part->size());
    }
    return window.grab(area.adjusted(-6, -6, 6, 6));
}

QString termTitle(int grade, int term)
{
    static const QStringList numbers = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    return numbers.value(grade - 1) + QStringLiteral("年级") + (term == 1 ? QStringLiteral("上册") : QStringLiteral("下册"));
}

QImage sheet(const QList<QPixmap> &cards, const QStringList &captions, const QString &title)
{
    int cardHeight = 0;
    for (const QPixmap &card : cards)
        cardHeight = std::max(cardHeight, card.height() * CardWidth / std::max(1, card.width()));
    const int rows = int((cards.size() + Columns - 1) / Columns);
    const int cellHeight = cardHeight + CaptionHeight;
    QImage image(Columns * CardWidth + (Columns + 1) * 10, rows * cellHeight + (rows + 1) * 10 + 40,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.drawText(QRect(10, 6, image.width() - 20, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setPixelSize(16);
    painter.setFont(font);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const int x = 10 + int(i % Columns) * (CardWidth + 10);
        const int y = 50 + int(i / Columns) * (cellHeight + 10);
        painter.drawText(QRect(x, y, CardWidth, CaptionHeight), Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
        const QPixmap scaled = cards[i].scaledToWidth(CardWidth, Qt::SmoothTransformation);
        painter.drawPixmap(x, y + CaptionHeight, scaled);
        painter.setPen(Qt::lightGray);
        painter.drawRect(x, y + CaptionHeight, scaled.width() - 1, scaled.height() - 1);
        painter.setPen(Qt::black);
    }
    return image;
}

}  // namespace

namespace zilumo {

void saveCardSheets(frmMain &window, const QString &outFolder, int wanted)
{
    MdlVar &state = window.state();
    window.chkPhrase->setValue(1);
    window.chkSentence->setValue(1);
    window.chkSameW->setValue(1);
    for (int level = 0; level < window.cmbLevel->count(); ++level) {
        window.cmbLevel->setListIndex(level);
        const int grade = window.cmbLevel->currentText().toInt();
        for (int term = 1; term <= 2; ++term) {
            window.CmbTerm->setText(term == 1 ? QStringLiteral("上学期") : QStringLiteral("下学期"));
            window.cmbUnit->setText(QStringLiteral("全部"));
            window.cmbChapter->setText(QStringLiteral("全部"));
            window.chkTable1->setValue(1);
            window.ChkTable2->setValue(1);
            // A library may hold no cards for a term (a term whose tables
            // are still missing): there is no last record to move to.
            if (!state.CardRecordset || state.CardRecordset->recordCount() == 0)
                continue;
            state.CardRecordset->moveLast();
            const int count = state.CardRecordset->recordCount();
            QRandomGenerator random(quint32(2016 + grade * 10 + term));
            QList<int> positions;
            while (positions.size() < std::min(wanted, count)) {
                const int position = int(random.bounded(count));
                if (!positions.contains(position))
                    positions << position;
            }
            QList<QPixmap> cards;
            QStringList captions;
            for (const int position : positions) {
                window.MoveCard(5, position);
                QApplication::processEvents();
                const Recordset &set = *state.CardRecordset;
                captions << QStringLiteral("第%1单元 %2 表%3")
                                .arg(set.field(QStringLiteral("单元")).toInt())
                                .arg(set.field(QStringLiteral("课")).toString())
                                .arg(set.field(QStringLiteral("表12")).toInt());
                cards << grabCard(window);
            }
            const QString name = QStringLiteral("cards-%1-%2.png").arg(grade).arg(term);
            sheet(cards, captions, termTitle(grade, term) + QStringLiteral("：随机%1张卡片").arg(cards.size()))
                .save(QDir(outFolder).filePath(name));
        }
    }
}

}  // namespace zilumo
