// bare_probe: a Qt Widgets window with a Chinese label in a program that
// links Qt Widgets and nothing else, the floor of any Qt Widgets program's
// start on this machine that shows Chinese text (the label's font is found
// and loaded as the program's would be). It reports its first paint as
// start_probe does, when the label is painted.
//
//   bare_probe [--settle]

#include "FirstPaintProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zilumo::bench::FirstPaintProbe probe({QStringLiteral("bareLabel")}, app.arguments().contains(QStringLiteral("--settle")));
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.resize(668, 560);
    QLabel label(QStringLiteral("生字"), &window);
    label.setObjectName(QStringLiteral("bareLabel"));
    window.show();
    return probe.report(app.exec());
}
