// main() of the benchmarks that drive windows: an application on the offscreen
// platform with the program's fonts, whose end does not stop the process.

#include "ui/app/Windows.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zilumo::Windows::installFontSubstitutions();
    zilumo::Windows::setEndHandler([] {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
