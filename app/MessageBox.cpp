#include "app/MessageBox.h"

namespace zilumo {

namespace {
MessageBoxHandler &currentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

MsgResult msgBox(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    const MessageBoxHandler &handler = currentHandler();
    if (handler)
        return handler(MessageBoxRequest{text, title, buttons, icon});
    return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

}  // namespace zilumo
