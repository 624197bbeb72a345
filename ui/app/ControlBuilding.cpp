#include "ui/app/ControlBuilding.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace zilumo::ControlBuilding {

QFont songti(double points)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    return font;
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

}  // namespace zilumo::ControlBuilding
