// The menu's accelerator texts as GTK shortcuts.
#include "accelerator_keys.h"

#include <gtest/gtest.h>

namespace korvane::shell::gtk {
namespace {

struct Case {
  const char* text;
  std::vector<GdkShortcut> shortcuts;
};

constexpr auto CONTROL = GDK_CONTROL_MASK;
constexpr auto NONE = GdkModifierType(0);

const Case CASES[] = {
    {"CmdOrCtrl+Shift+T", {{GDK_KEY_t, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)}}},
    // Command and Control are both Control here.
    {"CmdOrCtrl+Ctrl+F", {{GDK_KEY_f, CONTROL}}},
    {"Shift+N", {{GDK_KEY_n, GDK_SHIFT_MASK}}},
    {"T", {{GDK_KEY_t, NONE}}},
    {"Space", {{GDK_KEY_space, NONE}}},
    {"CmdOrCtrl+-", {{GDK_KEY_minus, CONTROL}}},
    {"CmdOrCtrl+0", {{GDK_KEY_0, CONTROL}}},
    {"CmdOrCtrl+[", {{GDK_KEY_bracketleft, CONTROL}}},
    {"CmdOrCtrl+]", {{GDK_KEY_bracketright, CONTROL}}},
    // "Plus" is the "=" key, with the keypad's plus and the plus sign as aliases.
    {"CmdOrCtrl+Plus",
     {{GDK_KEY_equal, CONTROL}, {GDK_KEY_KP_Add, CONTROL}, {GDK_KEY_plus, CONTROL}}},
    {"Down", {{GDK_KEY_Down, NONE}}},
    {"Alt+F12", {{GDK_KEY_F12, GDK_MOD1_MASK}}},
    {"Super+PageDown", {{GDK_KEY_Page_Down, GDK_SUPER_MASK}}},
};

TEST(GdkShortcuts, FollowTheAcceleratorText) {
  for (const auto& [text, shortcuts] : CASES) {
    const auto accelerator = parse_accelerator(text);
    ASSERT_TRUE(accelerator) << text;
    EXPECT_EQ(gdk_shortcuts(*accelerator), shortcuts) << text;
  }
}

TEST(GdkShortcuts, OnlySpaceAndTheArrowsComeFromThePage) {
  for (const char* key : {"Space", "Up", "Down", "Left", "Right"})
    EXPECT_TRUE(is_page_key(key)) << key;
  for (const char* key : {"PageUp", "T", "Home", "Enter"})
    EXPECT_FALSE(is_page_key(key)) << key;
}

}  // namespace
}  // namespace korvane::shell::gtk
