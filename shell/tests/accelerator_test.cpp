#include "shell/accelerator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace korvane::shell {
namespace {

struct Case {
  std::string_view text;
  std::optional<Accelerator> expected;
};

constexpr std::uint8_t CTRL = MOD_CONTROL;
constexpr std::uint8_t SHIFT = MOD_SHIFT;

// The same parse when compiling, as a program's own menu table uses it.
static_assert(parse_accelerator("CmdOrCtrl+Shift+T") == Accelerator{CTRL | SHIFT, "T"});
static_assert(parse_accelerator("ctrl+f12") == Accelerator{CTRL, "F12"});
static_assert(!parse_accelerator("Hyper+K"));

TEST(Accelerator, ParsesTheMenuBarTextsAndTheUsualNames) {
  const std::vector<Case> cases{
      // The menu bar's own texts.
      {"CmdOrCtrl+Shift+T", Accelerator{CTRL | SHIFT, "T"}},
      {"CmdOrCtrl+Ctrl+F", Accelerator{CTRL, "F"}},
      {"CmdOrCtrl+Shift+P", Accelerator{CTRL | SHIFT, "P"}},
      {"T", Accelerator{0, "T"}},
      {"CmdOrCtrl+Plus", Accelerator{CTRL, "=", true}},
      {"CmdOrCtrl+-", Accelerator{CTRL, "-"}},
      {"CmdOrCtrl+0", Accelerator{CTRL, "0"}},
      {"Space", Accelerator{0, "Space"}},
      {"Shift+N", Accelerator{SHIFT, "N"}},
      {"M", Accelerator{0, "M"}},
      {"Up", Accelerator{0, "Up"}},
      {"Down", Accelerator{0, "Down"}},
      {"CmdOrCtrl+[", Accelerator{CTRL, "["}},
      {"CmdOrCtrl+]", Accelerator{CTRL, "]"}},
      {"CmdOrCtrl+R", Accelerator{CTRL, "R"}},
      {"CmdOrCtrl+Shift+H", Accelerator{CTRL | SHIFT, "H"}},
      {"CmdOrCtrl+K", Accelerator{CTRL, "K"}},
      {"CmdOrCtrl+Shift+C", Accelerator{CTRL | SHIFT, "C"}},
      // Case does not matter, neither for modifiers nor for keys.
      {"cmdorctrl+SHIFT+t", Accelerator{CTRL | SHIFT, "T"}},
      {"shift+space", Accelerator{SHIFT, "Space"}},
      {"ctrl+plus", Accelerator{CTRL, "=", true}},
      // Other modifiers and keys.
      {"Alt+F4", Accelerator{MOD_ALT, "F4"}},
      {"Option+Left", Accelerator{MOD_ALT, "Left"}},
      {"Super+Tab", Accelerator{MOD_SUPER, "Tab"}},
      {"Control+F24", Accelerator{CTRL, "F24"}},
      {"CommandOrControl+PageDown", Accelerator{CTRL, "PageDown"}},
      {"Escape", Accelerator{0, "Escape"}},
      {"Shift+Backspace", Accelerator{SHIFT, "Backspace"}},
      {"Ctrl+=", Accelerator{CTRL, "="}},
      {"Ctrl+/", Accelerator{CTRL, "/"}},
      // Texts that do not parse: the item gets no shortcut.
      {"", std::nullopt},
      {"CmdOrCtrl+", std::nullopt},
      {"+", std::nullopt},
      {"Ctrl++", std::nullopt},
      {"Ctrl+Shift", std::nullopt},
      {"Hyper+K", std::nullopt},
      {"Ctrl+Comma2", std::nullopt},
      {"F0", std::nullopt},
      {"F25", std::nullopt},
      {"Ctrl+KK", std::nullopt},
      {"Ctrl+é", std::nullopt},
      {" Ctrl+K", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_accelerator(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace korvane::shell
