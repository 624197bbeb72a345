#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QTimer;

namespace zilumo {

class PictureBox;

// The splash window shown first at start-up: the program's title, edition and
// version over the splash picture. It closes itself on the sixth tick of its
// 200 ms timer, or at once on a click or a character key, and is then deleted.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Shows the window, fills the title and version and starts the timer.
    void Form_Load();

    void Timer1_Timer();
    void PicSplash_Click();
    void Form_KeyPress(int KeyAscii);

    // The window's picture: 500 x 239 pixels.
    static QImage splashPicture();

protected:
    // Key presses reach the window whichever part of it is under the focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *addLabel(const char *name, const QString &text, int left, int top,
                     const std::optional<QFont> &font = std::nullopt);

    PictureBox *PicSplash = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblPromote = nullptr;
    PictureBox *Picture2 = nullptr;
    QTimer *Timer1 = nullptr;

    std::int16_t m_ticks = 0;
};

}  // namespace zilumo
