#include "ui/app/PictureBox.h"

#include "render/Colors.h"
#include "render/Twips.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace zilumo {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::ensureImage()
{
    const QSize want = size().expandedTo(QSize(1, 1));
    if (m_image.size() == want)
        return;
    QImage grown(want, QImage::Format_RGB32);
    paintBackground(grown);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
}

void PictureBox::paintBackground(QImage &image) const
{
    image.fill(Colors::fromBgr(m_backColor));
    if (!m_picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_picture);
    }
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    cls();
}

void PictureBox::setBackColor(std::uint32_t bgr)
{
    m_backColor = bgr;
    cls();
}

void PictureBox::cls()
{
    ensureImage();
    paintBackground(m_image);
    m_currentX = 0;
    m_currentY = 0;
    m_printed.clear();
    updateAccessibleText();
    update();
}

static QPen gridPen(std::uint32_t bgr, PictureBox::DrawStyle style)
{
    QPen pen(Colors::fromBgr(bgr));
    pen.setWidth(1);
    pen.setCosmetic(true);
    if (style == PictureBox::DrawStyle::Dot)
        pen.setDashPattern({1.0, 2.0});
    return pen;
}

void PictureBox::line(int x1, int y1, int x2, int y2, std::uint32_t bgr)
{
    ensureImage();
    QPainter painter(&m_image);
    painter.setPen(gridPen(bgr, m_drawStyle));
    painter.drawLine(Twips::toPixels(x1), Twips::toPixels(y1), Twips::toPixels(x2), Twips::toPixels(y2));
    m_currentX = x2;
    m_currentY = y2;
    update();
}

void PictureBox::box(int x1, int y1, int x2, int y2, std::uint32_t bgr)
{
    ensureImage();
    QPainter painter(&m_image);
    painter.setPen(gridPen(bgr, m_drawStyle));
    painter.setBrush(Qt::NoBrush);
    // The outline runs through both corners (a QRect's own right edge lies one
    // pixel further).
    const int left = Twips::toPixels(qMin(x1, x2));
    const int top = Twips::toPixels(qMin(y1, y2));
    painter.drawRect(QRect(left, top, Twips::toPixels(qMax(x1, x2)) - left, Twips::toPixels(qMax(y1, y2)) - top));
    m_currentX = x2;
    m_currentY = y2;
    update();
}

void PictureBox::print(const QString &text)
{
    ensureImage();
    QFont font(m_fontName);
    // Independent of the screen's resolution, so that 210 points fill a
    // 4200-twip square.
    font.setPixelSize(qMax(1, Twips::pointsToPixels(m_fontSize)));
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Colors::fromBgr(m_foreColor));
    const QFontMetrics metrics(font);
    painter.drawText(QPoint(Twips::toPixels(m_currentX), Twips::toPixels(m_currentY) + metrics.ascent()), text);
    m_currentX = 0;
    m_currentY += Twips::fromPixels(metrics.height());
    m_printed += text;
    updateAccessibleText();
    update();
}

void PictureBox::updateAccessibleText()
{
    setAccessibleDescription(m_printed);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    ensureImage();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensureImage();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT click();
}

}  // namespace zilumo
