// Replacing a file's contents so that a reader sees either the old text or
// the new, never a part of the new: the text goes to a temporary file in the
// same directory, is flushed to disk, and is then renamed over the old file.
// A symbolic link is followed: its final target is replaced and the link
// stays. The temporary file is "<target>.tmp", the same for every save, held
// under an exclusive lock from opening to rename; a save cut short leaves
// that one file, which the next save takes over.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/error.h"

namespace korvane::window_state {

// The system calls a replacement makes; a test swaps one for a failing one.
struct FileCalls {
  ssize_t (*write)(int fd, const void* data, size_t size) = ::write;
  int (*fsync)(int fd) = ::fsync;
  int (*rename)(const char* from, const char* to) = ::rename;
};

// Replaces the contents of `path` with `text`. The new file has the old
// one's permissions plus the owner's read and write. On failure the
// temporary file is removed and `path` is left as it was; the error names
// the step. A save of another process in progress makes this one fail.
[[nodiscard]] shell::Result<void> replace_file(const std::filesystem::path& path,
                                               std::string_view text, const FileCalls& calls = {});

}  // namespace korvane::window_state
