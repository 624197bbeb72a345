#pragma once

#include <QString>

#include <functional>

// Every message box of the program goes through msgBox(), so that the windows
// show a real box while tests answer it without a blocked event loop.
namespace zilumo {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Stop, Information, Question, Exclamation };
enum class MsgResult { Ok, Yes, No };

struct MessageBoxRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

using MessageBoxHandler = std::function<MsgResult(const MessageBoxRequest &)>;

MsgResult msgBox(const QString &text, const QString &title, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None);

// Installs the handler that shows boxes and returns the one it replaces. Without
// a handler a box answers Ok (or No) at once.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace zilumo
