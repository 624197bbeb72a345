#pragma once

#include <QString>

#include <cstdint>
#include <span>

// A small read-only registry: keys under a root key, each holding named
// values of a type (string, DWORD or binary). Keys are opened with an access
// mask, values are read into the caller's buffer, and keys are closed again.
//
// The values live in a text file (UTF-8), by default "Registry.reg" in the
// program folder:
//
//   ; comment
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Some Key]
//   "Name"="a string"            string value; \\ and \" inside the quotes
//   "Count"=dword:0000001f       DWORD value, eight hex digits
//   "Blob"=hex:01,02,ff          binary value
//   @="default value"            the key's unnamed value
//
// Key paths and value names are matched without regard to letter case. Lines
// of any other form are ignored. Each opening reads the file afresh and holds
// the key's values until it is closed.
namespace zilumo::Registry {

enum class RootKey : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};

// Access rights. Only the query right matters to a read-only store: a key
// opened without it cannot have its values read.
inline constexpr std::uint32_t KeyQueryValue = 0x0001;
inline constexpr std::uint32_t KeyEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t KeyNotify = 0x0010;
inline constexpr std::uint32_t ReadControl = 0x20000;
inline constexpr std::uint32_t KeyRead = ReadControl | KeyQueryValue | KeyEnumerateSubKeys | KeyNotify;

// Value types.
inline constexpr std::uint32_t TypeString = 1;
inline constexpr std::uint32_t TypeBinary = 3;
inline constexpr std::uint32_t TypeDword = 4;

// Results.
inline constexpr long Success = 0;
inline constexpr long ErrorFileNotFound = 2;
inline constexpr long ErrorAccessDenied = 5;
inline constexpr long ErrorInvalidHandle = 6;
inline constexpr long ErrorMoreData = 234;

using Handle = std::uint32_t;  // 0 is no key

// Opens the key path (parts separated by "\") under the root key. A key exists
// when the file names it or a key below it.
long openKey(RootKey root, const QString &keyPath, std::uint32_t access, Handle &key);

// Reads a value: its type, and its data into the buffer. dataLength is the
// data's length in bytes (a string's data is UTF-8 with a closing NUL, a
// DWORD's four bytes little-endian). When the buffer is too small the result
// is ErrorMoreData, dataLength the length needed and the buffer untouched.
long queryValue(Handle key, const QString &valueName, std::uint32_t &type, std::span<unsigned char> buffer,
                std::uint32_t &dataLength);

long closeKey(Handle key);

// Where the values are read from; an empty path restores the default.
QString storeFile();
void setStoreFile(const QString &path);

}  // namespace zilumo::Registry
