// Keyboard accelerators of menu items, parsed from texts such as
// "CmdOrCtrl+Shift+T": tokens split at "+", the last one the key, the others
// modifiers (case-insensitive). A text that does not parse gives nothing and
// the item simply has no shortcut. The parse is constexpr, so a program can
// prove its own texts when it is compiled:
//
//   static_assert(shell::parse_accelerator("CmdOrCtrl+Shift+T"));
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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
  std::string_view key;        // the canonical key name, listed above; static storage
  bool keypad_alias = false;   // true for "Plus": the keypad's "+" may also trigger it
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

namespace accelerator_grammar {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `token` is `word` (lower case), regardless of the token's case.
constexpr bool is_word(std::string_view token, std::string_view word) {
  if (token.size() != word.size())
    return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (ascii_lower(token[i]) != word[i])
      return false;
  }
  return true;
}

struct ModifierWord {
  std::string_view word;  // lower case
  std::uint8_t bits;
};

// CmdOrCtrl is the Command key on macOS and Control everywhere else.
inline constexpr std::array MODIFIERS{
    ModifierWord{"cmdorctrl", MOD_CONTROL},
    ModifierWord{"commandorcontrol", MOD_CONTROL},
    ModifierWord{"cmdorcontrol", MOD_CONTROL},
    ModifierWord{"commandorctrl", MOD_CONTROL},
    ModifierWord{"ctrl", MOD_CONTROL},
    ModifierWord{"control", MOD_CONTROL},
    ModifierWord{"shift", MOD_SHIFT},
    ModifierWord{"alt", MOD_ALT},
    ModifierWord{"option", MOD_ALT},
    ModifierWord{"super", MOD_SUPER},
    ModifierWord{"cmd", MOD_SUPER},
    ModifierWord{"command", MOD_SUPER},
    ModifierWord{"meta", MOD_SUPER},
};

struct KeyName {
  std::string_view word;  // lower case
  std::string_view key;   // canonical
};

inline constexpr std::array NAMED_KEYS{
    KeyName{"space", "Space"},    KeyName{"up", "Up"},          KeyName{"down", "Down"},
    KeyName{"left", "Left"},      KeyName{"right", "Right"},    KeyName{"arrowup", "Up"},
    KeyName{"arrowdown", "Down"}, KeyName{"arrowleft", "Left"}, KeyName{"arrowright", "Right"},
    KeyName{"enter", "Enter"},    KeyName{"return", "Enter"},   KeyName{"escape", "Escape"},
    KeyName{"esc", "Escape"},     KeyName{"tab", "Tab"},        KeyName{"backspace", "Backspace"},
    KeyName{"delete", "Delete"},  KeyName{"insert", "Insert"},  KeyName{"home", "Home"},
    KeyName{"end", "End"},        KeyName{"pageup", "PageUp"},  KeyName{"pagedown", "PageDown"},
    KeyName{"minus", "-"},        KeyName{"equal", "="},        KeyName{"comma", ","},
    KeyName{"period", "."},       KeyName{"slash", "/"},        KeyName{"backslash", "\\"},
    KeyName{"semicolon", ";"},    KeyName{"quote", "'"},        KeyName{"backquote", "`"},
    KeyName{"bracketleft", "["},  KeyName{"bracketright", "]"},
};

// The one-character keys by canonical name: letters in upper case.
inline constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view DIGITS = "0123456789";
inline constexpr std::string_view PUNCTUATION = "-=[];',./\\`";

inline constexpr std::array<std::string_view, 24> FUNCTION_KEYS{
    "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
};

constexpr std::optional<std::uint8_t> modifier_bits(std::string_view token) {
  for (const auto& modifier : MODIFIERS) {
    if (is_word(token, modifier.word))
      return modifier.bits;
  }
  return std::nullopt;
}

// "F1".."F24"; no leading zero.
constexpr std::optional<std::string_view> function_key(std::string_view token) {
  if (token.size() < 2 || token.size() > 3 || ascii_lower(token[0]) != 'f' || token[1] == '0')
    return std::nullopt;
  std::size_t number = 0;
  for (char c : token.substr(1)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number < 1 || number > FUNCTION_KEYS.size())
    return std::nullopt;
  return FUNCTION_KEYS[number - 1];
}

constexpr std::optional<std::string_view> canonical_key(std::string_view token) {
  if (token.size() == 1) {
    const char c = token[0];
    if (c >= 'a' && c <= 'z')
      return LETTERS.substr(static_cast<std::size_t>(c - 'a'), 1);
    if (c >= 'A' && c <= 'Z')
      return LETTERS.substr(static_cast<std::size_t>(c - 'A'), 1);
    if (c >= '0' && c <= '9')
      return DIGITS.substr(static_cast<std::size_t>(c - '0'), 1);
    if (const auto at = PUNCTUATION.find(c); at != std::string_view::npos)
      return PUNCTUATION.substr(at, 1);
    return std::nullopt;
  }
  for (const auto& named : NAMED_KEYS) {
    if (is_word(token, named.word))
      return named.key;
  }
  return function_key(token);
}

}  // namespace accelerator_grammar

constexpr std::optional<Accelerator> parse_accelerator(std::string_view text) {
  namespace grammar = accelerator_grammar;
  Accelerator accelerator;
  const std::size_t last_plus = text.rfind('+');
  if (last_plus != std::string_view::npos) {
    std::string_view modifiers = text.substr(0, last_plus);
    while (true) {
      const std::size_t plus = modifiers.find('+');
      const auto bits = grammar::modifier_bits(modifiers.substr(0, plus));
      if (!bits)
        return std::nullopt;
      accelerator.modifiers |= *bits;
      if (plus == std::string_view::npos)
        break;
      modifiers.remove_prefix(plus + 1);
    }
  }
  const std::string_view last =
      last_plus == std::string_view::npos ? text : text.substr(last_plus + 1);
  if (grammar::is_word(last, "plus")) {
    accelerator.key = "=";
    accelerator.keypad_alias = true;
    return accelerator;
  }
  const auto key = grammar::canonical_key(last);
  if (!key)
    return std::nullopt;
  accelerator.key = *key;
  return accelerator;
}

}  // namespace korvane::shell
