#include "window_state/atomic_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "unique_fd.h"

namespace korvane::window_state {
namespace {

// As many links as the system itself follows in one path.
constexpr int MAX_LINK_HOPS = 40;
// Tries to open the temporary file while other saves keep renaming it away.
constexpr int MAX_OPEN_ATTEMPTS = 8;

std::string error_text(std::string_view what, int err) {
  return fmt::format("{}: {}", what, std::system_category().message(err));
}

// The file that `path` names once every symbolic link on it is followed, so
// that a link is written through rather than replaced by a regular file.
[[nodiscard]] shell::Result<std::filesystem::path> final_target(std::filesystem::path path) {
  for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
      return path;
    }
    const auto target = std::filesystem::read_symlink(path, error);
    if (error) {
      return shell::fail(
          fmt::format("Couldn't read the link {}: {}", path.string(), error.message()));
    }
    path = path.parent_path() / target;
  }
  return shell::fail(error_text(fmt::format("Couldn't follow {}", path.string()), ELOOP));
}

bool names_file(const std::filesystem::path& name, const struct stat& file) {
  struct stat named {};
  return ::lstat(name.c_str(), &named) == 0 && named.st_dev == file.st_dev &&
         named.st_ino == file.st_ino;
}

// Opens the temporary file `temp`, empty, under an exclusive lock that lasts
// until the descriptor is closed. Every save of one file uses the same
// temporary name, so a save cut short leaves one file that the next save
// takes over. A save of another process that holds the lock is not waited
// for: this save fails instead.
[[nodiscard]] shell::Result<UniqueFd> open_temporary(const std::filesystem::path& temp) {
  for (int attempt = 0; attempt < MAX_OPEN_ATTEMPTS; ++attempt) {
    UniqueFd fd(::open(temp.c_str(),
                       O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
      const int err = errno;
      return shell::fail(error_text(fmt::format("Couldn't create {}", temp.string()), err));
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      return shell::fail(
          err == EWOULDBLOCK
              ? fmt::format("Couldn't save: {} is in use by another save", temp.string())
              : error_text(fmt::format("Couldn't lock {}", temp.string()), err));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
      const int err = errno;
      return shell::fail(error_text(fmt::format("Couldn't inspect {}", temp.string()), err));
    }
    if (!S_ISREG(opened.st_mode)) {
      return shell::fail(fmt::format("Couldn't use {}: not a regular file", temp.string()));
    }
    // The save that held the lock before may have renamed or removed the
    // file in the meantime; then the name is opened again.
    if (!names_file(temp, opened)) {
      continue;
    }
    if (::ftruncate(fd.get(), 0) != 0) {
      const int err = errno;
      return shell::fail(error_text(fmt::format("Couldn't empty {}", temp.string()), err));
    }
    return fd;
  }
  return shell::fail(
      fmt::format("Couldn't create {}: other saves keep replacing it", temp.string()));
}

// Makes the rename itself durable. A failure here leaves the new file in
// place, so it is not reported.
void sync_directory(const std::filesystem::path& dir) {
  const UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

}  // namespace

shell::Result<void> replace_file(const std::filesystem::path& path, std::string_view text,
                                 const FileCalls& calls) {
  const auto target = final_target(path);
  if (!target) {
    return std::unexpected(target.error());
  }
  std::filesystem::path temp = *target;
  temp += ".tmp";
  auto opened = open_temporary(temp);
  if (!opened) {
    return std::unexpected(opened.error());
  }
  UniqueFd fd = std::move(*opened);
  const auto give_up = [&temp](std::string_view what, int err) {
    auto error = shell::fail(error_text(what, err));
    ::unlink(temp.c_str());
    return error;
  };

  // The new file keeps the permissions of the one it replaces, but always
  // lets its owner read and write it, or it would never be read again.
  struct stat old_file {};
  if (::stat(target->c_str(), &old_file) != 0 && ::fstat(fd.get(), &old_file) != 0) {
    const int err = errno;
    return give_up(fmt::format("Couldn't inspect {}", temp.string()), err);
  }
  if (::fchmod(fd.get(), (old_file.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0) {
    const int err = errno;
    return give_up(fmt::format("Couldn't set the permissions of {}", temp.string()), err);
  }

  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = calls.write(fd.get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      const int err = written < 0 ? errno : EIO;
      return give_up(fmt::format("Couldn't write {}", temp.string()), err);
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (calls.fsync(fd.get()) != 0) {
    const int err = errno;
    return give_up(fmt::format("Couldn't flush {}", temp.string()), err);
  }
  // Renamed while the lock is still held, so that no other save writes into
  // the file once it bears the target's name.
  if (calls.rename(temp.c_str(), target->c_str()) != 0) {
    const int err = errno;
    return give_up(fmt::format("Couldn't rename {} to {}", temp.string(), target->string()), err);
  }
  sync_directory(target->parent_path());
  return {};
}

}  // namespace korvane::window_state
