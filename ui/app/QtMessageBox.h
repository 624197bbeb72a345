#pragma once

#include "app/MessageBox.h"

namespace zilumo {

// Shows a message box request as a real modal QMessageBox.
MsgResult showQtMessageBox(const MessageBoxRequest &request);

}  // namespace zilumo
