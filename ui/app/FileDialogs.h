#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zilumo {

// Every window asks for a file through ask(), so a test can answer the file
// dialogs of all of them (setAsker).
namespace FileDialogs {

// A file to open (an existing one) or to save (a new name), the dialog's
// title, the folder or file it starts at and its filter ("PDF (*.pdf)").
struct Request {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString start;
    QString filter;
};

using Asker = std::function<QString(QWidget *owner, const Request &request)>;

// The file the user picked, or an empty text when the dialog was cancelled.
QString ask(QWidget *owner, const Request &request);
// Answers every file dialog from now on (none: the toolkit's dialogs);
// returns the asker it replaces.
Asker setAsker(Asker asker);

}  // namespace FileDialogs

}  // namespace zilumo
