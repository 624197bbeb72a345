#include "app/Events.h"

#include "app/MessageBox.h"
#include "app/Program.h"

namespace zilumo::Events {

namespace {
int depth = 0;
}

void enter() { ++depth; }
void leave() { --depth; }
bool nested() { return depth > 0; }

void report(const RuntimeError &error)
{
    msgBox(QStringLiteral("运行时错误 '%1'：\r\n\r\n%2").arg(error.number()).arg(error.description()), Program::title(),
           MsgButtons::Ok, MsgIcon::Stop);
}

}  // namespace zilumo::Events
