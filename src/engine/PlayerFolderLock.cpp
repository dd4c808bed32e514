#include "engine/PlayerFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qb {

PlayerFolderLock PlayerFolderLock::acquire(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that cannot hold the lock file cannot be written either: its store keeps to
    // memory or reads only, and the game says so itself.
    if (fd < 0) return PlayerFolderLock(-1, {});
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return PlayerFolderLock(fd, {});
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) return PlayerFolderLock(-1, {});
    return PlayerFolderLock(-1, "another Quellbrook is already running on the player folder " + folder.string() +
                                    "; close it first, or pass another folder with --data-dir");
}

PlayerFolderLock::PlayerFolderLock(PlayerFolderLock&& other) noexcept : fd_(other.fd_), refusal_(std::move(other.refusal_)) {
    other.fd_ = -1;
}

PlayerFolderLock::~PlayerFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace qb
