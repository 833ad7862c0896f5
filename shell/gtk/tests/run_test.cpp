// Building the application without a display fails, with a text that says so.
#include <gtest/gtest.h>

#include <cstdlib>

#include "context/app_context.h"
#include "shell/builder.h"

namespace korvane::shell {
namespace {

TEST(Run, WithoutADisplayTheBuildFailsAndSaysSo) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  bool set_up = false;
  Builder builder;
  builder.setup([&](App&) -> Result<void> {
    set_up = true;
    return {};
  });
  const auto failed = std::move(builder).run(context::run_context_build());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "cannot open a display: DISPLAY is not set");
  EXPECT_FALSE(set_up);
}

}  // namespace
}  // namespace korvane::shell
