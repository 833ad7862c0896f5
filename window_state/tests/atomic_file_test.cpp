#include "window_state/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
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
  EXPECT_FALSE(result.error().empty());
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

TEST(ReplaceFile, KeepsThePermissionsOfTheOldFile) {
  const TempDir dir;
  const auto path = dir.path() / "file";
  write_text(path, "old");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);

  ASSERT_TRUE(replace_file(path, "new").has_value());
  EXPECT_EQ(read_text(path), "new");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read);
}

TEST(ReplaceFile, FailsWhenTheDirectoryIsMissing) {
  const TempDir dir;
  const auto result = replace_file(dir.path() / "missing" / "file", "text");
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().find("missing"), std::string::npos) << result.error();
}

}  // namespace
}  // namespace korvane::window_state
