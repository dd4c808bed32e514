#pragma once
// The preference store's SQLite file: opening (and moving a corrupt or foreign file aside),
// reading every stored integer, and writing a set of changes as one durable transaction.
// Not thread-safe: the store's own thread uses it, after the constructor's first open.
#include "platform/Log.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

using PreferenceValues = std::map<std::string, int, std::less<>>;
// Key -> new value, or nullopt for a key that goes.
using PreferenceChanges = std::map<std::string, std::optional<int>, std::less<>>;

class PreferenceFile {
public:
    using Log = std::function<void(LogLevel, const std::string&)>;
    // Asked before each row of a commit; true makes that row fail as a write error would.
    using FaultBeforeRow = std::function<bool(std::string_view key)>;

    PreferenceFile(std::filesystem::path path, Log log, FaultBeforeRow fault = {});
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Opens the file for writing if it can, read-only otherwise, and reads what it holds.
    // Nothing when it cannot be read at all. `quiet` keeps a repeated failure out of the log.
    std::optional<PreferenceValues> open(bool quiet);
    bool writable() const { return writable_; }
    // False when no open can ever work (no path, a folder that cannot be made, a path that is
    // not a file): the store then keeps to memory.
    bool worthRetrying() const { return worthRetrying_; }

    struct WriteFailure {
        int code = 0;          // SQLite result code
        std::string message;
        std::string key;       // the row that failed
    };
    // All of `changes` in one transaction, committed and synced, or none of them.
    std::optional<WriteFailure> commit(const PreferenceChanges& changes);

    const std::filesystem::path& path() const { return path_; }

private:
    enum class Outcome { Ok, Corrupt, Failed };
    struct OpenResult {
        Outcome outcome = Outcome::Failed;
        int code = 0;         // SQLite result code of the failure
        std::string problem;  // human-readable reason
    };

    OpenResult tryOpen(bool immutable, PreferenceValues& loaded);
    OpenResult failure(int code, const std::string& what) const;
    OpenResult layoutFailure(int code, const std::string& what) const;
    OpenResult prepareForWriting();
    OpenResult readRows(PreferenceValues& loaded);
    bool moveAside(const std::string& problem);
    void close();
    std::optional<WriteFailure> writeRow(std::string_view key, const std::optional<int>& value);
    void log(LogLevel level, const std::string& message) const;

    std::filesystem::path path_;
    Log log_;
    FaultBeforeRow fault_;
    bool quiet_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool writable_ = false;
    bool worthRetrying_ = false;
};

// Printable forms of a path and of a key for log lines: keys are arbitrary bytes.
std::string quotePath(const std::filesystem::path& p);
std::string quotePreferenceKey(std::string_view key);

}  // namespace qb
