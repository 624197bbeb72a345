#include "ui/app/Windows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>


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
}  // namespace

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

void installFontSubstitutions()
{
    const QString kai = QStringLiteral("AR PL KaitiM GB");
    QFont::insertSubstitution(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitution(QStringLiteral("华文行楷"), kai);
    QFont::insertSubstitution(QStringLiteral("华文新魏"), kai);
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL SungtiL GB"));
    QFont::insertSubstitution(QStringLiteral("华文细黑"), QStringLiteral("Noto Sans CJK SC Light"));
    QFont::insertSubstitution(QStringLiteral("华文细黑"), QStringLiteral("Noto Sans CJK SC"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

}  // namespace zilumo::Windows
