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

#include <algorithm>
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
    // The largest size from the font's own down to 6 pixels whose line the
    // box holds (6 when none does). A line is taller at a larger size, so the
    // size is found by halving: each size tried loads the font at that size.
    const int largest = QFontInfo(font).pixelSize();
    const auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        return oneLineHeight(box, font) <= box->height();
    };
    int size = 6;
    if (largest <= 6 || fits(largest)) {
        size = std::max(largest, 1);
    } else {
        int tooLarge = largest;  // known not to fit
        int fitting = 6;         // the answer when nothing larger fits
        while (tooLarge - fitting > 1) {
            const int middle = fitting + (tooLarge - fitting) / 2;
            if (fits(middle))
                fitting = middle;
            else
                tooLarge = middle;
        }
        size = fitting;
    }
    font.setPixelSize(size);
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
