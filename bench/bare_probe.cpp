// bare_probe: an empty Qt Widgets window in a program that links Qt Widgets
// and nothing else, the floor of any Qt Widgets program's start on this
// machine. It reports its first paint as start_probe does.
//
//   bare_probe [--settle]

#include "FirstPaintProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zilumo::bench::FirstPaintProbe probe(QStringLiteral("bare"), app.arguments().contains(QStringLiteral("--settle")));
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.resize(668, 560);
    window.show();
    return probe.report(app.exec());
}
