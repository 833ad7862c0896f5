// Keyboard accelerators of menu items, parsed from texts such as
// "CmdOrCtrl+Shift+T": tokens split at "+", the last one the key, the others
// modifiers (case-insensitive). A text that does not parse gives nothing and
// the item simply has no shortcut.
//
// Modifiers: "CmdOrCtrl"/"CommandOrControl" (Control on this platform),
// "Ctrl"/"Control", "Shift", "Alt"/"Option", "Super"/"Cmd"/"Command"/"Meta".
// Keys (case-insensitive), by canonical name:
//   "A".."Z", "0".."9", the punctuation keys "-", "=", "[", "]", ";", "'",
//   ",", ".", "/", "\\", "`", "Space", "Up", "Down", "Left", "Right",
//   "F1".."F24", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert",
//   "Home", "End", "PageUp", "PageDown".
// "Plus" names the key that carries "+" and "=", so "CmdOrCtrl+Plus" is
// Control with "="; `keypad_alias` is then set and a backend may accept the
// keypad's plus key for the same item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::shell {

enum Modifier : std::uint8_t {
  MOD_SHIFT = 1,
  MOD_CONTROL = 2,
  MOD_ALT = 4,
  MOD_SUPER = 8,
};

struct Accelerator {
  std::uint8_t modifiers = 0;  // a set of Modifier bits
  std::string key;             // the canonical key name, listed above
  bool keypad_alias = false;   // true for "Plus": the keypad's "+" may also trigger it
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

std::optional<Accelerator> parse_accelerator(std::string_view text);

}  // namespace korvane::shell
