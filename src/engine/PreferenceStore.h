#pragma once

// Persistent key -> int preference store backed by one SQLite file (PreferenceFile).
//
// * Reads come from memory. A change updates memory at once and is queued for the store's own
//   thread, which writes it as a committed, synced transaction (WAL + synchronous=FULL), in
//   the order the changes were made; no change waits on the disk in the caller's thread.
// * setInts() is one change: after a crash the file holds all of its keys or none of them.
//   Changes still waiting are written together, so each stays whole and order is kept.
// * A change that fails (full disk, a file-size limit, the file locked or read-only) stays in
//   memory and is tried again in the background until it lands; so is the open of a file that
//   was locked, read-only or on a full disk. A file locked at launch is read once it can be,
//   with the run's changes laid over what it holds.
// * Corrupt or foreign files are moved aside as <name>.corrupt-YYYYMMDD-HHMMSS[-N] and a fresh
//   store starts; a folder that cannot be made keeps the store in memory for the run.
// * waitIdle() blocks until every change made so far is in the file or its latest try failed:
//   tests and the driver use it to see the store settled. The destructor makes a last try and
//   names what could not be saved.
// * Thread-safe. The sink may be called from the store's thread; it must not call the store.
// * Given a RetryTimer, the store has no thread: each change is written in the caller's thread
//   before setInt() returns, and the timer brings the retries. The store is then used from
//   that one thread only.

#include "engine/PreferenceFile.h"
#include "engine/RetryTimer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qb {

using LogSink = std::function<void(LogLevel, const std::string&)>;

struct PreferenceStoreOptions {
    PreferenceFile::FaultBeforeRow faultBeforeRow{};   // tests: make a row of a commit fail
    // Tests: each change its own commit, as when the store's thread keeps up with every call;
    // otherwise what waits is committed together.
    bool oneChangePerCommit = false;
    // Where the writes run: empty, the store's own thread; a timer, the caller's thread.
    std::shared_ptr<RetryTimer> callerThread{};
    // Told after each write that may have changed the file (a commit, or an open, which may
    // create it or move a corrupt one aside), from the thread that made it; it must not call the store.
    std::function<void(const std::filesystem::path&)> fileWritten{};
};

class PreferenceStore {
public:
    using Entry = std::pair<std::string_view, int>;

    // Opens (creating if needed) the SQLite file at `path`; its folder is created too.
    PreferenceStore(std::filesystem::path path, LogSink sink, PreferenceStoreOptions options = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key) const;                // missing -> 0
    int getInt(std::string_view key, int fallback) const;  // missing -> fallback
    bool hasKey(std::string_view key) const;
    std::vector<std::string> keys() const;                 // sorted (byte-wise)
    void setInt(std::string_view key, int value);
    void setInts(std::span<const Entry> entries);          // all or nothing on disk
    void deleteKey(std::string_view key);                  // for the automation driver
    void flush();     // asks the store's thread to try what is waiting now; does not wait
    void waitIdle();  // until every change so far is written or its latest try failed
    // Tests: until every change so far is in the file, asking for no attempt, so only the
    // store's own retries can get it there; false when `limit` passes first.
    bool waitSaved(std::chrono::steady_clock::duration limit);
    bool persistent() const;  // whether changes can reach the file right now
    bool loaded() const;      // whether the file's values have been read
    const std::filesystem::path& path() const;

private:
    void change(PreferenceChanges changes);
    bool settled() const;   // everything in the file; under the mutex
    bool retryDue() const;  // something left that a later attempt may manage; under the mutex
    void run();
    void attemptHere();     // without a thread: an attempt now, and the timer for what is left
    void armRetry();
    void finishAttempt(std::uint64_t serving);   // under the mutex
    void attemptSafely();
    void attempt();
    void tellWritten() const;
    bool reopen();   // whether the file could be opened
    void reportWriteFailure(const PreferenceFile::WriteFailure& failure);
    void reportLost();
    void log(LogLevel level, const std::string& message) const;

    LogSink sink_;
    std::function<void(const std::filesystem::path&)> fileWritten_;
    PreferenceFile file_;

    mutable std::mutex mutex_;             // guards everything down to the thread
    std::condition_variable wake_;         // the thread: work, a request, or the stop
    std::condition_variable attempted_;    // waitIdle: an attempt finished
    PreferenceValues values_;              // what the game sees
    std::vector<PreferenceChanges> queue_; // changes the thread has not taken yet
    const bool oneChangePerCommit_;
    std::uint64_t requested_ = 0;          // attempts asked for by flush/waitIdle
    std::uint64_t finished_ = 0;           // the latest request an attempt has served
    bool stopping_ = false;
    bool attempting_ = false;              // the thread is trying what it took
    bool failing_ = false;                 // the latest attempt left changes unsaved
    bool loaded_ = false;
    bool writable_ = false;
    std::chrono::steady_clock::duration retryDelay_;

    // The thread's own.
    PreferenceChanges unsaved_;            // taken from the queue, not yet in the file
    PreferenceValues onDisk_;              // what the file holds, as far as the store knows
    std::set<int> reportedFailureKinds_;
    const std::shared_ptr<RetryTimer> timer_;   // set: no thread
    std::thread thread_;
};

}  // namespace qb
