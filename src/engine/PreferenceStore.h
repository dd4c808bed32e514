#pragma once

// Persistent key -> int preference store backed by one SQLite file.
//
// * Reads come from an in-memory std::map loaded when the store is opened.
// * Every setInt/deleteKey is written through to SQLite as its own committed,
//   fsync'ed transaction before the call returns (WAL + synchronous=FULL), so
//   it survives the process being SIGKILLed and a power loss right after.
// * Nothing here throws. Problems are reported through the LogSink and the
//   store degrades instead:
//     - folder/file cannot be opened      -> runs in memory (persistent()==false)
//     - file or folder is read-only       -> stored values are loaded, changes
//                                            live in memory only (persistent()==false)
//     - corrupt / not a database          -> file (and its -wal/-shm/-journal) is
//                                            moved aside as <name>.corrupt-YYYYMMDD-HHMMSS[-N],
//                                            a fresh empty store is created at `path`
//     - a write fails (disk full, I/O)    -> value kept in memory, one error line per
//                                            kind of failure; flush() and the destructor
//                                            retry the writes that did not make it
//     - a stored value is not an int32    -> skipped with an error naming the key
// * Thread-safe: any method may be called from any thread. The sink is called with the
//   store's write lock held: it may read from the store but must not call setInt/deleteKey/flush.

#include "platform/Log.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {


using LogSink = std::function<void(LogLevel, const std::string&)>;

class PreferenceStore {
public:
    // Opens (creating if needed) the SQLite file at `path`; its folder is created too.
    // Never throws: on any failure it logs through `sink` and falls back as described above.
    PreferenceStore(std::filesystem::path path, LogSink sink);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key) const;                // missing -> 0
    int getInt(std::string_view key, int fallback) const;  // missing -> fallback
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);                  // for the automation driver
    std::vector<std::string> keys() const;                 // sorted (byte-wise)
    void flush();  // cheap: every write is already durable; only retries failed writes
    bool persistent() const;  // false while changes cannot reach the file (in-memory or read-only)
    const std::filesystem::path& path() const;

private:
    enum class Outcome { Ok, Corrupt, Failed };
    struct OpenResult {
        Outcome outcome = Outcome::Failed;
        int code = 0;         // SQLite result code of the failure
        std::string problem;  // human-readable reason
    };

    void open();
    OpenResult tryOpen(bool immutable, std::map<std::string, int, std::less<>>& loaded);
    bool moveAside(const std::string& problem);
    void closeDatabase();
    // Writes one key's current state (value or absence) to SQLite. Caller holds dbMutex_.
    bool persist(std::string_view key, const int* value);
    void reportWriteFailure(int code, const std::string& message, std::string_view key);
    void log(LogLevel level, const std::string& message) const;

    std::filesystem::path path_;
    LogSink sink_;

    mutable std::mutex mapMutex_;  // guards values_
    std::map<std::string, int, std::less<>> values_;

    std::mutex dbMutex_;  // guards everything below; taken before mapMutex_ when both are needed
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool writable_ = false;
    std::set<int> reportedFailureKinds_;
    // Keys whose latest change did not reach the file, with what the file holds for them
    // (nullopt: no row). Lets flush() retry them and the destructor report what is lost.
    std::map<std::string, std::optional<int>, std::less<>> unsaved_;
};

}  // namespace qb
