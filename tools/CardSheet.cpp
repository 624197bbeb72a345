// Card sheets: random character cards of each term of the library, drawn by
// the card renderer into one image per term, cards-<grade>-<term>.png.

#include "CardSheet.h"

#include "app/MdlVar.h"
#include "library/Database.h"
#include "library/MdlDba.h"
#include "render/CardRenderer.h"
#include "study/StudySession.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

using namespace zilumo;

namespace {

constexpr int Columns = 5;
constexpr int CardWidth = 360;
constexpr int CaptionHeight = 28;

QString termTitle(int grade, int term)
{
    return LessonPlace::gradeName(grade) + (term == 1 ? QStringLiteral("上册") : QStringLiteral("下册"));
}

QImage sheet(const QList<QImage> &cards, const QStringList &captions, const QString &title)
{
    int cardHeight = 0;
    for (const QImage &card : cards)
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
        const QImage scaled = cards[i].scaledToWidth(CardWidth, Qt::SmoothTransformation);
        painter.drawImage(x, y + CaptionHeight, scaled);
        painter.setPen(Qt::lightGray);
        painter.drawRect(x, y + CaptionHeight, scaled.width() - 1, scaled.height() - 1);
        painter.setPen(Qt::black);
    }
    return image;
}

}  // namespace

namespace zilumo {

void saveCardSheets(StudySession &session, const QString &outFolder, int wanted, const QString &prefix,
                    const QString &edition)
{
    MdlVar &state = session.state();
    const CardColors colors{state.settings.CardBackColor, state.settings.CardForeColor, state.settings.GridColor};
    const CardParts parts{true, true, true, true};
    const QSizeF size = CardRenderer::cardSize(parts);
    for (const QString &gradeText : session.grades().entries) {
        const int grade = gradeText.toInt();
        for (int term = 1; term <= 2; ++term) {
            // A library may hold no cards for a term (a term whose tables
            // are still missing): it gets no sheet.
            if (session.open(LessonChoice{{grade, term, 0, LessonPlace::EveryLesson, 3}, false}) == 0)
                continue;
            const int count = session.count();
            QRandomGenerator random(quint32(2016 + grade * 10 + term));
            QList<int> positions;
            while (positions.size() < std::min(wanted, count)) {
                const int position = int(random.bounded(count));
                if (!positions.contains(position))
                    positions << position;
            }
            QList<QImage> cards;
            QStringList captions;
            for (const int position : positions) {
                session.move(MoveToPosition, position);
                const Recordset &set = *state.CardRecordset;
                captions << QStringLiteral("第%1单元 %2 表%3")
                                .arg(set.field(QStringLiteral("单元")).toInt())
                                .arg(set.field(QStringLiteral("课")).toString())
                                .arg(set.field(QStringLiteral("表12")).toInt());
                QImage card(size.toSize() * 2, QImage::Format_RGB32);
                QPainter painter(&card);
                painter.setRenderHint(QPainter::Antialiasing);
                CardRenderer::drawCard(painter, QRectF(QPointF(0, 0), QSizeF(card.size())), session.card(), colors, parts);
                painter.end();
                cards << card;
            }
            const QString name = QStringLiteral("%1-%2-%3.png").arg(prefix).arg(grade).arg(term);
            const QString title = (edition.isEmpty() ? QString() : edition + u' ') + termTitle(grade, term);
            sheet(cards, captions, title + QStringLiteral("：随机%1张卡片").arg(cards.size()))
                .save(QDir(outFolder).filePath(name));
        }
    }
}

}  // namespace zilumo
