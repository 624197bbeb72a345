#include "ui/app/ControlBuilding.h"

#include "app/ReadingOrder.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

#include <cmath>

namespace zilumo::ControlBuilding {

QFont songti(double points)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    return font;
}

int oneLineHeight(const QWidget *box, const QFont &font)
{
    // A line takes the font's ascent and descent, each in whole pixels as
    // the text is placed.
    const QFontMetricsF metrics(font);
    int height = int(std::ceil(metrics.ascent())) + int(std::ceil(metrics.descent()));
    if (const auto *line = qobject_cast<const QLineEdit *>(box)) {
        // The frame as the line edit draws it, the margins it keeps above
        // and below its line (one pixel each) and its text margins.
        QStyleOptionFrame option;
        option.initFrom(line);
        option.rect = line->rect();
        option.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
        const QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
        height += line->height() - contents.height() + 2 + line->textMargins().top() + line->textMargins().bottom();
    } else if (const auto *text = qobject_cast<const QPlainTextEdit *>(box)) {
        height += 2 * text->frameWidth() + 2 * int(std::ceil(text->document()->documentMargin()));
    }
    return height;
}

void setOneLineFont(QWidget *box, QFont font)
{
    int pixels = QFontInfo(font).pixelSize();
    font.setPixelSize(pixels);
    while (pixels > 6 && oneLineHeight(box, font) > box->height())
        font.setPixelSize(--pixels);
    box->setFont(font);
}

QLabel *caption(QWidget *parent, const QString &text, const QRect &twips, const QString &name,
                Qt::Alignment alignment, QWidget *buddy)
{
    auto *label = place(new QLabel(text, parent), name.isEmpty() ? QStringLiteral("lbl") + text : name, twips);
    if (alignment)
        label->setAlignment(alignment | Qt::AlignTop);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QPushButton *pictureButton(QWidget *parent, const QString &name, const QRect &twips, const QIcon &picture,
                           const QString &toolTip, int pictureWidth)
{
    auto *button = place(new QPushButton(parent), name, twips, toolTip);
    button->setIcon(picture);
    if (pictureWidth > 0)
        button->setIconSize(QSize(pictureWidth, 20));
    button->setAccessibleName(toolTip);  // a picture button is announced by its tool tip
    return button;
}

namespace {

bool takesTab(const QWidget *widget) { return (widget->focusPolicy() & Qt::TabFocus) != 0; }

// The controls that take Tab inside container (itself excluded), in the
// order in which they stand.
void collectTabStops(QWidget *container, QList<QWidget *> &chain)
{
    // Controls of one row stand up to this far below its first one (less
    // than a check box over the box it names).
    constexpr int RowTolerance = 12;
    QList<QWidget *> children;
    QList<QRect> places;
    for (QObject *object : container->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        children << child;
        places << child->geometry();
    }
    for (const int i : ReadingOrder::order(places, RowTolerance)) {
        if (takesTab(children[i]))
            chain << children[i];
        collectTabStops(children[i], chain);
    }
}

}  // namespace

void orderTabsByPlace(QWidget *window)
{
    QList<QWidget *> chain;
    collectTabStops(window, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace zilumo::ControlBuilding
