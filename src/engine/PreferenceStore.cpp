#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

namespace qb {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxLoggedBadValues = 10;
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Printable form of a key for log lines: keys are arbitrary bytes.
std::string quoteKey(std::string_view key) {
    constexpr std::size_t kMaxShown = 120;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < key.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (key.size() > kMaxShown) out += "...";
    out += "'";
    return out;
}

std::string quotePath(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    char buf[32] = {};
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// "file:" URI for `p`, percent-encoding everything but unreserved characters and '/'.
std::string fileUri(const fs::path& p) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) abs = p;
    std::string out = "file:";
    for (const char ch : abs.generic_string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

// A non-empty SQLite file starts with this 16-byte magic. Checking it ourselves before handing a
// file to SQLite keeps SQLite from touching a garbage file's -wal (it would reset a WAL it cannot
// match), so the moved-aside siblings keep their bytes for inspection.
bool hasForeignHeader(const fs::path& p, std::string& problem) {
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;  // cannot tell: let SQLite report what is wrong
    char header[sizeof kMagic] = {};
    const std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n == 0) return false;  // an empty file is a valid, empty database
    if (n == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0) return false;
    problem = "not an SQLite database: the file does not start with the SQLite header";
    return true;
}

std::string errorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const char* generic = sqlite3_errstr(code);
    if (generic && text != generic) text += std::string(" [") + generic + "]";
    return text;
}

// Runs `sql`, collecting the first column of every row as text (at most maxRows kept).
int queryRows(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::size_t maxRows = 100) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (rows.size() < maxRows) {
            const auto* text = sqlite3_column_text(st, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

const char* typeName(int type) {
    switch (type) {
        case SQLITE_TEXT: return "text";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_BLOB: return "a blob";
        case SQLITE_NULL: return "NULL";
        default: return "an unknown type";
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path, LogSink sink)
    : path_(std::move(path)), sink_(std::move(sink)) {
    try {
        std::lock_guard dbLock(dbMutex_);
        open();
    } catch (const std::exception& e) {
        closeDatabase();
        writable_ = false;
        log(LogLevel::Error, "PreferenceStore: unexpected error opening " + quotePath(path_) + ": " + e.what() +
                                 "; preferences are kept in memory for this run");
    } catch (...) {
        closeDatabase();
        writable_ = false;
    }
}

PreferenceStore::~PreferenceStore() {
    try {
        flush();
        std::lock_guard dbLock(dbMutex_);
        if (!unsaved_.empty()) {
            std::string list;
            int shown = 0;
            for (const auto& [key, onDisk] : unsaved_) {
                if (shown++ == kMaxLoggedBadValues) {
                    list += ", ...";
                    break;
                }
                list += (list.empty() ? "" : ", ") + quoteKey(key);
            }
            log(LogLevel::Error, "PreferenceStore: " + std::to_string(unsaved_.size()) +
                                     " preference change(s) made this run could not be saved to " + quotePath(path_) +
                                     " and are lost: " + list);
        }
        closeDatabase();
    } catch (...) {
        closeDatabase();
    }
}

void PreferenceStore::log(LogLevel level, const std::string& message) const {
    if (!sink_) return;
    try {
        sink_(level, message);
    } catch (...) {
        // A failing sink must not take the store (or a destructor) down.
    }
}

void PreferenceStore::closeDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PreferenceStore::open() {
    const std::string inMemory = "; preferences are kept in memory for this run";
    if (path_.empty()) {
        log(LogLevel::Error, "PreferenceStore: no file path given" + inMemory);
        return;
    }
    std::error_code ec;
    const fs::path dir = path_.parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        ec.clear();
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir, ec)) {
            log(LogLevel::Error, "PreferenceStore: cannot create folder " + quotePath(dir) + " for " +
                                     quotePath(path_) + ": " + (ec ? ec.message() : "not a folder") + inMemory);
            return;
        }
    }
    const fs::file_status status = fs::status(path_, ec);
    const bool fileExisted = fs::exists(status);
    if (fileExisted && !fs::is_regular_file(status)) {
        log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " exists but is not a regular file" + inMemory);
        return;
    }

    std::map<std::string, int, std::less<>> loaded;
    OpenResult result;
    if (fileExisted && hasForeignHeader(path_, result.problem))
        result.outcome = Outcome::Corrupt;
    else
        result = tryOpen(false, loaded);
    if (result.outcome == Outcome::Corrupt) {
        if (!moveAside(result.problem)) return;
        loaded.clear();
        result = tryOpen(false, loaded);
    }

    bool immutable = false;
    const int primary = result.code & 0xff;
    if (result.outcome == Outcome::Failed && existsNoFollow(path_) && primary != SQLITE_BUSY &&
        primary != SQLITE_LOCKED && primary != SQLITE_NOMEM) {
        // Typically a WAL-mode file in a folder we cannot write: SQLite cannot create the
        // -shm index. An immutable read-only open still lets us load the stored values.
        std::map<std::string, int, std::less<>> readOnly;
        const OpenResult fallback = tryOpen(true, readOnly);
        if (fallback.outcome == Outcome::Ok) {
            immutable = true;
            loaded.swap(readOnly);
            std::string note;
            if (existsNoFollow(withSuffix(path_, "-wal")))
                note = " (changes still in " + quotePath(withSuffix(path_, "-wal")) + " were not read)";
            log(LogLevel::Error, "PreferenceStore: cannot open " + quotePath(path_) + " for writing (" +
                                     result.problem + "); loaded " + std::to_string(loaded.size()) +
                                     " stored value(s) read-only" + note +
                                     ", changes are kept in memory for this run");
            result = fallback;
        }
    }

    if (result.outcome != Outcome::Ok) {
        closeDatabase();
        writable_ = false;
        log(LogLevel::Error, "PreferenceStore: cannot open " + quotePath(path_) + ": " + result.problem + inMemory);
        return;
    }
    if (!writable_ && !immutable) {
        log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " is read-only; loaded " +
                                 std::to_string(loaded.size()) +
                                 " stored value(s), changes are kept in memory for this run");
    }
    std::lock_guard mapLock(mapMutex_);
    values_ = std::move(loaded);
}

PreferenceStore::OpenResult PreferenceStore::tryOpen(bool immutable,
                                                     std::map<std::string, int, std::less<>>& loaded) {
    closeDatabase();
    writable_ = false;

    const auto fail = [&](int code, const std::string& what) {
        OpenResult r;
        r.code = code;
        r.outcome = isCorruption(code) ? Outcome::Corrupt : Outcome::Failed;
        r.problem = what + ": " + errorText(db_, code);
        return r;
    };
    // During schema setup a plain SQLITE_ERROR means the file holds something that is not our
    // table layout (e.g. a "preferences" table with other columns): unusable like a corrupt file.
    const auto failSetup = [&](int code, const std::string& what) {
        OpenResult r = fail(code, what);
        if ((code & 0xff) == SQLITE_ERROR) {
            r.outcome = Outcome::Corrupt;
            r.problem = "unexpected database layout: " + r.problem;
        }
        return r;
    };

    const std::string target = immutable ? fileUri(path_) + "?immutable=1" : path_.string();
    const int flags = immutable ? (SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX)
                                : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        OpenResult r = fail(rc, "open failed");
        r.outcome = Outcome::Failed;  // nothing was read yet: never treat as corruption
        return r;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // A garbage file opens without complaint; the first statement that reads it fails.
    // integrity_check answers rows of text, and only the single row "ok" means sound.
    std::vector<std::string> rows;
    rc = queryRows(db_, "PRAGMA integrity_check", rows, 4);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the file");
    if (rows.size() != 1 || rows.front() != "ok") {
        OpenResult r;
        r.outcome = Outcome::Corrupt;
        r.code = SQLITE_CORRUPT;
        r.problem = "integrity check reported:";
        for (const auto& row : rows) r.problem += " " + row + ";";
        if (rows.empty()) r.problem += " nothing";
        return r;
    }

    writable_ = !immutable && sqlite3_db_readonly(db_, "main") == 0;
    bool tableExists = true;
    if (writable_) {
        rows.clear();
        rc = queryRows(db_, "PRAGMA journal_mode=WAL", rows, 1);
        if (rc != SQLITE_OK) return fail(rc, "cannot set journal mode");
        const bool wal = !rows.empty() && (rows.front() == "wal" || rows.front() == "WAL");
        // WAL + synchronous=FULL: each commit is appended to the -wal file and fsync'ed before
        // setInt returns (one fsync per write), which survives SIGKILL and power loss.
        // The rollback-journal fallback needs EXTRA: under FULL its commit (the journal unlink)
        // is not directory-synced, so a power cut right after could roll the write back.
        rc = exec(db_, wal ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA");
        if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous mode");
        if (!wal) {
            log(LogLevel::Info, "PreferenceStore: WAL journal unavailable for " + quotePath(path_) +
                                    " (journal mode is " + (rows.empty() ? "unknown" : rows.front()) +
                                    "); using a rollback journal with synchronous=EXTRA");
        }
        rc = exec(db_,
                  "CREATE TABLE IF NOT EXISTS preferences("
                  "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
        if (rc != SQLITE_OK) return failSetup(rc, "cannot create the preferences table");
        rows.clear();
        rc = queryRows(db_, "PRAGMA user_version", rows, 1);
        if (rc == SQLITE_OK && !rows.empty() && rows.front() == "0") rc = exec(db_, "PRAGMA user_version=1");
        if (rc != SQLITE_OK) return fail(rc, "cannot record the schema version");
        rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO preferences(key, value) VALUES(?1, ?2)", -1,
                                SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc != SQLITE_OK) return failSetup(rc, "cannot prepare the write statement");
        rc = sqlite3_prepare_v3(db_, "DELETE FROM preferences WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &erase_, nullptr);
        if (rc != SQLITE_OK) return failSetup(rc, "cannot prepare the delete statement");
    } else {
        rows.clear();
        rc = queryRows(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name='preferences'", rows, 1);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
        tableExists = !rows.empty();
    }
    if (!tableExists) return OpenResult{Outcome::Ok, SQLITE_OK, {}};

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM preferences", -1, &select, nullptr);
    if (rc != SQLITE_OK) return failSetup(rc, "cannot read the preferences table");
    int badValues = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key;
        const int keyType = sqlite3_column_type(select, 0);
        if (keyType == SQLITE_TEXT || keyType == SQLITE_BLOB) {
            const void* bytes = keyType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(select, 0))
                                                       : sqlite3_column_blob(select, 0);
            const int size = sqlite3_column_bytes(select, 0);
            if (bytes && size > 0) key.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        } else {
            if (++badValues <= kMaxLoggedBadValues)
                log(LogLevel::Error, "PreferenceStore: ignoring a row of " + quotePath(path_) + " whose key is " +
                                         typeName(keyType) + " instead of text");
            continue;
        }
        const int valueType = sqlite3_column_type(select, 1);
        std::string problem;
        if (valueType != SQLITE_INTEGER) {
            problem = std::string("it is stored as ") + typeName(valueType) + ", not an integer";
        } else {
            const sqlite3_int64 v = sqlite3_column_int64(select, 1);
            if (v < INT_MIN || v > INT_MAX)
                problem = "its value " + std::to_string(v) + " does not fit in 32 bits";
            else
                loaded.insert_or_assign(std::move(key), static_cast<int>(v));
        }
        if (!problem.empty() && ++badValues <= kMaxLoggedBadValues)
            log(LogLevel::Error, "PreferenceStore: ignoring stored key " + quoteKey(key) + " in " +
                                     quotePath(path_) + ": " + problem + "; it reads as missing");
    }
    sqlite3_finalize(select);
    if (badValues > kMaxLoggedBadValues)
        log(LogLevel::Error, "PreferenceStore: ignored " + std::to_string(badValues) + " unusable rows in " +
                                 quotePath(path_) + " in total");
    if (rc != SQLITE_DONE) {
        loaded.clear();
        return fail(rc, "cannot read the preferences table");
    }
    return OpenResult{Outcome::Ok, SQLITE_OK, {}};
}

bool PreferenceStore::moveAside(const std::string& problem) {
    closeDatabase();
    writable_ = false;
    const std::string stamp = timestamp();
    fs::path target;
    for (int n = 1;; ++n) {
        if (n > 10000) {
            log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " is unreadable (" + problem +
                                     ") and no free name was found to move it aside" +
                                     "; preferences are kept in memory for this run");
            return false;
        }
        fs::path candidate = path_;
        candidate += ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
        bool taken = existsNoFollow(candidate);
        for (const char* suffix : kSiblingSuffixes) taken = taken || existsNoFollow(withSuffix(candidate, suffix));
        if (!taken) {
            target = std::move(candidate);
            break;
        }
    }

    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " is unreadable (" + problem +
                                 ") and could not be moved aside to " + quotePath(target) + ": " + ec.message() +
                                 "; preferences are kept in memory for this run");
        return false;
    }
    // The siblings belong to the bad file; a stale -wal left next to a fresh database would be
    // replayed into it, so it must go one way or another.
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = withSuffix(path_, suffix);
        if (!existsNoFollow(sibling)) continue;
        fs::rename(sibling, withSuffix(target, suffix), ec);
        if (ec) {
            std::error_code removeError;
            fs::remove(sibling, removeError);
            if (removeError) {
                log(LogLevel::Error, "PreferenceStore: moved unreadable " + quotePath(path_) + " (" + problem +
                                         ") aside to " + quotePath(target) + " but cannot move or remove " +
                                         quotePath(sibling) + ": " + ec.message() +
                                         "; preferences are kept in memory for this run");
                return false;
            }
        }
    }
    log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " is unreadable (" + problem +
                             "); moved it aside to " + quotePath(target) + " and starting with an empty store");
    return true;
}

bool PreferenceStore::persist(std::string_view key, const int* value) {
    if (!db_) return false;  // in-memory fallback: already reported at open
    if (!writable_ || !upsert_ || !erase_) {
        reportWriteFailure(SQLITE_READONLY, "the store is open read-only", key);
        return false;
    }
    sqlite3_stmt* st = value ? upsert_ : erase_;
    // A null data pointer would bind SQL NULL, so an empty key needs a real (empty) string.
    int rc = sqlite3_bind_text64(st, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(st, 2, *value);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);  // autocommit: its own durable transaction
    std::string message;
    if (rc != SQLITE_DONE) message = errorText(db_, rc);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        reportWriteFailure(rc, message, key);
        return false;
    }
    return true;
}

void PreferenceStore::reportWriteFailure(int code, const std::string& message, std::string_view key) {
    if (!reportedFailureKinds_.insert(code & 0xff).second) return;
    log(LogLevel::Error, "PreferenceStore: could not save key " + quoteKey(key) + " to " + quotePath(path_) + ": " +
                             message + "; the value is kept in memory for this run" +
                             (writable_ ? " and retried on flush()" : "") +
                             "; further failures of this kind are not logged");
}

int PreferenceStore::getInt(std::string_view key) const { return getInt(key, 0); }

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    std::lock_guard mapLock(mapMutex_);
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    std::lock_guard mapLock(mapMutex_);
    return values_.find(key) != values_.end();
}

std::vector<std::string> PreferenceStore::keys() const {
    std::lock_guard mapLock(mapMutex_);
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);  // std::map order: byte-wise
    return out;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    std::lock_guard dbLock(dbMutex_);
    std::optional<int> previous;
    {
        std::lock_guard mapLock(mapMutex_);
        const auto it = values_.find(key);
        if (it != values_.end()) {
            previous = it->second;
            it->second = value;
        } else {
            values_.emplace(std::string(key), value);
        }
    }
    const auto pending = unsaved_.find(key);
    if (pending != unsaved_.end()) {
        if (pending->second == value) {  // back to what the file holds: nothing left to save
            unsaved_.erase(pending);
            return;
        }
    } else if (previous == value) {
        return;  // unchanged: already durable
    }
    if (persist(key, &value)) {
        if (pending != unsaved_.end()) unsaved_.erase(pending);
    } else if (pending == unsaved_.end()) {
        unsaved_.emplace(std::string(key), previous);
    }
}

void PreferenceStore::deleteKey(std::string_view key) {
    std::lock_guard dbLock(dbMutex_);
    std::optional<int> previous;
    {
        std::lock_guard mapLock(mapMutex_);
        const auto it = values_.find(key);
        if (it != values_.end()) {
            previous = it->second;
            values_.erase(it);
        }
    }
    const auto pending = unsaved_.find(key);
    if (pending != unsaved_.end() && !pending->second) {  // the file has no such row either
        unsaved_.erase(pending);
        return;
    }
    // Otherwise always issue the DELETE: the file may hold a row for this key that was skipped at load.
    if (persist(key, nullptr)) {
        if (pending != unsaved_.end()) unsaved_.erase(pending);
    } else if (pending == unsaved_.end()) {
        unsaved_.emplace(std::string(key), previous);
    }
}

void PreferenceStore::flush() {
    // Every successful write is already committed and fsync'ed, so there is nothing to push;
    // this only retries writes that failed earlier (e.g. the disk was full), and is a no-op otherwise.
    std::lock_guard dbLock(dbMutex_);
    if (!db_ || !writable_ || unsaved_.empty()) return;
    std::size_t saved = 0;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        std::optional<int> value;
        {
            std::lock_guard mapLock(mapMutex_);
            const auto found = values_.find(it->first);
            if (found != values_.end()) value = found->second;
        }
        if (value != it->second && !persist(it->first, value ? &*value : nullptr)) break;  // still failing: the rest would too
        it = unsaved_.erase(it);
        ++saved;
    }
    if (saved > 0)
        log(LogLevel::Info, "PreferenceStore: saved " + std::to_string(saved) +
                                " preference change(s) that had failed earlier to " + quotePath(path_) +
                                (unsaved_.empty() ? "" : "; " + std::to_string(unsaved_.size()) + " still unsaved"));
}

bool PreferenceStore::persistent() const {
    return writable_;  // set once by the constructor, constant afterwards
}

const std::filesystem::path& PreferenceStore::path() const { return path_; }

}  // namespace qb
