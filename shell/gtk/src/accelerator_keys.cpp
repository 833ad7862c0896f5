#include "accelerator_keys.h"

#include <array>
#include <charconv>

namespace korvane::shell::gtk {

namespace {

struct NamedKey {
  std::string_view name;
  guint keyval;
};

constexpr std::array NAMED_KEYS{
    NamedKey{"-", GDK_KEY_minus},        NamedKey{"=", GDK_KEY_equal},
    NamedKey{"[", GDK_KEY_bracketleft},  NamedKey{"]", GDK_KEY_bracketright},
    NamedKey{";", GDK_KEY_semicolon},    NamedKey{"'", GDK_KEY_apostrophe},
    NamedKey{",", GDK_KEY_comma},        NamedKey{".", GDK_KEY_period},
    NamedKey{"/", GDK_KEY_slash},        NamedKey{"\\", GDK_KEY_backslash},
    NamedKey{"`", GDK_KEY_grave},        NamedKey{"Space", GDK_KEY_space},
    NamedKey{"Up", GDK_KEY_Up},          NamedKey{"Down", GDK_KEY_Down},
    NamedKey{"Left", GDK_KEY_Left},      NamedKey{"Right", GDK_KEY_Right},
    NamedKey{"Enter", GDK_KEY_Return},   NamedKey{"Escape", GDK_KEY_Escape},
    NamedKey{"Tab", GDK_KEY_Tab},        NamedKey{"Backspace", GDK_KEY_BackSpace},
    NamedKey{"Delete", GDK_KEY_Delete},  NamedKey{"Insert", GDK_KEY_Insert},
    NamedKey{"Home", GDK_KEY_Home},      NamedKey{"End", GDK_KEY_End},
    NamedKey{"PageUp", GDK_KEY_Page_Up}, NamedKey{"PageDown", GDK_KEY_Page_Down},
};

guint keyval_of(std::string_view key) {
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
    return GDK_KEY_a + static_cast<guint>(key[0] - 'A');
  }
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    return GDK_KEY_0 + static_cast<guint>(key[0] - '0');
  }
  if (key.size() >= 2 && key[0] == 'F') {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
    if (error == std::errc() && end == key.data() + key.size() && number >= 1 && number <= 24) {
      return GDK_KEY_F1 + (number - 1);
    }
  }
  for (const auto& [name, keyval] : NAMED_KEYS) {
    if (name == key)
      return keyval;
  }
  return 0;
}

GdkModifierType modifiers_of(std::uint8_t modifiers) {
  unsigned mask = 0;
  if (modifiers & MOD_SHIFT)
    mask |= GDK_SHIFT_MASK;
  if (modifiers & MOD_CONTROL)
    mask |= GDK_CONTROL_MASK;
  if (modifiers & MOD_ALT)
    mask |= GDK_MOD1_MASK;
  if (modifiers & MOD_SUPER)
    mask |= GDK_SUPER_MASK;
  return static_cast<GdkModifierType>(mask);
}

}  // namespace

std::vector<GdkShortcut> gdk_shortcuts(const Accelerator& accelerator) {
  const guint keyval = keyval_of(accelerator.key);
  if (keyval == 0)
    return {};
  const GdkModifierType modifiers = modifiers_of(accelerator.modifiers);
  std::vector<GdkShortcut> shortcuts{{keyval, modifiers}};
  if (accelerator.keypad_alias) {
    shortcuts.push_back({GDK_KEY_KP_Add, modifiers});
    shortcuts.push_back({GDK_KEY_plus, modifiers});
  }
  return shortcuts;
}

bool is_page_key(std::string_view key) {
  return key == "Space" || key == "Up" || key == "Down" || key == "Left" || key == "Right";
}

}  // namespace korvane::shell::gtk
