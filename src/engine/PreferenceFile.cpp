/*
 * Loads integer preferences from one SQLite file and writes changes back, carrying on when the
 * file is damaged or cannot be written. open() checks the path, then tryOpen() checks, prepares
 * and reads the database; a corrupt result makes moveAside() rename the file so that a second try
 * starts afresh, and some other failures fall back to an immutable read-only load. commit() writes
 * through the two statements that prepareForWriting() leaves ready. Each step reports an outcome
 * with SQLite's code and text, and open() picks its next move from these. The connection,
 * statements and writable_ are shared, and close() resets them together.
 */
#include "engine/PreferenceFile.h"

#include "engine/InQuotes.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace qb {
namespace fs = std::filesystem;

namespace {

// Short: the store's thread tries again by itself, and a wait here only delays the others.
constexpr int kBusyTimeoutMs = 250;
// readRows() logs this many bad rows one by one and after that just their total, so a badly
// damaged table cannot flood the log.
constexpr int kMaxLoggedBadValues = 10;
// SQLite finds these files by the database's name plus the suffix, so they have to move together
// with it.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

// Codes may be extended ones, which keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is
// 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Uses += because /= would add a path separator: "prefs.db" and "-wal" give "prefs.db-wal".
fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

// Looks at the link itself, so a dangling symlink still counts as a taken name.
bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Local time as in 20250131-235959. It resolves to one second, so two calls can give the same
// text; moveAside() adds a number when the name is taken.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    // The two functions take their arguments in opposite order.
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
    // Without an absolute path the relative one still names the same file from the current folder.
    if (ec) abs = p;
    std::string out = "file:";
    for (const char ch : abs.generic_string()) {
        // Plain char may be signed; a byte of 0x80 or more would then be negative and index
        // outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        // A raw '?' would begin the URI's query and '#' its fragment, cutting the path short. '?'
        // is 0x3F, so its halves 3 and 15 give "%3F".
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
    // The closing zero byte is part of the magic, which is why this is an array of 16 characters
    // and the comparison is memcmp.
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;  // cannot tell: let SQLite report what is wrong
    char header[sizeof kMagic] = {};
    const std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n == 0) return false;  // an empty file is a valid, empty database
    // A file of 1 to 15 bytes fails the length test and counts as foreign.
    if (n == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0) return false;
    problem = "not an SQLite database: the file does not start with the SQLite header";
    return true;
}

// SQLite's message for the connection, with the general text for the code in brackets when the two
// differ. The connection holds just its latest message, so call this before anything else uses
// `db`. `db` may be null, as after an open that ran out of memory; the general text then stands
// alone.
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
    // Rows beyond maxRows are stepped over but not kept, so an error late in the result still
    // reaches the caller.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (rows.size() < maxRows) {
            // The text is fetched before its length, because fetching may convert the value and
            // change its byte count. NULL becomes an empty string.
            const auto* text = sqlite3_column_text(st, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        }
    }
    sqlite3_finalize(st);
    // A finished query ends with SQLITE_DONE, which callers see as SQLITE_OK; any other code
    // passes through.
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

std::string quotePath(const fs::path& p) { return inQuotes(p.string()); }

// Shows a key of arbitrary bytes on one line of printable ASCII. Quotes and backslashes get a
// backslash and bytes outside 0x20 to 0x7e become \x and two hex digits, so a newline (0x0a) reads
// \x0a. The limit of 120 counts bytes of the key, not of the escaped text, and "..." marks a
// longer key.
std::string quotePreferenceKey(std::string_view key) {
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

// Touches no file; until open() has succeeded, commit() refuses.
PreferenceFile::PreferenceFile(fs::path path, Log log, FaultBeforeRow fault)
    : path_(std::move(path)), log_(std::move(log)), fault_(std::move(fault)) {}

PreferenceFile::~PreferenceFile() { close(); }

// Silent while the latest open() was a quiet one, and also when no log function was given.
void PreferenceFile::log(LogLevel level, const std::string& message) const {
    if (quiet_ || !log_) return;
    try {
        log_(level, message);
    } catch (...) {
        // A failing log must not take the store (or a destructor) down.
    }
}

// Can be called at any time and repeatedly, since finalizing a null statement does nothing and the
// pointers are cleared. Statements go first: sqlite3_close_v2 keeps a connection alive while
// statements on it remain.
void PreferenceFile::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

// Path problems are sorted out first, then the database is tried, moved aside if corrupt, and at
// last read without writing. On success the connection stays open for commit(); writable() tells
// whether commit() can work.
std::optional<PreferenceValues> PreferenceFile::open(bool quiet) {
    quiet_ = quiet;
    close();
    // Stays false through the path checks below, so each early return there tells the store not to
    // try again.
    worthRetrying_ = false;
    const std::string inMemory = "; preferences are kept in memory for this run";
    if (path_.empty()) {
        log(LogLevel::Error, "PreferenceStore: no file path given" + inMemory);
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path dir = path_.parent_path();
    // A bare file name has no parent path and lies in the current folder, so there is nothing to
    // create.
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        ec.clear();
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir, ec)) {
            log(LogLevel::Error, "PreferenceStore: cannot create folder " + quotePath(dir) + " for " +
                                     quotePath(path_) + ": " + (ec ? ec.message() : "not a folder") + inMemory);
            return std::nullopt;
        }
    }
    // Follows symlinks, so a link to a regular file is accepted. A missing file is no error here:
    // tryOpen() creates it.
    const fs::file_status status = fs::status(path_, ec);
    const bool fileExisted = fs::exists(status);
    if (fileExisted && !fs::is_regular_file(status)) {
        log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " exists but is not a regular file" + inMemory);
        return std::nullopt;
    }
    // Failures from here on, such as a lock or a full disk, may pass.
    worthRetrying_ = true;

    PreferenceValues loaded;
    OpenResult result;
    // A foreign file goes straight to the corrupt branch and SQLite never opens it.
    if (fileExisted && hasForeignHeader(path_, result.problem))
        result.outcome = Outcome::Corrupt;
    else
        result = tryOpen(false, loaded);
    // Done at most once per call. If the fresh database is reported corrupt too, the result falls
    // through to the failure return below instead of causing another move.
    if (result.outcome == Outcome::Corrupt) {
        if (!moveAside(result.problem)) {
            // The bad file, or a sibling of it, is still in the way, so another open would meet
            // the same obstacle.
            worthRetrying_ = false;
            return std::nullopt;
        }
        loaded.clear();
        result = tryOpen(false, loaded);
    }

    const int primary = result.code & 0xff;
    // Kept apart because a lock goes away by itself, which changes both the fallback and the
    // message below.
    const bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    if (result.outcome == Outcome::Failed && existsNoFollow(path_) && !locked && primary != SQLITE_NOMEM) {
        // Typically a WAL-mode file in a folder we cannot write, or a full disk: SQLite cannot
        // create the -shm index. An immutable read-only open still loads the stored values.
        PreferenceValues readOnly;
        // Immutable mode takes no locks and looks for no changes by others, which is why a locked
        // file is kept out of this branch. `result` is left alone, so if this fails as well, the
        // first error is the one reported.
        const OpenResult fallback = tryOpen(true, readOnly);
        if (fallback.outcome == Outcome::Ok) {
            loaded.swap(readOnly);
            std::string note;
            // An immutable open ignores the -wal file, so commits not yet copied into the database
            // are absent from the loaded values.
            if (existsNoFollow(withSuffix(path_, "-wal")))
                note = " (changes still in " + quotePath(withSuffix(path_, "-wal")) + " were not read)";
            log(LogLevel::Error, "PreferenceStore: cannot open " + quotePath(path_) + " for writing (" +
                                     result.problem + "); loaded " + std::to_string(loaded.size()) +
                                     " stored value(s) read-only" + note +
                                     ", changes are kept in memory and tried again in the background");
            return loaded;
        }
    }

    if (result.outcome != Outcome::Ok) {
        // A failed try can leave its connection open, since the error text was read from it.
        close();
        log(LogLevel::Error, "PreferenceStore: cannot open " + quotePath(path_) + ": " + result.problem +
                                 (locked ? "; its values are read once the lock is released, changes wait until then"
                                         : "; changes are kept in memory and tried again in the background"));
        return std::nullopt;
    }
    // SQLite may grant a read-only connection although writing was asked for, for instance on a
    // write-protected file. The values are good, but changes cannot be saved yet.
    if (!writable_) {
        log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " is read-only; loaded " +
                                 std::to_string(loaded.size()) +
                                 " stored value(s), changes are kept in memory and tried again in the background");
    }
    return loaded;
}

// One complete try: open, integrity check, preparation if writable, then the rows. After a failure
// past the opening, the connection stays open until the caller's next step closes it. `immutable`
// selects the read-only form that neither locks nor writes.
PreferenceFile::OpenResult PreferenceFile::tryOpen(bool immutable, PreferenceValues& loaded) {
    close();
    // The immutable setting can be given just as a URI parameter, so this form needs the encoded
    // path and SQLITE_OPEN_URI.
    const std::string target = immutable ? fileUri(path_) + "?immutable=1" : path_.string();
    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, which relies on one thread
    // at a time using this object.
    const int flags = immutable ? (SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX)
                                : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; its message must be read
        // before close() releases it.
        OpenResult r{Outcome::Failed, rc, "open failed: " + errorText(db_, rc)};  // nothing read: never corruption
        close();
        return r;
    }
    // Gives finer codes in messages and results, so comparisons with a primary code have to mask
    // with 0xff first.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // A garbage file opens without complaint; the first statement that reads it fails.
    // integrity_check answers rows of text, and only the single row "ok" means sound.
    std::vector<std::string> rows;
    rc = queryRows(db_, "PRAGMA integrity_check", rows, 4);
    if (rc != SQLITE_OK) return failure(rc, "cannot read the file");
    // A damaged file yields one row per problem, of which up to four are kept and joined into the
    // reason.
    if (rows.size() != 1 || rows.front() != "ok") {
        OpenResult r{Outcome::Corrupt, SQLITE_CORRUPT, "integrity check reported:"};
        for (const auto& row : rows) r.problem += " " + row + ";";
        if (rows.empty()) r.problem += " nothing";
        return r;
    }

    // sqlite3_db_readonly returns 0 for a writable database, 1 for a read-only one and -1 for an
    // unknown name, so just 0 will do.
    writable_ = !immutable && sqlite3_db_readonly(db_, "main") == 0;
    if (writable_) {
        OpenResult prepared = prepareForWriting();
        if (prepared.outcome != Outcome::Ok) {
            // The statements may be missing or half prepared, so writable() must not promise that
            // commit() works.
            writable_ = false;
            return prepared;
        }
    } else {
        rows.clear();
        rc = queryRows(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name='preferences'", rows, 1);
        if (rc != SQLITE_OK) return failure(rc, "cannot read the schema");
        // A read-only connection cannot create the table; a database without one simply holds no
        // values.
        if (rows.empty()) return OpenResult{Outcome::Ok, SQLITE_OK, {}};
    }
    return readRows(loaded);
}

// Chooses between corrupt and failed by the code alone. Call it right after the failing statement,
// while db_ still holds that message.
PreferenceFile::OpenResult PreferenceFile::failure(int code, const std::string& what) const {
    return OpenResult{isCorruption(code) ? Outcome::Corrupt : Outcome::Failed, code, what + ": " + errorText(db_, code)};
}

// A table we did not make (other columns, or no unique key, so one key could hold several
// rows): unusable like a corrupt file.
PreferenceFile::OpenResult PreferenceFile::layoutFailure(int code, const std::string& what) const {
    OpenResult r = failure(code, what);
    // SQLITE_ERROR is the general code for SQL that does not fit the schema, such as a missing
    // column. Other codes keep the outcome from failure(), so a busy database is not moved aside.
    if ((code & 0xff) == SQLITE_ERROR) {
        r.outcome = Outcome::Corrupt;
        r.problem = "unexpected database layout: " + r.problem;
    }
    return r;
}

// Sets how commits reach the disk, makes sure the table has a usable shape and prepares the
// statements for commit(). The journal mode comes first because the synchronous level depends on
// it.
PreferenceFile::OpenResult PreferenceFile::prepareForWriting() {
    std::vector<std::string> rows;
    int rc = queryRows(db_, "PRAGMA journal_mode=WAL", rows, 1);
    if (rc != SQLITE_OK) return failure(rc, "cannot set journal mode");
    const bool wal = !rows.empty() && (rows.front() == "wal" || rows.front() == "WAL");
    // WAL + synchronous=FULL: each commit is appended to the -wal file and fsync'ed before it
    // counts as done, which survives SIGKILL and power loss. The rollback-journal fallback
    // needs EXTRA: under FULL its commit (the journal unlink) is not directory-synced.
    rc = exec(db_, wal ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA");
    if (rc != SQLITE_OK) return failure(rc, "cannot set synchronous mode");
    if (!wal) {
        log(LogLevel::Info, "PreferenceStore: WAL journal unavailable for " + quotePath(path_) + " (journal mode is " +
                                (rows.empty() ? "unknown" : rows.front()) +
                                "); using a rollback journal with synchronous=EXTRA");
    }
    // An existing table is left as it is, whatever its columns, hence the layout check that
    // follows.
    rc = exec(db_,
              "CREATE TABLE IF NOT EXISTS preferences("
              "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK) return layoutFailure(rc, "cannot create the preferences table");
    rows.clear();
    // Gives 1 when there is a value column and key alone is the primary key or has a unique index.
    // A primary key over key and value lists as 'key,value' and does not match. Without a primary
    // key the list is NULL; unless an index saves it, the whole answer is then NULL, which
    // queryRows() returns as "", not "1".
    rc = queryRows(db_,
                   "SELECT (SELECT count(*) FROM pragma_table_info('preferences') WHERE name = 'value') = 1 AND ("
                   "(SELECT group_concat(name) FROM pragma_table_info('preferences') WHERE pk > 0) = 'key' OR "
                   "EXISTS (SELECT 1 FROM pragma_index_list('preferences') AS i WHERE i.\"unique\" = 1 AND "
                   "(SELECT group_concat(name) FROM pragma_index_info(i.name)) = 'key'))",
                   rows, 1);
    if (rc != SQLITE_OK) return layoutFailure(rc, "cannot read the table layout");
    if (rows.empty() || rows.front() != "1")
        return OpenResult{Outcome::Corrupt, SQLITE_ERROR,
                          "unexpected database layout: the preferences table has no unique key column and value column"};
    rows.clear();
    rc = queryRows(db_, "PRAGMA user_version", rows, 1);
    // A new database has version 0. Any other number is kept as found.
    if (rc == SQLITE_OK && !rows.empty() && rows.front() == "0") rc = exec(db_, "PRAGMA user_version=1");
    if (rc != SQLITE_OK) return failure(rc, "cannot record the schema version");
    // REPLACE removes the old row through the unique key checked above; without that key, rows for
    // one key would pile up.
    rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO preferences(key, value) VALUES(?1, ?2)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return layoutFailure(rc, "cannot prepare the write statement");
    rc = sqlite3_prepare_v3(db_, "DELETE FROM preferences WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                            nullptr);
    if (rc != SQLITE_OK) return layoutFailure(rc, "cannot prepare the delete statement");
    return OpenResult{Outcome::Ok, SQLITE_OK, {}};
}

// Fills `loaded` with the usable rows and skips the others, so one bad row does not cost the rest.
// Skipped rows stay in the file.
PreferenceFile::OpenResult PreferenceFile::readRows(PreferenceValues& loaded) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM preferences", -1, &select, nullptr);
    if (rc != SQLITE_OK) return layoutFailure(rc, "cannot read the preferences table");
    int badValues = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key;
        const int keyType = sqlite3_column_type(select, 0);
        // A blob key is taken by its bytes. If a text key has the same bytes, the row read later
        // wins.
        if (keyType == SQLITE_TEXT || keyType == SQLITE_BLOB) {
            // The pointer is fetched before the size, as a conversion could change the size.
            const void* bytes = keyType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(select, 0))
                                                       : sqlite3_column_blob(select, 0);
            const int size = sqlite3_column_bytes(select, 0);
            // A zero-length key is valid and stays an empty string.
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
            // SQLite integers have 64 bits: 2147483647 is kept, while 2147483648 is skipped rather
            // than wrapped to a negative number.
            if (v < INT_MIN || v > INT_MAX)
                problem = "its value " + std::to_string(v) + " does not fit in 32 bits";
            else
                loaded.insert_or_assign(std::move(key), static_cast<int>(v));
        }
        if (!problem.empty() && ++badValues <= kMaxLoggedBadValues)
            log(LogLevel::Error, "PreferenceStore: ignoring stored key " + quotePreferenceKey(key) + " in " +
                                     quotePath(path_) + ": " + problem + "; it reads as missing");
    }
    sqlite3_finalize(select);
    // With 25 bad rows, ten are logged singly and this line gives 25.
    if (badValues > kMaxLoggedBadValues)
        log(LogLevel::Error, "PreferenceStore: ignored " + std::to_string(badValues) + " unusable rows in " +
                                 quotePath(path_) + " in total");
    // The loop also ends on an error; a partial set must not pass for the whole content.
    if (rc != SQLITE_DONE) {
        loaded.clear();
        return failure(rc, "cannot read the preferences table");
    }
    return OpenResult{Outcome::Ok, SQLITE_OK, {}};
}

// Renames the bad file to a free name with a timestamp and takes its siblings along. True means
// that path_ and the sibling names are clear for a new database.
bool PreferenceFile::moveAside(const std::string& problem) {
    // The connection must let go first: Windows refuses to rename a file that SQLite holds open.
    close();
    const std::string stamp = timestamp();
    fs::path target;
    // The first candidate ends in .corrupt- and the time, the second adds -2, the third -3; the
    // search stops after 10000.
    for (int n = 1;; ++n) {
        if (n > 10000) {
            log(LogLevel::Error, "PreferenceStore: " + quotePath(path_) + " is unreadable (" + problem +
                                     ") and no free name was found to move it aside" +
                                     "; preferences are kept in memory for this run");
            return false;
        }
        std::string suffix = ".corrupt-" + stamp;
        if (n > 1) suffix.append("-").append(std::to_string(n));
        fs::path candidate = path_;
        candidate += suffix;
        bool taken = existsNoFollow(candidate);
        // The sibling names must be free as well, or the renames below could overwrite files kept
        // from an earlier move.
        for (const char* suffix : kSiblingSuffixes) taken = taken || existsNoFollow(withSuffix(candidate, suffix));
        if (!taken) {
            target = std::move(candidate);
            break;
        }
    }

    std::error_code ec;
    // The database goes first, so a failure here leaves the whole set in place and together.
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
            // Losing the sibling's bytes is better than leaving it beside the new database. Just
            // when removal fails too does the move count as failed.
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

// Writes or deletes one row inside the transaction that commit() has opened. The key is bound
// without a copy, so it must stay valid until the bindings are cleared.
std::optional<PreferenceFile::WriteFailure> PreferenceFile::writeRow(std::string_view key,
                                                                     const std::optional<int>& value) {
    if (fault_ && fault_(key)) return WriteFailure{SQLITE_IOERR, "injected write failure", std::string(key)};
    // The delete statement has just the key parameter, so the value is bound for an upsert alone.
    sqlite3_stmt* st = value ? upsert_ : erase_;
    // A null data pointer would bind SQL NULL, so an empty key needs a real (empty) string.
    int rc = sqlite3_bind_text64(st, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(st, 2, *value);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    std::optional<WriteFailure> failed;
    // Deleting a key that has no row also ends in SQLITE_DONE and counts as success. The message
    // is copied before the reset.
    if (rc != SQLITE_DONE) failed = WriteFailure{rc, errorText(db_, rc), std::string(key)};
    // A statement that has been stepped must be reset before it can be bound again for the next
    // row.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return failed;
}

// Stops at the first failing row and rolls back, so the caller can offer the same set again. If
// the failure belongs to no single row, the first key of the set is named.
std::optional<PreferenceFile::WriteFailure> PreferenceFile::commit(const PreferenceChanges& changes) {
    if (!db_ || !writable_ || !upsert_ || !erase_)
        return WriteFailure{SQLITE_READONLY, "the store is open read-only",
                            changes.empty() ? std::string() : changes.begin()->first};
    // Takes the write lock at once, so a competing writer shows up here and not midway through the
    // rows.
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return WriteFailure{rc, errorText(db_, rc), changes.empty() ? std::string() : changes.begin()->first};
    for (const auto& [key, value] : changes) {
        if (auto failed = writeRow(key, value)) {
            exec(db_, "ROLLBACK");
            return failed;
        }
    }
    rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        // The text is copied before the rollback replaces it. The rollback is needed because a
        // COMMIT that fails as busy leaves the transaction open, and the next BEGIN would fail
        // inside it.
        WriteFailure failed{rc, errorText(db_, rc), changes.empty() ? std::string() : changes.begin()->first};
        exec(db_, "ROLLBACK");
        return failed;
    }
    return std::nullopt;
}

}  // namespace qb
