/*
 * Answers reads from a map in memory and carries changes to the file in separate attempts.
 * change() updates values_ and appends to queue_; attempt() moves the queue into unsaved_, reopens
 * the file if needed, commits, and records the result in onDisk_. Attempts run on the store's own
 * thread, or, when a timer was given, in the calling thread and from that timer. mutex_ guards
 * what callers and attempts share; unsaved_ and onDisk_ belong to whoever runs the attempt.
 * Changes that fail to save stay in unsaved_ for the next attempt.
 */
#include "engine/PreferenceStore.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace qb {
namespace {

constexpr auto kFirstRetry = std::chrono::milliseconds(100);
constexpr auto kLongestRetry = std::chrono::seconds(2);
constexpr std::size_t kMaxNamedKeys = 10;

// A key without a value is erased; erasing one that is absent does nothing.
void applyChanges(PreferenceValues& values, const PreferenceChanges& changes) {
    for (const auto& [key, value] : changes) {
        if (value)
            values.insert_or_assign(key, *value);
        else if (const auto it = values.find(key); it != values.end())
            values.erase(it);
    }
}

// The later change wins, including a deletion over a value, so callers must merge oldest first.
void merge(PreferenceChanges& into, PreferenceChanges&& changes) {
    for (auto& [key, value] : changes) into.insert_or_assign(key, value);
}

// Whether `value` for `key` is already what the file holds.
bool alreadyStored(const PreferenceValues& onDisk, const std::string& key, const std::optional<int>& value) {
    const auto it = onDisk.find(key);
    // A deletion never counts as stored: onDisk_ lacks rows skipped at load, so a missing key does
    // not prove that the file has none.
    return value ? it != onDisk.end() && it->second == *value : false;
}

std::string keyList(const PreferenceChanges& changes) {
    std::string list;
    std::size_t shown = 0;
    for (const auto& entry : changes) {
        // Twelve changes give ten names followed by ", ...".
        if (shown++ == kMaxNamedKeys) {
            list += ", ...";
            break;
        }
        list += (list.empty() ? "" : ", ") + quotePreferenceKey(entry.first);
    }
    return list;
}

} // namespace

// The first open runs here in the caller's thread, so stored values are readable as soon as the
// constructor returns. No lock is needed, because no other thread exists yet.
PreferenceStore::PreferenceStore(std::filesystem::path path, LogSink sink, PreferenceStoreOptions options)
    : sink_(std::move(sink)), fileWritten_(std::move(options.fileWritten)),
      file_(std::move(path), [this](LogLevel level, const std::string& text) { log(level, text); },
            std::move(options.faultBeforeRow)),
      oneChangePerCommit_(options.oneChangePerCommit), retryDelay_(kFirstRetry), timer_(std::move(options.callerThread)) {
    try {
        if (auto stored = file_.open(false)) {
            // values_ is what the game sees and onDisk_ what the file is known to hold; they part
            // as soon as something changes.
            values_ = *stored;
            onDisk_ = std::move(*stored);
            loaded_ = true;
            tellWritten();
        }
    } catch (const std::exception& e) {
        log(LogLevel::Error, "PreferenceStore: unexpected error opening " + quotePath(file_.path()) + ": " + e.what() +
                                 "; preferences are kept in memory for this run");
    }
    writable_ = file_.writable();
    if (!timer_) {
        // Comes last, since run() at once uses the members set above.
        thread_ = std::thread(&PreferenceStore::run, this);
    } else if (retryDue()) {
        armRetry();
    }
}

// Both ways make one more attempt before what is still unsaved gets reported. With a thread, run()
// makes it after seeing stopping_, and join() waits for it.
PreferenceStore::~PreferenceStore() {
    if (timer_) {
        // Keeps a pending retry from calling into a store that is going away.
        timer_->cancel();
        attemptSafely();   // the last try
    } else {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    reportLost();
}

// reopen() logs while holding mutex_, so the sink should not call back into the store.
void PreferenceStore::log(LogLevel level, const std::string& message) const {
    if (!sink_) return;
    try {
        sink_(level, message);
    } catch (...) {
        // A failing sink must not take the store (or a destructor) down.
    }
}

// Follows a successful commit and also each successful open, even a read-only one. mutex_ is not
// held here.
void PreferenceStore::tellWritten() const {
    if (!fileWritten_) return;
    try {
        fileWritten_(file_.path());
    } catch (...) {
        // As with the sink: the listener's failure is not the store's.
    }
}

int PreferenceStore::getInt(std::string_view key) const { return getInt(key, 0); }

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::vector<std::string> PreferenceStore::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);  // std::map order: byte-wise
    return out;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    const Entry entry{key, value};
    setInts({&entry, 1});
}

// The entries form one change and are saved in one transaction. If a key appears twice, the last
// value counts.
void PreferenceStore::setInts(std::span<const Entry> entries) {
    PreferenceChanges changes;
    for (const auto& [key, value] : entries) changes.insert_or_assign(std::string(key), value);
    change(std::move(changes));
}

// Always queued, even for a key memory lacks: the file may hold a row for it that was skipped at load.
void PreferenceStore::deleteKey(std::string_view key) {
    PreferenceChanges changes;
    changes.emplace(std::string(key), std::nullopt);
    change(std::move(changes));
}

void PreferenceStore::change(PreferenceChanges changes) {
    {
        std::lock_guard lock(mutex_);
        // A deletion is news in any case, a value just when it differs from memory. One such entry
        // is enough to queue the whole set.
        const bool news = std::any_of(changes.begin(), changes.end(), [&](const auto& entry) {
            const auto it = values_.find(entry.first);
            return !entry.second || it == values_.end() || it->second != *entry.second;
        });
        if (!news) return;  // memory holds it already, so the file has it or will
        applyChanges(values_, changes);
        queue_.push_back(std::move(changes));
    }
    // The lock is released by now, which matters because attemptHere() takes it again.
    if (timer_) attemptHere();
    else wake_.notify_one();
}

void PreferenceStore::flush() {
    {
        std::lock_guard lock(mutex_);
        // A new request number makes an attempt due even when the queue is empty or an earlier
        // failure is waiting out its delay.
        ++requested_;
    }
    if (timer_) attemptHere();
    else wake_.notify_one();
}

// True once everything is saved, false if `limit` runs out first.
bool PreferenceStore::waitSaved(std::chrono::steady_clock::duration limit) {
    std::unique_lock lock(mutex_);
    // Without a thread nothing can change while the caller waits: the retries come on the timer.
    if (timer_) return settled();
    return attempted_.wait_for(lock, limit, [&] { return settled(); });
}

// Call with mutex_ held. attempting_ is needed because an attempt empties queue_ before its
// changes reach the file.
bool PreferenceStore::settled() const { return queue_.empty() && !attempting_ && !failing_ && loaded_ && writable_; }

// Besides unsaved changes, a file that is unread or open read-only is reason to try again, unless
// no open can work.
bool PreferenceStore::retryDue() const { return file_.worthRetrying() && (failing_ || !loaded_ || !writable_); }

// Waits for one attempt to finish, not for it to succeed.
void PreferenceStore::waitIdle() {
    std::unique_lock lock(mutex_);
    if (settled()) return;
    if (timer_) {
        // attemptHere() locks mutex_ itself.
        lock.unlock();
        attemptHere();
        return;
    }
    // If requested_ was 4 the ticket is 5. An attempt already running serves at most 4, so its end
    // does not release this wait.
    const std::uint64_t ticket = ++requested_;
    wake_.notify_one();
    attempted_.wait(lock, [&] { return finished_ >= ticket; });
}

bool PreferenceStore::persistent() const {
    std::lock_guard lock(mutex_);
    return writable_;
}

bool PreferenceStore::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

const std::filesystem::path& PreferenceStore::path() const { return file_.path(); }

// The store's thread: an attempt whenever a change comes in or one is asked for; while
// something is left to do, another after a wait that doubles up to two seconds.
void PreferenceStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // While saving fails, a new change alone does not end the wait; it goes along with the
        // next retry or request.
        const auto due = [&] { return stopping_ || requested_ > finished_ || (!failing_ && !queue_.empty()); };
        if (retryDue())
            wake_.wait_for(lock, retryDelay_, due);
        else
            wake_.wait(lock, due);
        // Read before the attempt, so a stop that arrives during it still gets a further round for
        // the latest changes.
        const bool stop = stopping_;
        // Read before the queue is taken: the attempt serves every change made before this request.
        const std::uint64_t serving = requested_;
        attempting_ = true;
        lock.unlock();
        attemptSafely();
        lock.lock();
        finishAttempt(serving);
        if (stop) return;
    }
}

// One round of what run() does, in the calling thread, with the timer in place of the wait.
void PreferenceStore::attemptHere() {
    std::uint64_t serving = 0;
    {
        std::lock_guard lock(mutex_);
        serving = requested_;
        attempting_ = true;
    }
    attemptSafely();
    std::lock_guard lock(mutex_);
    finishAttempt(serving);
    if (retryDue())
        armRetry();
    else
        timer_->cancel();
}

void PreferenceStore::armRetry() {
    timer_->callAfter(std::chrono::duration_cast<std::chrono::milliseconds>(retryDelay_), [this] { attemptHere(); });
}

void PreferenceStore::finishAttempt(std::uint64_t serving) {
    // Changes left waiting when taken one by one are still part of the request.
    if (!oneChangePerCommit_ || queue_.empty() || failing_) finished_ = std::max(finished_, serving);
    attempting_ = false;
    // After a first failure the wait is 200 ms, then 400, 800, 1600 and from there 2000. An
    // attempt that leaves nothing unsaved sets it back to 100.
    retryDelay_ = failing_ ? std::min<std::chrono::steady_clock::duration>(retryDelay_ * 2, kLongestRetry) : kFirstRetry;
    attempted_.notify_all();
}

// An exception leaving run() would end the process, so it is logged here.
void PreferenceStore::attemptSafely() {
    try {
        attempt();
    } catch (const std::exception& e) {
        log(LogLevel::Error, std::string("PreferenceStore: unexpected error while saving: ") + e.what());
    }
}

// mutex_ is held just to take the queue and to set the result, so readers do not wait for the
// disk.
void PreferenceStore::attempt() {
    {
        std::lock_guard lock(mutex_);
        const auto taken = static_cast<std::ptrdiff_t>(oneChangePerCommit_ ? std::min<std::size_t>(1, queue_.size()) : queue_.size());
        // Taken oldest first, so the newest value for a key replaces earlier ones, including those
        // left from a failed attempt.
        for (auto it = queue_.begin(); it != queue_.begin() + taken; ++it) merge(unsaved_, std::move(*it));
        queue_.erase(queue_.begin(), queue_.begin() + taken);
    }
    if ((!loaded_ || !writable_) && file_.worthRetrying() && reopen()) tellWritten();
    // A value changed from 3 to 5 and back to 3 needs no write if the file still holds 3.
    std::erase_if(unsaved_, [&](const auto& entry) { return alreadyStored(onDisk_, entry.first, entry.second); });
    bool saved = unsaved_.empty();
    // A file not read yet is never written: its values come first.
    if (!saved && loaded_ && file_.worthRetrying()) {
        if (const auto failure = file_.commit(unsaved_)) {
            reportWriteFailure(*failure);
        } else {
            // onDisk_ has to follow each commit, or the filter above would compare with outdated
            // values.
            for (const auto& [key, value] : unsaved_) {
                if (value) onDisk_.insert_or_assign(key, *value);
                else onDisk_.erase(key);
            }
            unsaved_.clear();
            saved = true;
            tellWritten();
        }
    }
    std::lock_guard lock(mutex_);
    // Also true when changes wait because the file has not been read yet.
    failing_ = !saved;
}

// The file could not be read or written before; it may now. A file read for the first time
// takes the run's changes over what it holds; one read before keeps what the game saw.
bool PreferenceStore::reopen() {
    // Quiet, because retries would repeat the same message every few seconds or faster.
    auto stored = file_.open(true);
    if (!stored) return false;
    std::lock_guard lock(mutex_);
    if (!loaded_) {
        PreferenceValues values = *stored;
        // Unsaved changes are older than queued ones, so they go first. With a=1, b=2 in the file
        // and a=5 set in this run, the game now sees a=5, b=2.
        applyChanges(values, unsaved_);
        for (const auto& changes : queue_) applyChanges(values, changes);
        values_ = std::move(values);
        log(LogLevel::Info, "PreferenceStore: read " + std::to_string(stored->size()) + " stored value(s) from " +
                                quotePath(file_.path()) + " now that it can be opened");
    } else {
        // Memory wins over a file that changed meanwhile: with a=1 in memory and a=3, b=2 in the
        // file, a=1 is written and b deleted.
        for (const auto& [key, value] : values_) {
            if (!alreadyStored(*stored, key, value)) unsaved_.insert_or_assign(key, value);
        }
        for (const auto& entry : *stored) {
            if (!values_.contains(entry.first)) unsaved_.insert_or_assign(entry.first, std::nullopt);
        }
    }
    onDisk_ = std::move(*stored);
    loaded_ = true;
    writable_ = file_.writable();
    return true;
}

void PreferenceStore::reportWriteFailure(const PreferenceFile::WriteFailure& failure) {
    // One line per primary code for the life of the store: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, the same kind as SQLITE_BUSY.
    if (!reportedFailureKinds_.insert(failure.code & 0xff).second) return;
    log(LogLevel::Error, "PreferenceStore: could not save " + keyList(unsaved_) + " to " + quotePath(file_.path()) +
                             ": " + failure.message +
                             "; the values are kept in memory and tried again in the background"
                             "; further failures of this kind are not logged");
}

void PreferenceStore::reportLost() {
    // Deleting a key that the file is not known to hold loses nothing, so it is not reported.
    std::erase_if(unsaved_, [&](const auto& entry) { return !entry.second && !onDisk_.contains(entry.first); });
    if (unsaved_.empty()) return;
    log(LogLevel::Error, "PreferenceStore: " + std::to_string(unsaved_.size()) +
                             " preference change(s) made this run could not be saved to " + quotePath(file_.path()) +
                             " and are lost: " + keyList(unsaved_));
}

}  // namespace qb
