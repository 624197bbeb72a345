#pragma once

#include <QCheckBox>

namespace zilumo {

// A check box whose value is 0 or 1. Setting another value from code raises
// click() before the call returns; setting the value it has raises nothing.
// A user's click raises the same click().
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString &caption = {}, QWidget *parent = nullptr);

    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }

Q_SIGNALS:
    void click();
};

}  // namespace zilumo
