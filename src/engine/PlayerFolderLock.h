#pragma once
// One game per player folder: an advisory lock on a file in the folder, held for the run.
// The system drops it when the process ends, however it ends.
#include <filesystem>
#include <optional>
#include <string>

namespace qb {

class PlayerFolderLock {
public:
    // The lock, or why the game must not start: another game holds it. A folder that cannot
    // hold the lock file gives no lock and no refusal.
    static PlayerFolderLock acquire(const std::filesystem::path& folder);
    ~PlayerFolderLock();
    PlayerFolderLock(PlayerFolderLock&& other) noexcept;
    PlayerFolderLock& operator=(PlayerFolderLock&&) = delete;
    PlayerFolderLock(const PlayerFolderLock&) = delete;

    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }

    static constexpr const char* kFileName = "quellbrook.lock";

private:
    PlayerFolderLock(int fd, std::string refusal) : fd_(fd), refusal_(std::move(refusal)) {}
    int fd_ = -1;
    std::string refusal_;
};

} // namespace qb
