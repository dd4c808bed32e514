// Benchmarks for qb::PreferenceStore: one durable setInt (a committed, fsync'ed SQLite
// transaction, waited for), one setInt as the frame sees it with the file locked by another
// process, and one getInt (in-memory map lookup).
//
// The store lives under std::filesystem::temp_directory_path() (honours TMPDIR), so point
// TMPDIR at the disk you care about: on tmpfs an fsync costs nothing and setInt looks cheap.
#include "engine/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class BenchDir {
public:
    BenchDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("qb-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    fs::path db() const { return path_ / "prefs.db"; }

private:
    fs::path path_;
};

int errorsSeen = 0;
qb::LogSink countingSink() {
    return [](qb::LogLevel level, const std::string&) {
        if (level == qb::LogLevel::Error) ++errorsSeen;
    };
}

void fillSettings(qb::PreferenceStore& store, int count) {
    for (int i = 0; i < count; ++i) store.setInt("settings.option." + std::to_string(i), i);
}

// One durable write of a changed value, waited for: its own transaction, one fsync of the -wal file.
void BM_SetIntDurable(benchmark::State& state) {
    BenchDir dir;
    qb::PreferenceStore store(dir.db(), countingSink());
    if (!store.persistent()) {
        state.SkipWithError("store is not persistent");
        return;
    }
    fillSettings(store, 64);
    int value = 0;
    for (auto _ : state) {
        store.setInt("settings.audio.volume", ++value);
        store.waitIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a write costs the frame that makes it, while another process holds the file's lock:
// the store's thread waits for the lock, the caller does not.
void BM_SetIntWhileTheFileIsLocked(benchmark::State& state) {
    BenchDir dir;
    qb::PreferenceStore store(dir.db(), countingSink());
    fillSettings(store, 64);
    store.waitIdle();
    sqlite3* holder = nullptr;
    sqlite3_open(dir.db().c_str(), &holder);
    sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM preferences;", nullptr,
                 nullptr, nullptr);
    int value = 0;
    for (auto _ : state) store.setInt("settings.audio.volume", ++value);
    state.SetItemsProcessed(state.iterations());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}
BENCHMARK(BM_SetIntWhileTheFileIsLocked)->Unit(benchmark::kMicrosecond);

// Writing the value a key already has skips SQLite entirely.
void BM_SetIntUnchanged(benchmark::State& state) {
    BenchDir dir;
    qb::PreferenceStore store(dir.db(), countingSink());
    fillSettings(store, 64);
    store.setInt("settings.audio.volume", 80);
    for (auto _ : state) store.setInt("settings.audio.volume", 80);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntUnchanged);

// One read of a present key among 64.
void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    qb::PreferenceStore store(dir.db(), countingSink());
    fillSettings(store, 64);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("settings.option.32"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

// One read of a missing key, with a fallback.
void BM_GetIntMissing(benchmark::State& state) {
    BenchDir dir;
    qb::PreferenceStore store(dir.db(), countingSink());
    fillSettings(store, 64);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("settings.option.missing", 7));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntMissing);

// Opening an existing store of 64 keys (integrity check + load), for startup cost.
void BM_Open64Keys(benchmark::State& state) {
    BenchDir dir;
    {
        qb::PreferenceStore store(dir.db(), countingSink());
        fillSettings(store, 64);
    }
    for (auto _ : state) {
        qb::PreferenceStore store(dir.db(), countingSink());
        benchmark::DoNotOptimize(store.getInt("settings.option.1"));
    }
}
BENCHMARK(BM_Open64Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
