#include "library/LibraryPrefetch.h"

#include "app/StartTrace.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"

#include <atomic>
#include <future>
#include <mutex>

namespace zilumo::LibraryPrefetch {

namespace {

struct Opened {
    QString path;
    QString password;
    std::shared_ptr<Database> database;
};

// Reads every record of the tables the window reads at its start (the
// library's records and its lesson titles) once, so that the connection's
// cache holds their pages deciphered: the window's first list fills and its
// first selection then decipher no page on its thread. It stops as soon as
// the window asks for the connection: it is done while the window is being
// built, never waited for.
std::atomic<bool> s_wanted{false};

void readAhead(Database &database)
{
    for (const char *table : {"word", "lesson"}) {
        try {
            const std::unique_ptr<RowReader> rows = database.openForwardOnly(SelectQuery(QStringLiteral("Select * from ") + QLatin1String(table)));
            while (!rows->eof() && !s_wanted.load(std::memory_order_relaxed))
                rows->moveNext();
        } catch (const std::exception &) {
            // A library without the table: the window meets it as ever.
        }
    }
}

std::mutex s_mutex;
std::future<Opened> s_pending;

}  // namespace

void start(const QString &libraryPath, const QString &keyPath)
{
    const std::lock_guard lock(s_mutex);
    if (s_pending.valid())
        s_pending.wait();
    s_wanted = false;
    s_pending = std::async(std::launch::async, [libraryPath, keyPath] {
        Opened opened{libraryPath, {}, {}};
        try {
            opened.password = LibraryKeys::load(keyPath).password;
            opened.database = Database::open(libraryPath, opened.password);
            StartTrace::mark("library opened ahead");
            readAhead(*opened.database);
            StartTrace::mark("library read ahead");
        } catch (const std::exception &) {
            // The ordinary open on the window's thread meets the same failure
            // and reports it where the program reports a failed open.
            opened.database.reset();
        }
        return opened;
    });
}

std::shared_ptr<Database> take(const QString &libraryPath, const QString &password)
{
    std::future<Opened> pending;
    s_wanted = true;
    {
        const std::lock_guard lock(s_mutex);
        pending = std::move(s_pending);
    }
    if (!pending.valid())
        return {};
    Opened opened = pending.get();
    if (opened.path != libraryPath || opened.password != password)
        return {};  // another file or key: the connection closes as it goes
    return opened.database;
}

}  // namespace zilumo::LibraryPrefetch
