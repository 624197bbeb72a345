#include "ui/editor/LimitedTextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace zilumo {

int characterCount(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

namespace {
// The first count characters of text, a surrogate pair never split.
QString leftCharacters(const QString &text, int count)
{
    int i = 0;
    for (int taken = 0; taken < count && i < text.size(); ++taken) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}
}  // namespace

LimitedTextBox::LimitedTextBox(int maxLength, bool multiLine, QWidget *parent)
    : QPlainTextEdit(parent), m_maxLength(maxLength), m_multiLine(multiLine)
{
    setTabChangesFocus(true);
    if (multiLine) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void LimitedTextBox::setText(const QString &text) { setPlainText(text); }

void LimitedTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    // A locked box can still be entered with the Tab key and its text selected.
    setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                   : Qt::TextEditorInteraction);
}

int LimitedTextBox::room() const
{
    return m_maxLength - characterCount(toPlainText()) + characterCount(textCursor().selectedText());
}

QString LimitedTextBox::fitting(const QString &text) const
{
    QString line = text;
    if (!m_multiLine) {
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.replace(u'\n', u' ');
        line.replace(u'\r', u' ');
    }
    return leftCharacters(line, qMax(0, room()));
}

void LimitedTextBox::keyPressEvent(QKeyEvent *event)
{
    // In a one-line box Enter belongs to the window (its default button).
    if (!m_multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.at(0).isPrint());
    if (inserts && !isReadOnly() && characterCount(typed) > room()) {
        event->accept();  // refused: the box is full
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const QString fit = fitting(commit);
    if (fit == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent shortened(event->preeditString(), event->attributes());
    shortened.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&shortened);
}

void LimitedTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(fitting(source->text()));
}

}  // namespace zilumo
