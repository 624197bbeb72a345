#pragma once

#include <QComboBox>

namespace zilumo {

// A drop-down list with the selection rules the windows rely on:
// - filling or clearing the list selects nothing and raises nothing;
// - selecting an entry, from code or by the user, raises click() before the
//   selecting call returns;
// - setting a text that is no entry fails with run-time error 380;
// - an editable list raises change() for every typed change.
class DropList : public QComboBox {
    Q_OBJECT
public:
    explicit DropList(QWidget *parent = nullptr);

    void clearEntries();
    void addEntry(const QString &text, qint32 itemData = 0);
    int entryCount() const { return count(); }
    QString entryText(int index) const { return itemText(index); }
    qint32 entryData(int index) const { return itemData(index).toInt(); }

    int listIndex() const { return currentIndex(); }
    // Selects the entry and raises click(); -1 clears the selection quietly.
    void setListIndex(int index);
    // The text shown: the selected entry's, or what is typed in an editable list.
    QString text() const;
    // Selects the entry whose text equals text (case-insensitive) and raises
    // click(); error 380 when there is none. An editable list takes any text.
    void setText(const QString &text);

Q_SIGNALS:
    void click();
    void change();
    // Focus leaves the list (the place for a Validate handler).
    void validate();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_quiet = false;
};

}  // namespace zilumo
