#include "ui/app/Windows.h"

#include <QDialog>
#include <QFont>

#include <cstdio>
#include <cstdlib>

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
    std::fflush(nullptr);
    std::_Exit(0);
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
