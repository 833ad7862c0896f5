#include "shell/paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace korvane::shell {
namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppConfigDir, FollowsXdgConfigHomeThenHomeThenTheUserDatabase) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string database_home = user->pw_dir;
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"/x/config", "/home/a", "/x/config/com.korvane.desktop"},
      {"relative/config", "/home/a", "/home/a/.config/com.korvane.desktop"},
      {"", "/home/a", "/home/a/.config/com.korvane.desktop"},
      {std::nullopt, "/home/a", "/home/a/.config/com.korvane.desktop"},
      {std::nullopt, "", database_home + "/.config/com.korvane.desktop"},
      {std::nullopt, std::nullopt, database_home + "/.config/com.korvane.desktop"},
  };
  for (const auto& c : cases) {
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    const ScopedEnv home("HOME", c.home);
    auto dir = app_config_dir("com.korvane.desktop");
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->string(), c.expected)
        << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace korvane::shell
