#include "ui/app/FileDialogs.h"

#include <QFileDialog>

#include <utility>

namespace zilumo::FileDialogs {

namespace {
Asker &asker()
{
    static Asker current;
    return current;
}
}  // namespace

QString ask(QWidget *owner, const Request &request)
{
    if (asker())
        return asker()(owner, request);
    if (request.kind == Request::Kind::Save)
        return QFileDialog::getSaveFileName(owner, request.title, request.start, request.filter);
    return QFileDialog::getOpenFileName(owner, request.title, request.start, request.filter);
}

Asker setAsker(Asker next)
{
    Asker previous = std::move(asker());
    asker() = std::move(next);
    return previous;
}

}  // namespace zilumo::FileDialogs
