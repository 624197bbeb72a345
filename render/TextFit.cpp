#include "render/TextFit.h"

#include <QTextDocument>

#include <cmath>

namespace zilumo::TextFit {

namespace {

// The text laid out in font at one size, wrapped at a width.
class Layout {
public:
    Layout(const QString &text, QFont font, int width) : m_font(std::move(font))
    {
        m_document.setDocumentMargin(0);
        m_document.setPlainText(text);
        m_document.setTextWidth(width);
    }

    bool fits(double points, int height)
    {
        m_font.setPointSizeF(points);
        m_document.setDefaultFont(m_font);
        return m_document.size().height() <= height;
    }

private:
    QFont m_font;
    QTextDocument m_document;
};

}  // namespace

double fittingPointSize(const QString &text, QFont font, QSize box, double maxPoints, double minPoints)
{
    // The sizes tried are maxPoints - step * k for k = 0 .. count - 1, all
    // above minPoints. A smaller size never takes more height, so the first
    // size that fits is found by halving: a few layouts instead of one per
    // step, which the study window does on every card.
    constexpr double Step = 0.75;
    const int count = maxPoints > minPoints ? int(std::ceil((maxPoints - minPoints) / Step - 1e-9)) : 0;
    const auto size = [&](int k) { return maxPoints - Step * k; };
    Layout layout(text, std::move(font), box.width());
    if (count == 0)
        return minPoints;
    if (layout.fits(size(0), box.height()))
        return size(0);
    int tooLarge = 0;  // known not to fit
    int fitting = count;  // known to fit, or count: none does
    while (fitting - tooLarge > 1) {
        const int middle = tooLarge + (fitting - tooLarge) / 2;
        if (layout.fits(size(middle), box.height()))
            fitting = middle;
        else
            tooLarge = middle;
    }
    return fitting < count ? size(fitting) : minPoints;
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
