#include "render/TextFit.h"

#include <QTextDocument>

namespace zilumo::TextFit {

double fittingPointSize(const QString &text, QFont font, QSize box, double maxPoints, double minPoints)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(box.width());
    for (double points = maxPoints; points > minPoints; points -= 0.75) {
        font.setPointSizeF(points);
        document.setDefaultFont(font);
        if (document.size().height() <= box.height())
            return points;
    }
    return minPoints;
}

QString joinWords(const QString &text, const QList<QPair<int, int>> &words)
{
    QList<bool> joined(text.size(), false);  // a joiner before this character
    for (const auto &[begin, end] : words)
        for (int i = qMax(begin + 1, 1); i < qMin(end, int(text.size())); ++i)
            joined[i] = !text.at(i).isLowSurrogate();
    QString result;
    result.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        if (joined[i])
            result += QChar(WordJoiner);
        result += text.at(i);
    }
    return result;
}

QString withoutJoiners(const QString &text)
{
    QString result = text;
    result.remove(QChar(WordJoiner));
    return result;
}

int joinedPosition(const QString &joined, int position)
{
    int plain = 0;
    for (int i = 0; i < joined.size(); ++i) {
        if (joined.at(i) == QChar(WordJoiner))
            continue;
        if (plain++ == position)
            return i;
    }
    return int(joined.size());
}

}  // namespace zilumo::TextFit
