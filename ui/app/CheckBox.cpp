#include "ui/app/CheckBox.h"

namespace zilumo {

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool) { Q_EMIT click(); });
}

}  // namespace zilumo
