#include "ui/app/DropList.h"

#include "app/RuntimeError.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace zilumo {

DropList::DropList(QWidget *parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int) { Q_EMIT click(); });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &) {
        if (!m_quiet)
            Q_EMIT change();
    });
}

void DropList::clearEntries()
{
    const QSignalBlocker blocker(this);
    m_quiet = true;
    clear();
    if (isEditable())
        lineEdit()->clear();
    m_quiet = false;
}

void DropList::addEntry(const QString &text, qint32 itemData)
{
    const QSignalBlocker blocker(this);
    m_quiet = true;
    const int keep = currentIndex();
    const QString typed = isEditable() ? lineEdit()->text() : QString();
    addItem(text, itemData);
    setCurrentIndex(keep);  // adding selects nothing
    if (isEditable())
        lineEdit()->setText(typed);
    m_quiet = false;
}

void DropList::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw RuntimeError(ErrorNumber::InvalidPropertyValue, objectName(), QStringLiteral("Invalid property value"));
    {
        const QSignalBlocker blocker(this);
        m_quiet = true;
        setCurrentIndex(index);
        m_quiet = false;
    }
    if (index >= 0)
        Q_EMIT click();
}

QString DropList::text() const
{
    if (isEditable())
        return lineEdit()->text();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void DropList::setText(const QString &value)
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(value, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return;
        }
    }
    if (isEditable()) {
        lineEdit()->setText(value);  // raises change() through editTextChanged
        return;
    }
    throw RuntimeError(ErrorNumber::InvalidPropertyValue, objectName(), QStringLiteral("Invalid property value"));
}

void DropList::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    Q_EMIT validate();
}

}  // namespace zilumo
