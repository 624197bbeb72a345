#pragma once

#include <QPlainTextEdit>

namespace zilumo {

// A text box of the editor: at most maxLength characters typed or pasted
// (characters, not bytes: a Chinese character counts once), one line unless
// multiLine. Text set from code is taken whole, as a stored record may hold more. Read-only boxes still take
// the focus and let their text be selected.
class LimitedTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    LimitedTextBox(int maxLength, bool multiLine, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    void setLocked(bool locked);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // How many more characters fit in place of the selection.
    int room() const;
    QString fitting(const QString &text) const;

    int m_maxLength;
    bool m_multiLine;
};

// The number of characters of a text (a pair of surrogates counts once).
int characterCount(const QString &text);

}  // namespace zilumo
