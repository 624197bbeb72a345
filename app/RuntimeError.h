#pragma once

#include <QString>

#include <exception>

namespace zilumo {

// A run-time error as the program's handlers see it: a number, the name of the
// object that failed and a description. Numbers follow the classic run time
// where an equivalent exists (3021 no current record, 380 invalid value, ...).
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString source, QString description, QString detail = {});

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    // What the user is told.
    const QString &description() const { return m_description; }
    // Technical detail for the error log only (the engine's own text), or empty.
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_source;
    QString m_description;
    QString m_detail;
    QByteArray m_what;
};

namespace ErrorNumber {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int PathFileAccess = 75;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int ObjectRequired = 424;
inline constexpr int CannotOpenDatabase = 3049;   // damaged or not a library
inline constexpr int NotValidPassword = 3031;
inline constexpr int FileNotFoundDb = 3024;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int RecordDeleted = 3167;
inline constexpr int ItemNotInCollection = 3265;  // no such field
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int DataTypeConversion = 3421;
inline constexpr int InvalidArgument = 3001;
inline constexpr int EngineError = 3146;          // generic engine failure
inline constexpr int SyntaxError = 3075;
inline constexpr int LibraryKeyFile = 3033;       // key file missing or unreadable
inline constexpr int DiskFull = 3026;             // no room left on the disk
inline constexpr int ReadOnlyLibrary = 3027;      // the library cannot be written
inline constexpr int LibraryLocked = 3260;        // another program is writing the library
}  // namespace ErrorNumber

// What the user is told, in Chinese, for the failures of the library that the
// user can do something about (LibraryLocked, ReadOnlyLibrary, DiskFull):
// what happened to the library file named and what to do. Empty for the
// other numbers.
QString libraryFailureMessage(int number, const QString &fileName);

}  // namespace zilumo
