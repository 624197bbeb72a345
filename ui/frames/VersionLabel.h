#pragma once

#include "app/Program.h"

#include <QString>

namespace zilumo {

// The version text of the splash and About windows: "版本 1.0.66".
inline QString versionLabelText() { return QStringLiteral("版本 ") + Program::plainVersionText(); }

}  // namespace zilumo
