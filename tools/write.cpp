// zilumo-write: judges a character written stroke by stroke.
//
//   zilumo-write CHAR
//
// Each line of standard input is one stroke: space-separated points "x,y" in
// the writing grid's unit square (x to the right, y down, 0,0 the grid's
// top-left corner, 1,1 its bottom-right). Each line is answered as soon as it
// is read, on a line of its own: "ok K" when it is the expected stroke K
// (counted from 1), else "miss K" (stroke K is still expected). When the
// character is complete, or at the end of the input if that comes first, it
// prints "done N M" (N strokes accepted, M misses) and ends; what follows a
// complete character is not read. A line that is not a list of points gets
// a message on standard error naming it and no answer, is not a stroke, and
// makes the exit status 2; a character without stroke data ends at once with
// a message and exit status 2.

#include "render/StrokeJudge.h"

#include <QStringDecoder>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

using namespace zilumo;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: zilumo-write CHAR\n"
                           "  Reads strokes from standard input, one a line as points \"x,y\" in the grid's\n"
                           "  unit square (y down), and answers each with \"ok K\" or \"miss K\".\n";
    return 2;
}

// The points of a line; false and the reason when it is not a list of points.
bool parseStroke(const std::string &line, QPolygonF &stroke, QString &error)
{
    const QString text = QString::fromStdString(line).trimmed();
    if (text.isEmpty()) {
        error = QStringLiteral("no points");
        return false;
    }
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        const QStringList xy = token.split(u',');
        bool xOk = false, yOk = false;
        const double x = xy.size() == 2 ? xy[0].toDouble(&xOk) : 0;
        const double y = xy.size() == 2 ? xy[1].toDouble(&yOk) : 0;
        if (!xOk || !yOk || !std::isfinite(x) || !std::isfinite(y)) {
            error = QStringLiteral("\"%1\" is not a point x,y").arg(token);
            return false;
        }
        stroke << QPointF(x, y);
    }
    return true;
}

void answer(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return usage();
    const QByteArray arg(argv[1]);
    if (arg == "--help" || arg == "-h") {
        usage();
        return 0;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString character = decoder.decode(arg);
    if (decoder.hasError() || character.toUcs4().size() != 1) {
        QTextStream(stderr) << "zilumo-write: give one character, such as 天\n";
        return 2;
    }
    const StrokeJudge judge(StrokeData::shipped().strokes(character));
    if (judge.isEmpty()) {
        QTextStream(stderr) << "zilumo-write: no stroke data for " << character << "\n";
        return 2;
    }

    QList<QPolygonF> accepted;
    int misses = 0;
    int status = 0;
    int lineNumber = 0;
    std::string line;
    while (accepted.size() < judge.strokeCount() && std::getline(std::cin, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        QPolygonF stroke;
        QString error;
        if (!parseStroke(line, stroke, error)) {
            QTextStream(stderr) << "zilumo-write: line " << lineNumber << ": " << error << "\n";
            status = 2;
            continue;
        }
        const int expected = int(accepted.size()) + 1;
        if (judge.judge(accepted, stroke).accepted) {
            accepted << stroke;
            answer("ok " + QByteArray::number(expected));
        } else {
            ++misses;
            answer("miss " + QByteArray::number(expected));
        }
    }
    answer("done " + QByteArray::number(accepted.size()) + ' ' + QByteArray::number(misses));
    return status;
}
