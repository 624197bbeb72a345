#pragma once

#include "app/RuntimeError.h"

#include <QObject>

#include <type_traits>
#include <utility>

// Event handlers run through Events::run. A failure inside a handler goes back
// to the code that raised the event when that code is itself handling an event
// (a list selected from code inside a load handler, say), so the outer handler
// sees it, as the windows expect. At the outermost level, where the event came
// from the user or a timer, the failure is reported in a box and the program
// goes on; no failure ever reaches the event loop.
namespace zilumo::Events {

void enter();
void leave();
bool nested();  // true while another handler is running
void report(const RuntimeError &error);

template <class F>
void run(F &&handler)
{
    const bool outermost = !nested();
    enter();
    try {
        std::forward<F>(handler)();
    } catch (const RuntimeError &error) {
        leave();
        if (!outermost)
            throw;
        report(error);
        return;
    } catch (...) {
        leave();
        if (!outermost)
            throw;
        report(RuntimeError(ErrorNumber::EngineError, QStringLiteral("Zilumo"), QStringLiteral("Unexpected failure")));
        return;
    }
    leave();
}

// Connects a signal to an event handler that runs through run(): a member
// function of the receiver, or any callable.
template <class Sender, class Signal, class Receiver, class Handler>
void connect(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        QObject::connect(sender, signal, receiver, [receiver, handler] { run([&] { (receiver->*handler)(); }); });
    else
        QObject::connect(sender, signal, receiver, [handler] { run([&] { handler(); }); });
}

// Connects a signal to an event handler that takes the signal's arguments (a
// member function of the receiver, or any callable), run through run().
template <class Sender, class SignalClass, class... Args, class Receiver, class Handler>
void connectWithArguments(Sender *sender, void (SignalClass::*signal)(Args...), Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        QObject::connect(sender, signal, receiver,
                         [receiver, handler](Args... args) { run([&] { (receiver->*handler)(args...); }); });
    else
        QObject::connect(sender, signal, receiver, [handler](Args... args) { run([&] { handler(args...); }); });
}

// Marks a stretch of code (a load handler) as handling an event, so failures of
// the handlers it raises come back to it.
class Scope {
public:
    Scope() { enter(); }
    ~Scope() { leave(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

}  // namespace zilumo::Events
