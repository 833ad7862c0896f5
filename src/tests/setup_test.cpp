// `setup_app` on the headless backend: the window it creates, its log lines
// and each way it can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/page_scripts.h"
#include "app_test/log_capture.h"
#include "app_test/session.h"
#include "context/settings.h"
#include "shell/headless.h"

namespace korvane {
namespace {

namespace headless = shell::headless;
using app_test::LogLine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const LogLine SETTING_UP{"INFO", "korvane", "Setting up application menus and window"};
const LogLine SET_UP{"INFO", "korvane", "Application setup complete"};

std::string source_file(const std::string& path) {
  std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Setup, CreatesTheMainWindowWithBothPageScripts) {
  headless::clear_failures();
  app_test::LogCapture capture;
  auto session = app_test::start_program();
  ASSERT_TRUE(session) << session.error().text();
  EXPECT_THAT(capture.lines(), ElementsAre(SETTING_UP, SET_UP));

  shell::App& app = (*session)->app();
  ASSERT_EQ(app.windows().size(), 1u);
  const auto window = app.get_window("main");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->webview_label(), "main");
  EXPECT_EQ(window->current_url()->href(), "https://www.youtube.com/");
  EXPECT_EQ(window->title(), "YouTube");
  EXPECT_EQ(window->theme(), shell::Theme::Dark);
  const double scale = *window->scale_factor();
  EXPECT_EQ(window->inner_size(), (shell::PhysicalSize{static_cast<std::uint32_t>(1280 * scale),
                                                       static_cast<std::uint32_t>(720 * scale)}));
  EXPECT_EQ(headless::min_size(*window),
            (shell::PhysicalSize{static_cast<std::uint32_t>(480 * scale),
                                 static_cast<std::uint32_t>(360 * scale)}));
  EXPECT_EQ(window->is_fullscreen(), false);
  EXPECT_EQ(window->is_always_on_top(), false);
  // After the page-bridge scripts: the theme script, then the fullscreen
  // script, each for the main frame only.
  const auto scripts = headless::document_start_scripts(*window);
  ASSERT_GE(scripts.size(), 2u);
  EXPECT_EQ(scripts[scripts.size() - 2].text, THEME_SCRIPT);
  EXPECT_EQ(scripts.back().text, FULLSCREEN_SCRIPT);
  EXPECT_TRUE(scripts[scripts.size() - 2].main_frame_only);
  EXPECT_TRUE(scripts.back().main_frame_only);
}

TEST(Setup, PageScriptsAreTheSourceFilesBuiltAroundTheSiteDomain) {
  EXPECT_EQ(THEME_SCRIPT, source_file("src/scripts/theme.js"));
  EXPECT_EQ(FULLSCREEN_SCRIPT, source_file("src/scripts/fullscreen.js"));
  const std::string domain = "const SITE_DOMAIN = \"" + std::string(context::SITE_DOMAIN) + "\";";
  EXPECT_THAT(std::string(THEME_SCRIPT), HasSubstr(domain));
  EXPECT_THAT(std::string(FULLSCREEN_SCRIPT), HasSubstr(domain));
}

struct FailureCase {
  std::string operation;
  bool program_menu_installed;
};

TEST(Setup, FailuresEndTheHookWithTheShellsError) {
  for (const auto& c : {FailureCase{"create_menu_entry", false}, FailureCase{"set_menu", false},
                        FailureCase{"build_window", true}}) {
    SCOPED_TRACE(c.operation);
    headless::clear_failures();
    auto builder = app_test::program_builder();
    builder.setup([](shell::App&) -> shell::Result<void> { return {}; });
    auto session = app_test::start_program(std::move(builder));
    ASSERT_TRUE(session) << session.error().text();
    shell::App& app = (*session)->app();

    headless::inject_failure(c.operation, "boom");
    app_test::LogCapture capture;
    const auto set_up = setup_app(app);
    headless::clear_failures();
    ASSERT_FALSE(set_up);
    EXPECT_EQ(set_up.error().text(), "boom");
    EXPECT_THAT(capture.lines(), ElementsAre(SETTING_UP));
    EXPECT_THAT(app.windows(), IsEmpty());
    EXPECT_EQ(app.menu()->submenus.front().label == "View", c.program_menu_installed);
  }
}

}  // namespace
}  // namespace korvane
