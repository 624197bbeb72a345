#pragma once

#include "ui/app/FileDialogs.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace zilumo::test {

// Answers the windows' file dialogs while it lives: each with the next of the
// given files (an empty text after the last, as a cancelled dialog), or with
// what `answer` gives when it is set; `last` is the last request.
struct FileAnswers {
    explicit FileAnswers(QStringList files = {})
        : files(std::move(files)), m_previous(FileDialogs::setAsker([this](QWidget *, const FileDialogs::Request &request) {
              last = request;
              if (answer)
                  return answer();
              return this->files.isEmpty() ? QString() : this->files.takeFirst();
          }))
    {
    }
    ~FileAnswers() { FileDialogs::setAsker(std::move(m_previous)); }
    FileAnswers(const FileAnswers &) = delete;
    FileAnswers &operator=(const FileAnswers &) = delete;

    QStringList files;
    std::function<QString()> answer;
    // The last dialog asked for (its title, start and filter).
    FileDialogs::Request last;

private:
    FileDialogs::Asker m_previous;
};

}  // namespace zilumo::test
