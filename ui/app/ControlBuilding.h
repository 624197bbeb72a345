#pragma once

#include "render/Twips.h"

#include <QFont>
#include <QRect>
#include <QString>

class QIcon;
class QLabel;
class QPushButton;
class QWidget;

// Building the windows' controls as their layouts are written down: names,
// places in twips, captions, the Chinese font and picture buttons. The study
// window and the library editor build theirs with these.
namespace zilumo::ControlBuilding {

// The windows' Chinese font (宋体, substituted where it is not installed) at a
// size in points.
QFont songti(double points);

// Names a control and places it at a rectangle in twips (left, top, width,
// height), with a tool tip when one is given.
template <class W>
W *place(W *widget, const QString &name, const QRect &twips, const QString &toolTip = {})
{
    widget->setObjectName(name);
    widget->setGeometry(Twips::rect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

// Gives a one-line text box (a QLineEdit, or a QPlainTextEdit kept to one
// line) its font, at a smaller size when the box is not tall enough for the
// font's whole line: its ascent and descent with the box's frame and inner
// margins. The line is then drawn whole, tone marks and descenders (j g y q
// p) included, at any scale.
void setOneLineFont(QWidget *box, QFont font);
// The height a one-line text box needs for a line of its font.
int oneLineHeight(const QWidget *box, const QFont &font);

// A caption label at a rectangle in twips, named "lbl" and its text unless a
// name is given. With an alignment it stands at the top of its place (a
// right-aligned one before the box it names); a buddy takes the focus for it.
QLabel *caption(QWidget *parent, const QString &text, const QRect &twips, const QString &name = {},
                Qt::Alignment alignment = {}, QWidget *buddy = nullptr);

// A button with a picture and no caption, announced by its tool tip; the
// picture pictureWidth pixels wide and 20 high (its natural size when 0).
QPushButton *pictureButton(QWidget *parent, const QString &name, const QRect &twips, const QIcon &picture,
                           const QString &toolTip, int pictureWidth = 0);

// Puts the controls of a window in the Tab order in which they stand: row by
// row from the top, left to right, each frame's controls where the frame
// stands (ReadingOrder). Called again when controls are added or moved.
void orderTabsByPlace(QWidget *window);

}  // namespace zilumo::ControlBuilding
