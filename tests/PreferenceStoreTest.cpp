// Tests for qb::PreferenceStore. POSIX only (fork, pipes, chmod, setrlimit).
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using qb::LogLevel;
using qb::PreferenceStore;

namespace {

// A fresh folder under temp_directory_path(); removed (permissions restored first) at the end.
class TempDir {
public:
    // mkdtemp fills in the X's inside the string it is given, so the pattern must be a writable
    // std::string and holds the real folder name afterwards. When it fails the constructor throws,
    // the destructor does not run, and there is no folder to remove.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qb-prefs-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
    }
    // Several tests leave the folder at 0555, and removing an entry needs write permission on its
    // folder, so a plain remove_all would fail for an ordinary user. The error_code overload keeps
    // a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        makeWritable(path_);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

    // Walks the tree from the top and opens up a folder before listing it, since an unreadable
    // folder could not be walked. symlink_status does not follow links, so a link is left alone
    // and its target keeps its mode. It is static because tests also call it halfway through, to
    // make the store file writable again before reopening it.
    static void makeWritable(const fs::path& p) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(p, ec))) {
            ::chmod(p.c_str(), 0755);
            for (const auto& entry : fs::directory_iterator(p, ec)) makeWritable(entry.path());
        } else if (fs::is_regular_file(fs::symlink_status(p, ec))) {
            ::chmod(p.c_str(), 0644);
        }
    }

private:
    fs::path path_;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects what a store logs so that a test can count and print it. A store may log from its own
// thread while the test reads, so access to the lines goes through the mutex.
class LogCapture {
public:
    // The returned sink holds a pointer to this object, so the capture must outlive any store that
    // was given the sink. The tests get this by using the fixture's member, or by declaring the
    // capture before the store.
    qb::LogSink sink() {
        return [this](LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, text});
        };
    }
    // Returns copies, so a caller can go through the texts without holding the lock while the
    // store logs more.
    std::vector<std::string> errors() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& line : lines_)
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }
    // Counts messages, not occurrences: a message that names the needle twice counts once. It
    // takes no lock of its own because errors() locks the same non-recursive mutex.
    std::size_t errorsContaining(const std::string& needle) const {
        const auto errs = errors();
        return static_cast<std::size_t>(std::count_if(
            errs.begin(), errs.end(), [&](const std::string& e) { return e.find(needle) != std::string::npos; }));
    }
    // Text for failure messages, with info lines included so that a failed count shows what led up
    // to it.
    std::string dump() const {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& line : lines_)
            out += (line.level == LogLevel::Error ? "[error] " : "[info] ") + line.text + "\n";
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    // mutable, so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// expected bytes fails instead of throwing.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The explicit length and binary mode keep embedded NUL bytes and line
// ends exactly as given.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Repeatable pseudo-random bytes: the same seed gives the same content, so a test can compare a
// moved file with what it wrote. Unsigned overflow wraps by definition. Seed 1 gives x =
// 1103527590, which is 0x41C67EA6, so the first byte is 0xC6.
std::string garbage(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned x = seed;
    for (auto& c : bytes) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of this kind of generator repeat after very
        // few steps.
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

// Runs SQL on the store file with a separate, plain SQLite connection ("someone edited the file").
std::string rawExec(const fs::path& db, const std::string& sql) {
    // The result is empty on success and the error text otherwise, so callers compare it with "".
    // SQLite normally hands back a connection even when opening fails, which is why the message is
    // read from it and it is closed on both paths.
    sqlite3* conn = nullptr;
    std::string error;
    if (sqlite3_open(db.c_str(), &conn) != SQLITE_OK) {
        error = sqlite3_errmsg(conn);
    } else {
        char* message = nullptr;
        if (sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            error = message ? message : "error";
        // The message is allocated by SQLite and belongs to the caller. It stays null on success,
        // and sqlite3_free accepts null.
        sqlite3_free(message);
    }
    sqlite3_close(conn);
    return error;
}

// Gives the first column of the first row as text, so a stored 200 comes back as "200". A failed
// open, a failed prepare and a query without rows all give "<error>", and some tests use that to
// see that a row or the whole table is absent.
std::string rawQueryOne(const fs::path& db, const std::string& sql) {
    sqlite3* conn = nullptr;
    std::string result = "<error>";
    if (sqlite3_open(db.c_str(), &conn) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The column text belongs to the statement, so it has to be copied into result before this
        // call.
        sqlite3_finalize(st);
    }
    sqlite3_close(conn);
    return result;
}

// Moved-aside copies of `db` (the main files, not their -wal/-shm/-journal siblings), sorted.
std::vector<fs::path> corruptCopies(const fs::path& db) {
    std::vector<fs::path> out;
    // Moved files keep the full old name in front: "prefs.db" becomes "prefs.db.corrupt-" plus a
    // suffix.
    const std::string prefix = db.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(db.parent_path())) {
        const std::string name = entry.path().filename().string();
        // The length test comes first, because for a name shorter than the ending the unsigned
        // subtraction would wrap around to a huge position.
        const auto endsWith = [&](const std::string& s) {
            return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        // rfind with position 0 can match only at the start of the name, so this is a starts-with
        // test.
        if (name.rfind(prefix, 0) == 0 && !endsWith("-wal") && !endsWith("-shm") && !endsWith("-journal"))
            out.push_back(entry.path());
    }
    // A directory listing has no defined order; sorting makes copies[0] and copies[1] repeatable
    // for the same names.
    std::sort(out.begin(), out.end());
    return out;
}

// Compares file contents without dumping binary bytes into the test output.
::testing::AssertionResult hasBytes(const fs::path& p, const std::string& expected) {
    const std::string actual = readBytes(p);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p << " holds " << actual.size() << " bytes that differ from the "
                                         << expected.size() << " expected";
}

// A pipe may deliver a value in pieces, so this reads on until size bytes have arrived. It returns
// false when the writer is gone before that (read gives 0) or on an error, while a read
// interrupted by a signal is tried again.
bool readFull(int fd, void* buffer, std::size_t size) {
    auto* p = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A child killed by a signal has exited false and exitCode -1, so a test that expects a normal
// exit with code 0 fails for it.
struct ChildResult {
    bool exited = false;
    int exitCode = -1;
    std::string report;  // what the child wrote: "" means all its checks passed
};

// Differs from the 0 of an ordinary child run, so the parent can tell a skip from a pass by the
// exit code alone.
constexpr int kChildSkip = 77;

// The store retries at most two seconds apart; a loaded machine gets ample room beyond that.
constexpr auto kRetriesLandWithin = std::chrono::seconds(30);

// Runs `body` in a forked child and returns what it reports. The body returns "" when all of
// its checks passed, or a description of what failed. Exit code kChildSkip means "skip".
ChildResult runInChild(const std::function<std::string()>& body) {
    // The pipe carries the report and the exit status carries skip or not. If the pipe or the fork
    // fails, exited stays false, so the calling test fails with that text instead of passing by
    // accident.
    int fds[2];
    if (::pipe(fds) != 0) return {false, -1, "pipe failed"};
    const pid_t pid = ::fork();
    if (pid < 0) return {false, -1, "fork failed"};
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        int code = 0;
        // An exception that left this block would unwind into the child's copy of the test runner,
        // which would then carry on as a second test process. Turning it into report text makes
        // the parent fail the test.
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
        }
        // A failed check still exits with code 0; the parent sees the failure from the report not
        // being empty.
        if (report.rfind("SKIP", 0) == 0) code = kChildSkip;
        const char* p = report.data();
        std::size_t left = report.size();
        // write may take only part of a long report, such as one with a log dump, so the rest is
        // sent in further rounds.
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(code);  // no atexit handlers, no gtest teardown in the child
    }
    ::close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n;
    // Reads to the end of the pipe before waiting for the child. The other order could hang: a
    // report larger than the pipe's buffer would block the child in write while the parent sat in
    // waitpid. The end is seen only because the parent has closed its own write end.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) result.report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    // WEXITSTATUS has a meaning only after a normal exit, so a killed child gets -1.
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

// A gtest expectation that failed in a forked child would be recorded only in the child's memory.
// This macro instead returns the failed condition and the log as the body's report. It can be used
// only where the function returns std::string and a LogCapture named log is in scope. The do-while
// makes it one statement, so it works after an if or a for without braces.
#define CHILD_CHECK(cond)                                                        \
    do {                                                                         \
        if (!(cond)) return std::string("check failed: " #cond "\n") + log.dump(); \
    } while (0)

// gtest builds a new fixture object for each test, so tests share neither folder nor log. Stores
// are locals of the test bodies and are gone before log_ and dir_ are destroyed.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Only names the file. It does not exist until a store or a raw connection creates it.
    fs::path db() const { return dir_.path() / "prefs.db"; }

    TempDir dir_;
    LogCapture log_;
};

// ---------------------------------------------------------------------------------------------
// Basics

TEST_F(PreferenceStoreTest, MissingKeyReadsZeroOrTheExplicitDefault) {
    PreferenceStore store(db(), log_.sink());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.path(), db());
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getInt("missing", -1), -1);
    EXPECT_FALSE(store.hasKey("missing"));
    store.setInt("present", 5);
    EXPECT_EQ(store.getInt("present"), 5);
    // The default stands in for a missing key and does not override a stored value.
    EXPECT_EQ(store.getInt("present", 42), 5);
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, CreatesTheFolderAndTheFile) {
    // None of the folders a, b and c exist yet, so the store has to make the whole chain before
    // SQLite can create the file.
    const fs::path nested = dir_.path() / "a" / "b" / "c" / "prefs.db";
    {
        PreferenceStore store(nested, log_.sink());
        EXPECT_TRUE(store.persistent());
        store.setInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    PreferenceStore again(nested, log_.sink());
    EXPECT_EQ(again.getInt("x"), 1);
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, HasKeyAndDelete) {
    PreferenceStore store(db(), log_.sink());
    store.setInt("a", 1);
    store.setInt("b", 0);  // a stored zero is still a key
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    EXPECT_FALSE(store.hasKey("A"));  // case-sensitive
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", 9), 9);
    store.deleteKey("never-existed");  // harmless
    EXPECT_EQ(store.keys(), std::vector<std::string>{"b"});
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, KeysAreSortedAndCaseSensitive) {
    PreferenceStore store(db(), log_.sink());
    // Inserted out of order on purpose. The expected order is by byte value: the empty key first,
    // "10" before "9" because '1' is less than '9', and "Alpha" before "alpha" because capitals
    // come before small letters.
    for (const char* k : {"zeta", "Alpha", "alpha", "beta", "b", "", "10", "9"}) store.setInt(k, 1);
    store.setInt("beta", 2);  // overwrite does not duplicate
    const std::vector<std::string> expected{"", "10", "9", "Alpha", "alpha", "b", "beta", "zeta"};
    EXPECT_EQ(store.keys(), expected);
    EXPECT_EQ(store.getInt("Alpha"), 1);
    EXPECT_EQ(store.getInt("beta"), 2);
}

TEST_F(PreferenceStoreTest, ValuesPersistAcrossReopen) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("volume", 80);
        store.setInt("difficulty", 2);
        store.setInt("gone", 1);
        // Changes a key that was already set and then deletes another, so the reopened file must
        // show the last state and not the sum of all the calls.
        store.setInt("volume", 65);
        store.deleteKey("gone");
    }
    PreferenceStore store(db(), log_.sink());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("volume"), 65);
    EXPECT_EQ(store.getInt("difficulty"), 2);
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"difficulty", "volume"}));
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, ExtremeValuesRoundTrip) {
    const std::vector<std::pair<std::string, int>> values{
        {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}, {"zero", 0}, {"negbig", -123456789}, {"one", 1}};
    {
        PreferenceStore store(db(), log_.sink());
        for (const auto& [k, v] : values) store.setInt(k, v);
        // The default 7 is not among the values, so a lost key cannot pass for a stored one, not
        // even for "zero".
        for (const auto& [k, v] : values) EXPECT_EQ(store.getInt(k, 7), v) << k;
    }
    PreferenceStore store(db(), log_.sink());
    for (const auto& [k, v] : values) EXPECT_EQ(store.getInt(k, 7), v) << k;
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, HostileKeysRoundTrip) {
    // Keys that would break SQL built by pasting text together, printf-style formatting, or code
    // that treats a key as a C string. The two keys with a NUL need an explicit length, since a
    // plain literal would end at the NUL: "nul", the NUL and "inside" make 10 bytes. All keys
    // differ, so the number of stored keys must equal the list's size.
    const std::vector<std::string> keys{
        "'",
        "\"",
        "''",
        "'; DROP TABLE preferences; --",
        "Robert'); DROP TABLE Students;--",
        "SELECT * FROM preferences",
        "%s%n%d%%",
        "?1",
        ":name",
        "",
        " ",
        "key with spaces",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
        std::string("\0", 1),
        "\xff\xfe not utf-8 \x80",
        "Traktör 🚜 トラクター",
        "back\\slash",
        std::string(5000, 'k'),
    };
    {
        PreferenceStore store(db(), log_.sink());
        int i = 1;
        // The value is the key's position counted from 1, so two mixed-up keys show as a wrong
        // number and a lost one as the default.
        for (const auto& k : keys) store.setInt(k, i++);
        EXPECT_EQ(store.keys().size(), keys.size());
    }
    PreferenceStore store(db(), log_.sink());
    int i = 1;
    for (const auto& k : keys) {
        EXPECT_TRUE(store.hasKey(k)) << "key #" << i;
        EXPECT_EQ(store.getInt(k, -1), i) << "key #" << i;
        ++i;
    }
    // std::string compares characters as unsigned bytes, so the key that starts with 0xff sorts
    // last. The store must use the same order.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.keys(), sorted);
    EXPECT_FALSE(store.hasKey("nul"));  // the embedded NUL is part of the key, not an end
    // Counted through a separate connection: the table still exists and has one row per key, so
    // the DROP TABLE texts were stored as data.
    EXPECT_EQ(rawQueryOne(db(), "SELECT count(*) FROM preferences"), std::to_string(keys.size()));
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

// SQLite's bind calls store NULL when given a null pointer, whatever the length. An empty view
// without a buffer must still become the key "", both when written and when looked up after a
// reopen.
TEST_F(PreferenceStoreTest, DefaultConstructedStringViewIsTheEmptyKey) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt(std::string_view{}, 5);  // data() is nullptr here
        EXPECT_EQ(store.getInt(""), 5);
    }
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt(std::string_view{}), 5);
    EXPECT_EQ(store.keys(), std::vector<std::string>{""});
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, FlushIsCallableAnyTime) {
    PreferenceStore store(db(), log_.sink());
    store.flush();
    store.setInt("a", 1);
    store.flush();
    store.flush();
    store.deleteKey("a");
    store.flush();
    store.setInt("b", 2);
    EXPECT_EQ(store.getInt("b"), 2);

    // A regular file where the parent folder should be makes the open fail for any user, root
    // included. flush must also work on such a store, which keeps its values in memory.
    writeBytes(dir_.path() / "blocker", "x");
    PreferenceStore unopenable(dir_.path() / "blocker" / "prefs.db", log_.sink());
    unopenable.flush();
    unopenable.setInt("c", 3);
    unopenable.flush();
    EXPECT_EQ(unopenable.getInt("c"), 3);
}

TEST_F(PreferenceStoreTest, UsesWriteAheadLog) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("a", 1);
    }
    // WAL mode is recorded in the database file itself, so a new connection reports what the store
    // chose although the store is closed.
    EXPECT_EQ(rawQueryOne(db(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PreferenceStoreTest, WritingTheSameValueAgainKeepsIt) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("a", 1);
        // The repeat must neither lose the key nor hide the change to 2 that follows.
        store.setInt("a", 1);
        store.setInt("a", 2);
        store.setInt("a", 2);
    }
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("a"), 2);
}

TEST_F(PreferenceStoreTest, ConcurrentWritersAndReaders) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 20;
    // Gives each writer its own keys: thread 2 at step 5 writes "t2-5" with the value 2005. No two
    // threads touch the same key, so the final values do not depend on timing.
    const auto key = [](int thread, int i) {
        return std::string("t").append(std::to_string(thread)).append("-").append(std::to_string(i));
    };
    {
        PreferenceStore store(db(), log_.sink());
        // Atomic because the reader thread polls it while the main thread sets it.
        std::atomic<bool> done{false};
        std::thread reader([&] {
            while (!done) {
                (void)store.keys();
                (void)store.getInt("t0-0");
            }
        });
        std::vector<std::thread> writers;
        // t is captured by value, since the loop changes it while the threads are starting. store
        // and key can be captured by reference because the threads are joined while both are still
        // alive.
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&store, &key, t] {
                for (int i = 0; i < kPerThread; ++i)
                    store.setInt(key(t, i), t * 1000 + i);
            });
        // The writers are joined before done is set, so the reader keeps reading for as long as
        // writes are issued. All threads must have ended before the store goes out of scope.
        for (auto& w : writers) w.join();
        done = true;
        reader.join();
        EXPECT_EQ(store.keys().size(), static_cast<std::size_t>(kThreads * kPerThread));
    }
    PreferenceStore store(db(), log_.sink());
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(store.getInt(key(t, i), -1), t * 1000 + i);
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, MissingOrThrowingSinkIsHarmless) {
    // A garbage file gives the store an error to report, so the empty sink, and later the throwing
    // one, is really put to use.
    writeBytes(db(), garbage(3000, 1));
    EXPECT_NO_THROW({
        PreferenceStore store(db(), qb::LogSink{});
        store.setInt("a", 1);
    });
    writeBytes(db(), garbage(3000, 2));
    EXPECT_NO_THROW({
        PreferenceStore store(db(), [](LogLevel, const std::string&) { throw std::runtime_error("sink"); });
        store.setInt("a", 2);
        EXPECT_EQ(store.getInt("a"), 2);
    });
}

// ---------------------------------------------------------------------------------------------
// Durability: SIGKILL in the middle of a stream of writes

TEST_F(PreferenceStoreTest, SigkillLosesNoAcknowledgedWrite) {
    constexpr int kRounds = 3;     // each round continues on the file the previous kill left
    constexpr int kAcks = 300;     // acknowledged writes to wait for before the kill
    constexpr int kMaxWrites = 1'000'000;
    std::vector<int> acknowledged(kRounds, 0);

    // Opening the store in the next round has to recover from the kill of the last one, and the
    // round number in the keys keeps the writes of different rounds apart.
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit or the kill, never by returning, so its copy of the
        // fixture does not delete the folder that the parent goes on using.
        if (pid == 0) {
            ::close(fds[0]);
            // Nobody could read a log kept in the child's memory, so problems show as exit codes:
            // 2 when the file could not be opened for writing, 3 when the pipe failed.
            PreferenceStore store(db(), qb::LogSink{});
            if (!store.persistent()) ::_exit(2);
            for (int i = 0; i < kMaxWrites; ++i) {
                store.setInt("r" + std::to_string(round) + "k" + std::to_string(i), i);
                store.waitIdle();  // written: now it counts as acknowledged
                // The number is sent after waitIdle has returned, so whatever the parent reads
                // stands for a write that was already finished.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        int count = 0;
        // count is tested first, so no read is started after the 300th number. If the child dies
        // early, readFull returns false at the end of the pipe and count stays below kAcks.
        for (int value = 0; count < kAcks && readFull(fds[0], &value, sizeof value); ++count)
            ASSERT_EQ(value, count);
        // The child is now most likely inside its next setInt (in SQLite, or in fsync).
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(count, kAcks) << "child stopped early, status " << status;
        // A child that had already ended could not have died from this signal, so this also shows
        // that the kill came while it was still running.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        acknowledged[round] = count;
    }

    PreferenceStore store(db(), log_.sink());
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
    // What a kill leaves behind, such as an unmerged -wal, must be recovered in place and not be
    // taken for corruption.
    EXPECT_TRUE(corruptCopies(db()).empty());
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < acknowledged[round]; ++i)
            ASSERT_EQ(store.getInt("r" + std::to_string(round) + "k" + std::to_string(i), -1), i)
                << "round " << round << " write " << i;
    // Whatever else made it (the write in flight at the kill) is whole, not half-written.
    for (const auto& key : store.keys()) {
        // Keys look like "r1k42": the first 'k' is at index 2, and the digits after it, 42, are
        // the value that was written with the key.
        const auto k = key.find('k');
        ASSERT_NE(k, std::string::npos) << key;
        EXPECT_EQ(store.getInt(key), std::stoi(key.substr(k + 1))) << key;
    }
    // Checks the structure of the whole file, which the reads above would not reveal.
    EXPECT_EQ(rawQueryOne(db(), "PRAGMA integrity_check"), "ok");
}

// ---------------------------------------------------------------------------------------------
// Corrupt files

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string bad = garbage(8192, 7);
    writeBytes(db(), bad);
    {
        PreferenceStore store(db(), log_.sink());
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("volume"), 0);
        EXPECT_EQ(store.getInt("volume", 5), 5);
        EXPECT_TRUE(store.keys().empty());
        const auto copies = corruptCopies(db());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(hasBytes(copies[0], bad));
        // The copy's path starts with the store's own path, so a message that names the copy
        // counts in both checks. With both counts at 1 it is a single error that names the file
        // and where it went.
        EXPECT_EQ(log_.errorsContaining(db().string()), 1u) << log_.dump();
        EXPECT_EQ(log_.errorsContaining(copies[0].string()), 1u) << log_.dump();
        store.setInt("volume", 70);
    }
    // Cleared so that the last check sees only what the reopening logs, not the error about the
    // garbage.
    log_.clear();
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("volume"), 70);
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, SecondCorruptionDoesNotOverwriteTheFirstCopy) {
    const std::string first = garbage(5000, 11);
    const std::string second = garbage(6000, 12);
    writeBytes(db(), first);
    { PreferenceStore store(db(), log_.sink()); }
    writeBytes(db(), second);  // within the same second: the timestamped name is already taken
    { PreferenceStore store(db(), log_.sink()); }
    const auto copies = corruptCopies(db());
    ASSERT_EQ(copies.size(), 2u) << log_.dump();
    // Which of the two names sorts first depends on how the store picks a free name, so both
    // orders are accepted. What matters is that both contents survive.
    const bool inOrder = readBytes(copies[0]) == first && readBytes(copies[1]) == second;
    const bool swapped = readBytes(copies[0]) == second && readBytes(copies[1]) == first;
    EXPECT_TRUE(inOrder || swapped) << "the moved-aside copies do not hold the two garbage files";
    EXPECT_EQ(log_.errorsContaining(db().string()), 2u) << log_.dump();
}

TEST_F(PreferenceStoreTest, SmallTextFileIsTreatedAsCorrupt) {
    // Ten bytes, less than the 100-byte header of an SQLite database, and not empty, which SQLite
    // would take for a new database.
    writeBytes(db(), "volume=80\n");
    PreferenceStore store(db(), log_.sink());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("volume"), 0);
    ASSERT_EQ(corruptCopies(db()).size(), 1u);
    EXPECT_EQ(readBytes(corruptCopies(db())[0]), "volume=80\n");
}

TEST_F(PreferenceStoreTest, DamagedPagesAreDetectedAndMovedAside) {
    {
        PreferenceStore store(db(), log_.sink());
        for (int i = 0; i < 300; ++i) store.setInt("setting." + std::to_string(i), i);
    }
    // Pages still waiting in a -wal would be read from there instead of the main file, and the
    // damage done below might go unseen.
    ASSERT_FALSE(fs::exists(dir_.path() / "prefs.db-wal"));  // checkpointed on close
    std::string bytes = readBytes(db());
    // Makes sure that there is a second page to damage and that the writes below stay inside the
    // string.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Keep the valid header (page 1) but stomp on the table's root page.
    for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = static_cast<char>(0xAB);
    writeBytes(db(), bytes);

    PreferenceStore store(db(), log_.sink());
    EXPECT_TRUE(store.persistent());
    // 300 values were stored, so getting the default here shows that the store started empty and
    // did not keep part of the damaged table.
    EXPECT_EQ(store.getInt("setting.5", -1), -1);
    EXPECT_TRUE(store.keys().empty());
    const auto copies = corruptCopies(db());
    ASSERT_EQ(copies.size(), 1u) << log_.dump();
    EXPECT_TRUE(hasBytes(copies[0], bytes));
    EXPECT_EQ(log_.errorsContaining(db().string()), 1u) << log_.dump();
}

TEST_F(PreferenceStoreTest, SiblingFilesMoveWithTheCorruptFile) {
    const std::string bad = garbage(4096, 21);
    const std::string badWal = garbage(9000, 22);
    writeBytes(db(), bad);
    // A -wal left beside a fresh database would belong to another file's history, and it may hold
    // data worth keeping, so it has to move along under the matching name.
    writeBytes(dir_.path() / "prefs.db-wal", badWal);
    {
        PreferenceStore store(db(), log_.sink());
        EXPECT_TRUE(store.persistent());
        store.setInt("a", 1);
    }
    const auto copies = corruptCopies(db());
    ASSERT_EQ(copies.size(), 1u) << log_.dump();
    EXPECT_TRUE(hasBytes(copies[0], bad));
    fs::path movedWal = copies[0];
    // += appends to the file name itself, while / would start a new path component.
    movedWal += "-wal";
    EXPECT_TRUE(hasBytes(movedWal, badWal));
    log_.clear();
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
}

TEST_F(PreferenceStoreTest, ForeignTableLayoutIsMovedAside) {
    // A sound SQLite file whose table has the right name but other columns. Being readable is not
    // enough; the layout has to fit as well.
    ASSERT_EQ(rawExec(db(), "CREATE TABLE preferences(name TEXT, payload BLOB); INSERT INTO preferences VALUES('a', x'00');"),
              "");
    PreferenceStore store(db(), log_.sink());
    EXPECT_TRUE(store.persistent());
    store.setInt("a", 3);
    EXPECT_EQ(corruptCopies(db()).size(), 1u) << log_.dump();
    EXPECT_EQ(log_.errorsContaining(db().string()), 1u) << log_.dump();
}

// ---------------------------------------------------------------------------------------------
// Bad stored values

TEST_F(PreferenceStoreTest, NonIntegerStoredValuesAreSkippedWithAnError) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("good", 7);
    }
    // Written past the store, so its checks do not apply. 4294967296 is 2 to the 32nd and would
    // turn into 0 if cut to 32 bits, and -2147483649 is one below the smallest int. The two edge
    // values sit exactly on the limits and must be accepted.
    ASSERT_EQ(rawExec(db(),
                      "INSERT INTO preferences(key, value) VALUES"
                      "('text', 'hello'), ('real', 2.5), ('big', 4294967296), ('small', -2147483649),"
                      "('blob', x'0102'), ('edge_max', 2147483647), ('edge_min', -2147483648), ('numeric_text', '12')"),
              "");
    log_.clear();
    {
        PreferenceStore store(db(), log_.sink());
        EXPECT_TRUE(store.persistent());
        for (const char* bad : {"text", "real", "big", "small", "blob"}) {
            EXPECT_EQ(store.getInt(bad), 0) << bad;
            EXPECT_EQ(store.getInt(bad, -3), -3) << bad;
            EXPECT_FALSE(store.hasKey(bad)) << bad;
            // Messages put the key in single quotes, so searching with the quotes cannot match a
            // longer word that contains it. The count stays at 1 although the key has been read
            // several times by now.
            EXPECT_EQ(log_.errorsContaining("'" + std::string(bad) + "'"), 1u) << bad << "\n" << log_.dump();
        }
        EXPECT_EQ(log_.errors().size(), 5u) << log_.dump();
        EXPECT_EQ(store.getInt("good"), 7);
        EXPECT_EQ(store.getInt("edge_max"), INT_MAX);
        EXPECT_EQ(store.getInt("edge_min"), INT_MIN);
        EXPECT_EQ(store.getInt("numeric_text"), 12);  // INTEGER affinity stored it as a number
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"edge_max", "edge_min", "good", "numeric_text"}));
        // Bad rows are skipped one by one; they do not make the whole file count as corrupt.
        EXPECT_TRUE(corruptCopies(db()).empty());
        store.setInt("text", 5);  // overwrites the bad row
        store.deleteKey("real");  // removes the bad row although it never loaded
    }
    log_.clear();
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("text"), 5);
    EXPECT_EQ(log_.errors().size(), 3u) << log_.dump();  // big, small, blob remain
    EXPECT_EQ(rawQueryOne(db(), "SELECT count(*) FROM preferences WHERE key='real'"), "0");
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be written

TEST_F(PreferenceStoreTest, ReadOnlyFileAndFolderKeepValuesInMemory) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("volume", 7);
        store.setInt("keep", 1);
    }
    ASSERT_EQ(::chmod(db().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    // Tries the write access directly, because the modes set above do not hold back root or a user
    // with similar rights.
    const int probe = ::open(db().c_str(), O_WRONLY);
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "chmod does not stop this user from writing (running as root?); "
                        "see ReadOnlyStoreForAnUnprivilegedUser";
    }
    log_.clear();
    {
        PreferenceStore store(db(), log_.sink());
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.getInt("volume"), 7);  // stored values still load
        EXPECT_EQ(store.getInt("keep"), 1);
        // How many errors the open itself logs is left open here, so the later check counts from
        // this number.
        const std::size_t errorsAtOpen = log_.errors().size();
        store.setInt("volume", 9);
        store.setInt("other", 1);
        store.setInt("third", 2);
        store.deleteKey("keep");
        store.waitIdle();
        // Four changes cannot be saved, but just the first failure is logged, and it names the
        // first key changed, 'volume'.
        EXPECT_EQ(log_.errors().size(), errorsAtOpen + 1) << log_.dump();
        EXPECT_EQ(log_.errorsContaining("'volume'"), 1u) << log_.dump();
        EXPECT_EQ(store.getInt("volume"), 9);
        EXPECT_EQ(store.getInt("other"), 1);
        EXPECT_FALSE(store.hasKey("keep"));
        store.flush();
    }
    // Must come before the reopening, so that the last store opens an ordinary writable file
    // again.
    TempDir::makeWritable(dir_.path());
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("volume"), 7);  // the file was never touched
    EXPECT_TRUE(store.hasKey("keep"));
}

// Root ignores file modes, so run the read-only scenario in a child that drops to "nobody".
TEST_F(PreferenceStoreTest, ReadOnlyStoreForAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch users; ReadOnlyFileAndFolder covers this user";
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("volume", 7);
    }
    ASSERT_EQ(::chmod(db().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    const fs::path path = db();
    const ChildResult child = runInChild([&]() -> std::string {
        // The order matters: once the user id is dropped, the process may no longer change its
        // groups. This happens in the child because it cannot be undone, and the parent still
        // needs its rights to restore the modes.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return "SKIP: cannot switch to uid 65534";
        LogCapture log;
        PreferenceStore store(path, log.sink());
        CHILD_CHECK(!store.persistent());
        CHILD_CHECK(store.getInt("volume") == 7);
        const std::size_t errorsAtOpen = log.errors().size();
        // Opening read-only has to be reported, since the player's changes will not be kept.
        CHILD_CHECK(errorsAtOpen >= 1);
        store.setInt("volume", 9);
        store.setInt("other", 1);
        store.waitIdle();
        CHILD_CHECK(log.errors().size() == errorsAtOpen + 1);
        CHILD_CHECK(log.errorsContaining("'volume'") == 1);
        CHILD_CHECK(store.getInt("volume") == 9);
        CHILD_CHECK(store.getInt("other") == 1);
        store.flush();
        return "";
    });
    // Checked before the expectations, because a skipped child ends with code 77 and would fail
    // them.
    if (child.exitCode == kChildSkip) GTEST_SKIP() << child.report;
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.report;
    EXPECT_EQ(child.report, "");
    TempDir::makeWritable(dir_.path());
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("volume"), 7);
}

// A writable file in a folder the user cannot write: WAL needs to create -wal/-shm there.
TEST_F(PreferenceStoreTest, WritableFileInReadOnlyFolderForAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch users";
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("volume", 7);
    }
    // The file belongs to the child's user and is writable for it, while the folder stays root's.
    // The only thing in the way is creating files next to the database.
    ASSERT_EQ(::chown(db().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(db().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    const fs::path path = db();
    const ChildResult child = runInChild([&]() -> std::string {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return "SKIP: cannot switch to uid 65534";
        LogCapture log;
        PreferenceStore store(path, log.sink());
        CHILD_CHECK(!store.persistent());
        CHILD_CHECK(store.getInt("volume") == 7);
        store.setInt("volume", 9);
        store.waitIdle();
        CHILD_CHECK(store.getInt("volume") == 9);
        CHILD_CHECK(log.errorsContaining("'volume'") == 1);
        return "";
    });
    if (child.exitCode == kChildSkip) GTEST_SKIP() << child.report;
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.report;
    EXPECT_EQ(child.report, "");
    // Not being able to open for writing must not be mistaken for a damaged file.
    EXPECT_TRUE(corruptCopies(db()).empty());
}

// RLIMIT_FSIZE makes every write past the limit fail (EFBIG), like a full disk, even as root.
TEST_F(PreferenceStoreTest, FailingWritesStayInMemoryAreLoggedOnceAndLandWhenSpaceComesBack) {
    // File size limits and signal settings apply to the whole process, so the test runs in a child
    // and leaves the test runner's own limits alone. SIGXFSZ is ignored because by default it
    // would end the process instead of letting the write fail with EFBIG.
    const fs::path path = db();
    const ChildResult child = runInChild([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        {
            PreferenceStore store(path, log.sink());
            CHILD_CHECK(store.persistent());
            store.setInt("before", 1);
            // Gets 'before' into the file while writing still works, so the later change to 2 is
            // an update of a stored key.
            store.waitIdle();
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return "getrlimit failed";
            // Only the soft limit is lowered. The hard limit stays, so even an ordinary user may
            // raise the soft one back to this value.
            const rlimit original = limit;
            limit.rlim_cur = 1024;  // smaller than anything SQLite appends to the -wal now
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
            for (int i = 0; i < 10; ++i) store.setInt("full" + std::to_string(i), i);
            store.setInt("before", 2);
            store.waitIdle();  // the retries fail too, silently
            CHILD_CHECK(log.errors().size() == 1);
            // Eleven changes are waiting, and the one error names the first of them.
            CHILD_CHECK(log.errorsContaining("'full0'") == 1);
            CHILD_CHECK(store.getInt("full9") == 9);
            CHILD_CHECK(store.getInt("before") == 2);
            // A failed write does not turn the store into a memory-only one; it stays open for
            // writing and goes on trying.
            CHILD_CHECK(store.persistent());
            if (::setrlimit(RLIMIT_FSIZE, &original) != 0) return "setrlimit restore failed";
            CHILD_CHECK(store.waitSaved(kRetriesLandWithin));  // space is back: the waiting writes go out by themselves
            CHILD_CHECK(log.errors().size() == 1);
        }
        CHILD_CHECK(log.errors().size() == 1);  // nothing reported lost at close
        LogCapture reopenLog;
        // A new store with its own log reads the file afresh, so these values come from disk and
        // not from the first store's memory.
        PreferenceStore store(path, reopenLog.sink());
        CHILD_CHECK(reopenLog.errors().empty());
        for (int i = 0; i < 10; ++i) CHILD_CHECK(store.getInt("full" + std::to_string(i), -1) == i);
        CHILD_CHECK(store.getInt("before") == 2);
        return "";
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.report;
    EXPECT_EQ(child.report, "");
}

TEST_F(PreferenceStoreTest, UnsavedChangesAreReportedAtClose) {
    const fs::path path = db();
    const ChildResult child = runInChild([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        {
            PreferenceStore store(path, log.sink());
            store.setInt("before", 1);
            store.waitIdle();
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // The limit stays in force until the child ends, so a last try made while closing
            // fails too.
            limit.rlim_cur = 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            store.setInt("lost", 5);
            store.waitIdle();  // fails, and says so once
            store.setInt("before", 9);  // fails too (not logged again) ...
            store.setInt("before", 1);  // ... and is reverted to what the file holds
        }
        // One error for the first failed write and one from the close, and both name 'lost'.
        CHILD_CHECK(log.errors().size() == 2);
        CHILD_CHECK(log.errorsContaining("'lost'") == 2);
        CHILD_CHECK(log.errorsContaining("'before'") == 0);
        // The last message is the one from the close. It counts one change and not two, because
        // 'before' is back at 1, the value in the file, and has nothing left to save.
        CHILD_CHECK(log.errors().back().find("1 preference change") != std::string::npos);
        return "";
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.report;
    EXPECT_EQ(child.report, "");
}

TEST_F(PreferenceStoreTest, FolderThatCannotBeCreatedRunsInMemory) {
    // A file in the middle of the path stops the folders from being created, again for root as
    // well.
    writeBytes(dir_.path() / "blocker", "a file, not a folder");
    const fs::path path = dir_.path() / "blocker" / "sub" / "prefs.db";
    PreferenceStore store(path, log_.sink());
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.path(), path);
    EXPECT_GE(log_.errorsContaining(path.string()), 1u) << log_.dump();
    EXPECT_EQ(store.getInt("a"), 0);
    store.setInt("a", 4);
    store.setInt("b", 5);
    store.deleteKey("b");
    EXPECT_EQ(store.getInt("a"), 4);
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(log_.errors().size(), 1u) << log_.dump();  // no per-write spam
}

TEST_F(PreferenceStoreTest, PathThatIsAFolderRunsInMemoryAndIsLeftAlone) {
    // A folder at the store's own path cannot be opened as a database, yet it must not be handled
    // like a corrupt file: moving it aside would move the user's files.
    fs::create_directory(db());
    writeBytes(db() / "inside", "keep me");
    PreferenceStore store(db(), log_.sink());
    EXPECT_FALSE(store.persistent());
    EXPECT_GE(log_.errorsContaining(db().string()), 1u) << log_.dump();
    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_TRUE(fs::is_directory(db()));
    EXPECT_EQ(readBytes(db() / "inside"), "keep me");
    EXPECT_TRUE(corruptCopies(db()).empty());
}

// ---------------------------------------------------------------------------------------------
// Several keys as one change

TEST_F(PreferenceStoreTest, AFailureBetweenTwoKeysOfAChangeStoresNeither) {
    // Atomic because the store calls the fault hook from its own thread while the test changes the
    // flag.
    std::atomic<bool> failSecond{true};
    {
        // The hook is asked before a row is written, and returning true makes that write fail.
        // Failing at "b" alone lets the row for "a" go through, which shows whether the two belong
        // to one transaction.
        PreferenceStore store(db(), log_.sink(),
                              {.faultBeforeRow = [&](std::string_view key) { return failSecond && key == "b"; }});
        store.setInt("a", 1);
        store.waitIdle();
        const PreferenceStore::Entry change[] = {{"a", 2}, {"b", 2}};
        store.setInts(change);
        store.waitIdle();
        EXPECT_EQ(store.getInt("a"), 2);  // the game sees the change at once
        // Memory already holds 2, but the file still has the old 1: the row for "a" was undone
        // together with the failed "b".
        EXPECT_EQ(rawQueryOne(db(), "SELECT value FROM preferences WHERE key='a'"), "1");
        EXPECT_EQ(rawQueryOne(db(), "SELECT count(*) FROM preferences WHERE key='b'"), "0");
        EXPECT_EQ(log_.errorsContaining("injected"), 1u) << log_.dump();
        failSecond = false;
        // The change was kept as one unit after the failure, so both keys arrive in the file
        // together once writing works.
        store.waitIdle();
        EXPECT_EQ(rawQueryOne(db(), "SELECT value FROM preferences WHERE key='a'"), "2");
        EXPECT_EQ(rawQueryOne(db(), "SELECT value FROM preferences WHERE key='b'"), "2");
    }
}

TEST_F(PreferenceStoreTest, AKillBetweenTwoKeysOfAChangeStoresNeither) {
    // The first store is closed before the fork. A thread does not survive a fork in the child,
    // and an SQLite connection must not be carried across one.
    const fs::path path = db();
    {
        PreferenceStore store(path, log_.sink());
        store.setInt("a", 1);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Here the hook kills the whole process right before the row for "b", with no chance to
        // roll back. Recovery has to come from what the file and its -wal hold at the next open.
        PreferenceStore store(path, qb::LogSink{}, {.faultBeforeRow = [](std::string_view key) {
                                  if (key == "b") ::raise(SIGKILL);
                                  return false;
                              }});
        const PreferenceStore::Entry change[] = {{"a", 2}, {"b", 2}};
        store.setInts(change);
        // Keeps the child alive until the write has been tried. If it gets past this line no kill
        // took place, and the parent's check of the signal fails.
        store.waitIdle();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    PreferenceStore store(path, log_.sink());
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_FALSE(store.hasKey("b"));
}

// ---------------------------------------------------------------------------------------------
// A store that recovers

TEST_F(PreferenceStoreTest, AStoreLockedAtLaunchIsReadOnceItCanBeAndKeepsTheRunsChanges) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("coins", 700);
        store.setInt("Sound", 0);
    }
    // A second connection that plays another program holding the file while the store opens.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone keeps out writers but lets others read. Together with the
    // exclusive locking mode readers are shut out too, and the SELECT makes sure that the file is
    // really in use.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM preferences;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    log_.clear();
    {
        PreferenceStore store(db(), log_.sink());
        EXPECT_FALSE(store.loaded());
        // 700 is in the file but could not be read, so the key counts as missing for now.
        EXPECT_EQ(store.getInt("coins"), 0);
        store.setInt("Sound", 1);
        store.setInt("levelNumber", 4);
        store.waitIdle();  // still locked: nothing is written over the unread file
        EXPECT_FALSE(store.loaded());
        EXPECT_EQ(log_.errorsContaining(db().string()), 1u) << log_.dump();

        ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        // In exclusive locking mode the locks outlast the COMMIT, so the connection has to be
        // closed before the store can get in.
        sqlite3_close(holder);
        EXPECT_TRUE(store.waitSaved(kRetriesLandWithin)) << "the store tries again by itself";
        EXPECT_TRUE(store.loaded());
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("coins"), 700);       // read, not replaced by an empty store
        EXPECT_EQ(store.getInt("Sound"), 1);         // the run's change wins over the stored 0
        EXPECT_EQ(store.getInt("levelNumber"), 4);
    }
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("coins"), 700);
    EXPECT_EQ(store.getInt("Sound"), 1);
    EXPECT_EQ(store.getInt("levelNumber"), 4);
    EXPECT_TRUE(corruptCopies(db()).empty());
}

TEST_F(PreferenceStoreTest, AStoreOpenedOnAFullDiskBecomesWritableWhenSpaceComesBack) {
    {
        PreferenceStore store(db(), log_.sink());
        store.setInt("coins", 300);
    }
    const fs::path path = db();
    // The file is made in the parent, before any limit, so the child starts with a sound database
    // that it can read but not set up for writing.
    const ChildResult child = runInChild([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return "getrlimit failed";
        const rlimit original = limit;
        limit.rlim_cur = 0;  // no file may grow: the -shm index cannot be made
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
        {
            PreferenceStore store(path, log.sink());
            CHILD_CHECK(!store.persistent());
            // Reading still works without any room to write, so the stored value is available from
            // the start.
            CHILD_CHECK(store.getInt("coins") == 300);
            store.setInt("coins", 500);
            store.waitIdle();
            // The store has tried again by now and must not claim to be persistent before a try
            // succeeds.
            CHILD_CHECK(!store.persistent());
            if (::setrlimit(RLIMIT_FSIZE, &original) != 0) return "setrlimit restore failed";
            CHILD_CHECK(store.waitSaved(kRetriesLandWithin));
            // The same store object moves from read-only to writable; the game does not have to
            // reopen it.
            CHILD_CHECK(store.persistent());
            CHILD_CHECK(store.getInt("coins") == 500);
        }
        LogCapture reopenLog;
        PreferenceStore store(path, reopenLog.sink());
        CHILD_CHECK(store.getInt("coins") == 500);
        CHILD_CHECK(reopenLog.errors().empty());
        return "";
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.report;
    EXPECT_EQ(child.report, "");
}

TEST_F(PreferenceStoreTest, ATableWithoutAUniqueKeyIsMovedAside) {
    // Column names and types fit, but nothing stops the same key from appearing twice. With both 1
    // and 2 stored for 'a' there is no one right value, so neither is loaded.
    ASSERT_EQ(rawExec(db(), "CREATE TABLE preferences(key TEXT, value INTEGER);"
                            "INSERT INTO preferences VALUES('a', 1), ('a', 2);"),
              "");
    {
        PreferenceStore store(db(), log_.sink());
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.hasKey("a"));
        store.setInt("a", 3);
    }
    EXPECT_EQ(corruptCopies(db()).size(), 1u) << log_.dump();
    // The message must give this particular reason, not just say that the layout is wrong.
    EXPECT_EQ(log_.errorsContaining("unique key"), 1u) << log_.dump();
    PreferenceStore store(db(), log_.sink());
    EXPECT_EQ(store.getInt("a"), 3);
}

// ---------------------------------------------------------------------------------------------
// Without a thread of its own (a page with one thread): writes in the caller's, retries on a timer

// A timer fired by hand: only the test decides when a retry comes.
class HandTimer final : public qb::RetryTimer {
public:
    // Holds one callback at a time: a new call replaces the one that was waiting. The delays are
    // kept after firing or cancelling, so a test can check the whole series.
    void callAfter(std::chrono::milliseconds delay, std::function<void()> due) override {
        delays.push_back(delay);
        due_ = std::move(due);
    }
    void cancel() override { due_ = nullptr; }
    bool set() const { return static_cast<bool>(due_); }
    // Takes the callback out before running it, because a retry that fails calls callAfter again
    // from inside due(). Clearing due_ afterwards would throw that new retry away. A moved-from
    // std::function has no defined content, hence the explicit null. A callback must be set, or
    // the call throws std::bad_function_call.
    void fire() {
        auto due = std::move(due_);
        due_ = nullptr;
        due();
    }

    std::vector<std::chrono::milliseconds> delays;

private:
    std::function<void()> due_;
};

// Which threads the store told of its writes.
struct WriteListener {
    // The callback points back to this object, so the listener has to outlive the store. The
    // thread is noted at the moment of the call, which is the point of recording it here.
    std::function<void(const fs::path&)> listen() {
        return [this](const fs::path& file) {
            std::lock_guard lock(mutex);
            files.push_back(file);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Locked because the store's thread may be adding an entry. The tests read files and threads
    // directly only once the store is closed.
    std::size_t told() {
        std::lock_guard lock(mutex);
        return files.size();
    }

    std::mutex mutex;
    std::vector<fs::path> files;
    std::vector<std::thread::id> threads;
};

// The key goes into the SQL text as it is, so it must not contain a single quote. A key without a
// row gives "<error>".
std::string storedValue(const fs::path& db, const std::string& key) {
    return rawQueryOne(db, "SELECT value FROM preferences WHERE key='" + key + "'");
}

TEST_F(PreferenceStoreTest, InTheCallersThreadEachChangeIsInTheFileWhenTheCallReturns) {
    // Shared, because the store is handed the timer and the test goes on looking at it.
    auto timer = std::make_shared<HandTimer>();
    WriteListener listener;
    {
        PreferenceStore store(db(), log_.sink(), {.callerThread = timer, .fileWritten = listener.listen()});
        EXPECT_EQ(listener.told(), 1u) << "the open, which made the file";
        store.setInt("coins", 200);
        EXPECT_EQ(storedValue(db(), "coins"), "200");
        EXPECT_EQ(listener.told(), 2u);
        const PreferenceStore::Entry change[] = {{"coins", 150}, {"Tractor2", 1}};
        store.setInts(change);
        EXPECT_EQ(storedValue(db(), "coins"), "150");
        EXPECT_EQ(storedValue(db(), "Tractor2"), "1");
        store.setInt("coins", 150);  // nothing new: no write
        store.deleteKey("Tractor2");
        EXPECT_EQ(rawQueryOne(db(), "SELECT count(*) FROM preferences WHERE key='Tractor2'"), "0");
        // One for the open, one for setInt, one for setInts and one for deleteKey. The two keys of
        // setInts share one commit, and the repeated 150 adds nothing.
        EXPECT_EQ(listener.told(), 4u);
        // With no time to wait, this is true only if everything is already saved.
        EXPECT_TRUE(store.waitSaved(std::chrono::steady_clock::duration::zero()));
        EXPECT_FALSE(timer->set());
    }
    EXPECT_TRUE(log_.errors().empty()) << log_.dump();
    // Compares with a list of the same length filled with the expected path, which checks all
    // entries at once. The next line does the same for the threads.
    EXPECT_EQ(listener.files, std::vector<fs::path>(listener.files.size(), db()));
    EXPECT_EQ(listener.threads, std::vector<std::thread::id>(listener.threads.size(), std::this_thread::get_id()));
}

TEST_F(PreferenceStoreTest, InTheCallersThreadAFailedWriteIsRetriedOnTheTimerWithGrowingWaits) {
    auto timer = std::make_shared<HandTimer>();
    WriteListener listener;
    // A plain bool is enough, since the hook runs in this same thread.
    bool full = true;
    PreferenceStore store(db(), log_.sink(),
                          {.faultBeforeRow = [&](std::string_view) { return full; }, .callerThread = timer, .fileWritten = listener.listen()});
    store.setInt("coins", 200);
    EXPECT_EQ(store.getInt("coins"), 200);
    // The file exists, but the failed transaction left no row for the key.
    EXPECT_EQ(storedValue(db(), "coins"), "<error>");
    EXPECT_FALSE(store.waitSaved(std::chrono::hours(1)));  // returns at once: nothing else could save it
    ASSERT_TRUE(timer->set());
    // Both of these tries fail, and each sets the timer again, which is why the next fire() finds
    // a callback.
    timer->fire();
    timer->fire();
    EXPECT_EQ(log_.errorsContaining("'coins'"), 1u) << log_.dump();
    full = false;
    timer->fire();
    EXPECT_EQ(storedValue(db(), "coins"), "200");
    EXPECT_TRUE(store.waitSaved(std::chrono::steady_clock::duration::zero()));
    EXPECT_FALSE(timer->set());
    // The failed setInt asks for 200 ms, the first fire for 400 and the second for 800. The third
    // succeeds and asks for nothing, so the list ends there.
    EXPECT_EQ(timer->delays, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200), std::chrono::milliseconds(400),
                                                                      std::chrono::milliseconds(800)}));
    EXPECT_EQ(listener.told(), 2u) << "the open and the one commit that landed";
    EXPECT_EQ(log_.errors().size(), 1u) << log_.dump();
}

TEST_F(PreferenceStoreTest, InTheCallersThreadClosingMakesALastTryAndNamesWhatIsLost) {
    // Both cases start with a failed write; they differ in whether the try made while closing can
    // succeed.
    struct Case {
        const char* name;
        bool fullAtClose;
        const char* stored;   // what the file holds afterwards
        std::size_t errors;
    };
    for (const Case& c : {Case{"space back before the close", false, "7", 1}, Case{"still full at the close", true, "<error>", 2}}) {
        SCOPED_TRACE(c.name);
        // Starts each case without the file, so that a 7 stored by the first cannot be read in the
        // second. On the first round there is nothing to remove, which is not an error.
        fs::remove(db());
        log_.clear();
        auto timer = std::make_shared<HandTimer>();
        bool full = true;
        {
            PreferenceStore store(db(), log_.sink(), {.faultBeforeRow = [&](std::string_view) { return full; }, .callerThread = timer});
            store.setInt("level", 7);
            // Set before the closing brace, because the last try happens in the store's
            // destructor.
            full = c.fullAtClose;
        }
        EXPECT_FALSE(timer->set()) << "no retry is left to call a store that is gone";
        EXPECT_EQ(storedValue(db(), "level"), c.stored);
        EXPECT_EQ(log_.errors().size(), c.errors) << log_.dump();
        // The failed write accounts for one error in both cases, so one less than the total is the
        // number of loss reports: 0 when space came back, 1 when it did not.
        EXPECT_EQ(log_.errorsContaining("are lost: 'level'"), c.errors - 1) << log_.dump();
    }
}

TEST_F(PreferenceStoreTest, OnItsOwnThreadTheStoreTellsOfEachCommitAfterItLands) {
    WriteListener listener;
    std::string storedWhenTold;
    {
        PreferenceStore store(db(), log_.sink(), {.fileWritten = [&](const fs::path& file) {
                                  // One call so far means the open has been reported and this one
                                  // is about setInt. Reading the file here, inside the callback,
                                  // shows whether the commit was in place before the store told of
                                  // it.
                                  if (listener.told() == 1) storedWhenTold = storedValue(file, "coins");
                                  // Recorded after the test above, as adding the entry first would
                                  // change the count. told() has released the mutex by then, so
                                  // listen() can lock it again.
                                  listener.listen()(file);
                              }});
        store.setInt("coins", 300);
        store.waitIdle();
        EXPECT_EQ(listener.told(), 2u);
    }
    // Read after the store is gone, when its thread can no longer write to the string.
    EXPECT_EQ(storedWhenTold, "300");
    EXPECT_NE(listener.threads.back(), std::this_thread::get_id());
}

}  // namespace
