#include "window_state/atomic_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "unique_fd.h"

namespace korvane::window_state {
namespace {

std::string error_text(std::string_view what, int err) {
  return fmt::format("{}: {}", what, std::system_category().message(err));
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

std::expected<void, std::string> replace_file(const std::filesystem::path& path,
                                              std::string_view text, const FileCalls& calls) {
  std::filesystem::path temp = path;
  temp += fmt::format(".{}.tmp", ::getpid());
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!fd.valid()) {
    const int err = errno;
    return std::unexpected(error_text(fmt::format("Couldn't create {}", temp.string()), err));
  }
  const auto fail = [&temp](std::string_view what, int err) {
    std::unexpected<std::string> error(error_text(what, err));
    ::unlink(temp.c_str());
    return error;
  };

  // The new file keeps the permissions of the one it replaces.
  struct stat old_file {};
  if (::stat(path.c_str(), &old_file) == 0 && ::fchmod(fd.get(), old_file.st_mode & 07777) != 0) {
    const int err = errno;
    return fail(fmt::format("Couldn't set the permissions of {}", temp.string()), err);
  }

  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = calls.write(fd.get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      const int err = written < 0 ? errno : EIO;
      return fail(fmt::format("Couldn't write {}", temp.string()), err);
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (calls.fsync(fd.get()) != 0) {
    const int err = errno;
    return fail(fmt::format("Couldn't flush {}", temp.string()), err);
  }
  if (fd.close() != 0) {
    const int err = errno;
    return fail(fmt::format("Couldn't close {}", temp.string()), err);
  }
  if (calls.rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    return fail(fmt::format("Couldn't rename {} to {}", temp.string(), path.string()), err);
  }
  sync_directory(path.parent_path());
  return {};
}

}  // namespace korvane::window_state
