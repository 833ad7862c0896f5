#include "window_state/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "temp_dir.h"

namespace korvane::window_state {
namespace {

using testing::read_text;
using testing::TempDir;
using testing::write_text;

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    names.push_back(item.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

struct FailingCase {
  const char* name;
  FileCalls calls;
};

void PrintTo(const FailingCase& value, std::ostream* out) {
  *out << value.name;
}

class ReplaceFileFailure : public ::testing::TestWithParam<FailingCase> {};

TEST_P(ReplaceFileFailure, LeavesTheOldFileWhole) {
  const TempDir dir;
  const auto path = dir.path() / ".window-state.json";
  write_text(path, "old text");

  const auto result = replace_file(path, std::string(10000, 'n'), GetParam().calls);

  ASSERT_FALSE(result.has_value());
  EXPECT_FALSE(result.error().message.empty());
  EXPECT_EQ(read_text(path), "old text");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{".window-state.json"});
}

ssize_t write_half_then_fail(int fd, const void* data, size_t size) {
  static bool wrote = false;
  wrote = !wrote;
  if (!wrote) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReplaceFileFailure,
    ::testing::Values(FailingCase{"DiskFullWhileWriting", {.write = write_half_then_fail}},
                      FailingCase{"WriteWritesNothing",
                                  {.write = [](int, const void*, size_t) -> ssize_t { return 0; }}},
                      FailingCase{"FlushFails",
                                  {.fsync =
                                       [](int) {
                                         errno = EIO;
                                         return -1;
                                       }}},
                      FailingCase{"RenameFails",
                                  {.rename =
                                       [](const char*, const char*) {
                                         errno = EXDEV;
                                         return -1;
                                       }}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFile, WritesEveryByteThroughShortWrites) {
  const TempDir dir;
  const auto path = dir.path() / "file";
  write_text(path, "a much longer old text than the new one");
  const FileCalls one_byte_at_a_time{
      .write = [](int fd, const void* data, size_t) { return ::write(fd, data, 1); }};

  ASSERT_TRUE(replace_file(path, "new", one_byte_at_a_time).has_value());
  EXPECT_EQ(read_text(path), "new");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"file"});
}

TEST(ReplaceFile, KeepsThePermissionsOfTheOldFileAndLetsItsOwnerReadAndWrite) {
  using std::filesystem::perms;
  constexpr perms owner_rw = perms::owner_read | perms::owner_write;
  const std::pair<perms, perms> cases[] = {
      {perms::owner_read, owner_rw},
      {perms::none, owner_rw},
      {owner_rw | perms::group_read, owner_rw | perms::group_read},
      {perms::owner_all | perms::group_read | perms::others_read,
       perms::owner_all | perms::group_read | perms::others_read},
  };
  for (const auto& [old_mode, new_mode] : cases) {
    SCOPED_TRACE(static_cast<int>(old_mode));
    const TempDir dir;
    const auto path = dir.path() / "file";
    write_text(path, "old");
    std::filesystem::permissions(path, old_mode);

    ASSERT_TRUE(replace_file(path, "new").has_value());
    EXPECT_EQ(read_text(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), new_mode);
  }
}

TEST(ReplaceFile, WritesThroughSymbolicLinksToTheirTarget) {
  namespace fs = std::filesystem;
  const TempDir dir;
  fs::create_directory(dir.path() / "real");
  fs::create_directory(dir.path() / "config");
  const auto target = dir.path() / "real" / "state.json";
  write_text(target, "old");
  fs::create_symlink("../real/state.json", dir.path() / "config" / "middle");
  const auto link = dir.path() / "config" / ".window-state.json";
  fs::create_symlink("middle", link);

  ASSERT_TRUE(replace_file(link, "new").has_value());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(read_text(target), "new");
  EXPECT_EQ(names_in(dir.path() / "real"), std::vector<std::string>{"state.json"});
  EXPECT_EQ(names_in(dir.path() / "config"),
            (std::vector<std::string>{".window-state.json", "middle"}));

  // A link to a file not made yet makes it.
  const auto dangling = dir.path() / "dangling";
  fs::create_symlink(dir.path() / "real" / "made.json", dangling);
  ASSERT_TRUE(replace_file(dangling, "made").has_value());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
  EXPECT_EQ(read_text(dir.path() / "real" / "made.json"), "made");

  // A link that leads back to itself is an error, and stays as it was.
  const auto loop = dir.path() / "loop";
  fs::create_symlink("loop", loop);
  EXPECT_FALSE(replace_file(loop, "text").has_value());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(loop)));
}

TEST(ReplaceFile, TakesOverTheTemporaryFileOfSavesCutShort) {
  const TempDir dir;
  const auto path = dir.path() / ".window-state.json";
  write_text(path, "old");
  // Two runs, each killed while it writes.
  for (int run = 0; run < 2; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const FileCalls killed{.write = [](int, const void*, size_t) -> ssize_t { ::_exit(9); }};
      [[maybe_unused]] const auto ignored = replace_file(path, "cut short", killed);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
  }
  EXPECT_EQ(read_text(path), "old");
  EXPECT_EQ(names_in(dir.path()).size(), 2u);

  ASSERT_TRUE(replace_file(path, "new").has_value());
  EXPECT_EQ(read_text(path), "new");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{".window-state.json"});
}

// What a second save of the same file, started while the first one writes,
// returned.
std::filesystem::path second_save_path;
std::optional<shell::Result<void>> second_save;

ssize_t write_during_a_second_save(int fd, const void* data, size_t size) {
  if (!second_save) {
    second_save = replace_file(second_save_path, "second");
  }
  return ::write(fd, data, size);
}

TEST(ReplaceFile, FailsWhileAnotherSaveOfTheFileIsWriting) {
  const TempDir dir;
  second_save_path = dir.path() / "file";
  second_save.reset();
  write_text(second_save_path, "old");

  ASSERT_TRUE(
      replace_file(second_save_path, "first", {.write = write_during_a_second_save}).has_value());
  ASSERT_TRUE(second_save.has_value());
  ASSERT_FALSE(second_save->has_value());
  EXPECT_NE(second_save->error().message.find("in use by another save"), std::string::npos)
      << second_save->error().message;
  EXPECT_EQ(read_text(second_save_path), "first");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"file"});
}

TEST(ReplaceFile, FailsWhenTheDirectoryIsMissing) {
  const TempDir dir;
  const auto result = replace_file(dir.path() / "missing" / "file", "text");
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().message.find("missing"), std::string::npos) << result.error().message;
}

}  // namespace
}  // namespace korvane::window_state
