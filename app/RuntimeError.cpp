#include "app/RuntimeError.h"

namespace zilumo {

RuntimeError::RuntimeError(int number, QString source, QString description, QString detail)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)), m_detail(std::move(detail)),
      m_what((QStringLiteral("%1 %2: %3").arg(m_number).arg(m_source, m_description)
              + (m_detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_detail)))
                 .toUtf8())
{
}

QString libraryFailureMessage(int number, const QString &fileName)
{
    switch (number) {
    case ErrorNumber::LibraryLocked:
        return QStringLiteral("字库“%1”正被另一个程序（或本程序的另一个窗口）使用，例如正在导入字表，暂时不能写入。\r\n"
                              "请等它完成后再试一次。")
            .arg(fileName);
    case ErrorNumber::ReadOnlyLibrary:
        return QStringLiteral("字库“%1”是只读的，不能写入。\r\n"
                              "请检查这个文件和它所在文件夹的权限（当前用户要能写入），或者把字库放到可以写入的磁盘上。")
            .arg(fileName);
    case ErrorNumber::DiskFull:
        return QStringLiteral("磁盘已满，字库“%1”不能再写入。\r\n"
                              "请删除一些不需要的文件，腾出磁盘空间后再试一次。")
            .arg(fileName);
    default:
        return {};
    }
}

}  // namespace zilumo
