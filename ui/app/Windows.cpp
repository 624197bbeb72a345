#include "ui/app/Windows.h"

#include "render/CardRenderer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QTimer>
#include <QWidget>

namespace zilumo::Windows {

namespace {
ModalHandler &modalHandler()
{
    static ModalHandler handler;
    return handler;
}
EndHandler &endHandler()
{
    static EndHandler handler;
    return handler;
}

// Watches one widget for its first paint (or the deadline), then queues the
// work and goes.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget *widget, std::function<void()> work)
        : QObject(widget), m_widget(widget), m_work(std::move(work))
    {
        widget->installEventFilter(this);
        QTimer::singleShot(FirstPaintDeadlineMs, this, [this] { queueWork(); });
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            queueWork();
        return false;
    }

private:
    void queueWork()
    {
        if (!m_work)
            return;
        m_widget->removeEventFilter(this);
        QTimer::singleShot(0, m_widget, std::move(m_work));
        m_work = nullptr;
        deleteLater();
    }

    QWidget *m_widget;
    std::function<void()> m_work;
};
}  // namespace

namespace {
const char *const WindowRoleProperty = "zilumoWindowRole";

QAccessibleInterface *windowRoleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() && widget->property(WindowRoleProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}
}  // namespace

void announceAsWindow(QWidget *window)
{
    static const bool installed = [] {
        QAccessible::installFactory(&windowRoleFactory);
        return true;
    }();
    (void)installed;
    window->setProperty(WindowRoleProperty, true);
}

void afterFirstPaint(QWidget *widget, std::function<void()> work) { new FirstPaintWatcher(widget, std::move(work)); }

int showModal(QDialog *dialog)
{
    if (modalHandler())
        return modalHandler()(dialog);
    return dialog->exec();
}

ModalHandler setModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(modalHandler());
    modalHandler() = std::move(handler);
    return previous;
}

void endProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    // The event loop ends and main returns, so every window, the voice and the
    // library are closed by their destructors. Before the loop runs (a failed
    // start) the start code returns to main, which ends the same way.
    QCoreApplication::exit(0);
}

EndHandler setEndHandler(EndHandler handler)
{
    EndHandler previous = std::move(endHandler());
    endHandler() = std::move(handler);
    return previous;
}

void installFontSubstitutions() { CardRenderer::installFontSubstitutions(); }

}  // namespace zilumo::Windows
