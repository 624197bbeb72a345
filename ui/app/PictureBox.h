#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace zilumo {

// A picture box that keeps its drawing: what is drawn goes into an image that
// the box paints again whenever it is uncovered. Coordinates are twips from the
// box's top-left corner; colours are 0x00BBGGRR values.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class DrawStyle { Solid, Dot };

    explicit PictureBox(QWidget *parent = nullptr);

    std::uint32_t backColor() const { return m_backColor; }
    // Changing the back colour erases the drawing.
    void setBackColor(std::uint32_t bgr);
    std::uint32_t foreColor() const { return m_foreColor; }
    void setForeColor(std::uint32_t bgr) { m_foreColor = bgr; }

    // A picture shown from the box's top-left corner beneath the drawing; erasing
    // the drawing keeps it.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    void setDrawStyle(DrawStyle style) { m_drawStyle = style; }
    DrawStyle drawStyle() const { return m_drawStyle; }

    // Erases everything drawn and sets the drawing position to (0, 0).
    void cls();
    void line(int x1, int y1, int x2, int y2, std::uint32_t bgr);
    void box(int x1, int y1, int x2, int y2, std::uint32_t bgr);

    int currentX() const { return m_currentX; }
    int currentY() const { return m_currentY; }
    void setCurrentX(int twips) { m_currentX = twips; }
    void setCurrentY(int twips) { m_currentY = twips; }

    void setFontSize(double points) { m_fontSize = points; }
    double fontSize() const { return m_fontSize; }
    void setFontName(const QString &name) { m_fontName = name; }
    const QString &fontName() const { return m_fontName; }
    // Writes text with its cell's top-left corner at the drawing position, in the
    // fore colour; the position moves to the start of the next line.
    void print(const QString &text);

    // The kept drawing (for tests and screenshots).
    const QImage &image() const { return m_image; }
    // The text last printed since the last erase, for assistive technology.
    const QString &printedText() const { return m_printed; }

Q_SIGNALS:
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ensureImage();
    void paintBackground(QImage &image) const;
    void updateAccessibleText();

    QImage m_image;
    QImage m_picture;
    std::uint32_t m_backColor = 0xFFFFFF;
    std::uint32_t m_foreColor = 0;
    DrawStyle m_drawStyle = DrawStyle::Solid;
    int m_currentX = 0;
    int m_currentY = 0;
    double m_fontSize = 9;
    QString m_fontName;
    QString m_printed;
};

}  // namespace zilumo
