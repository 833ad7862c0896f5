/*
 * Parses accelerator text such as "CmdOrCtrl+Shift+F5" into modifier bits and one canonical key
 * name. The text is split on '+'. Every token but the last must be a modifier word from the table,
 * compared without regard to case, and their bits are ORed together. The last token goes through
 * the key tables: a single character, a named key, or a function key from F1 to F24. Any unknown
 * word anywhere makes the whole parse give nothing.
 */
#include "shell/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace korvane::shell {
namespace {

// Each byte goes to std::tolower through unsigned char, so bytes above 127 never reach it as
// negative values.
std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct ModifierWord {
  std::string_view word;  // lower case
  std::uint8_t bits;
};

// CmdOrCtrl is the Command key on macOS and Control everywhere else.
constexpr std::array MODIFIERS{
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

// Several spellings map to one canonical name, so "ArrowUp" and "up" both yield "Up", and "minus"
// yields the same "-" that a literal '-' token would.
constexpr std::array NAMED_KEYS{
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

constexpr std::string_view PUNCTUATION = "-=[];',./\\`";

// Receives an already lower-cased word. Only "f" followed by one or two digits, without a leading
// zero, passes the shape check, and the range check then keeps 1 to 24. So "f12" gives "F12",
// while "f0", "f05" and "f25" give nothing.
std::optional<std::string> function_key(std::string_view word) {
  if (word.size() < 2 || word.size() > 3 || word[0] != 'f' || word[1] == '0')
    return std::nullopt;
  int number = 0;
  for (char c : word.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 24)
    return std::nullopt;
  return "F" + std::to_string(number);
}

std::optional<std::string> canonical_key(std::string_view token) {
  // A one-character token is taken literally: "a" becomes "A", "7" and "/" stay as written, and
  // any other character such as "!" is refused.
  if (token.size() == 1) {
    const auto c = static_cast<unsigned char>(token[0]);
    if (std::isalpha(c))
      return std::string(1, static_cast<char>(std::toupper(c)));
    if (std::isdigit(c) || PUNCTUATION.find(token[0]) != std::string_view::npos) {
      return std::string(token);
    }
    return std::nullopt;
  }
  const std::string word = lower(token);
  for (const auto& named : NAMED_KEYS) {
    if (named.word == word)
      return std::string(named.key);
  }
  return function_key(word);
}

}  // namespace

std::optional<Accelerator> parse_accelerator(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) {
      tokens.push_back(text.substr(start));
      break;
    }
    tokens.push_back(text.substr(start, plus - start));
    start = plus + 1;
  }
  Accelerator accelerator;
  // The loop stops one short of the end because the last token is the key, so "Ctrl+Alt+K" reads
  // "Ctrl" and "Alt" here. An empty token, as in "Ctrl++", matches no modifier and refuses the
  // whole text.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string word = lower(tokens[i]);
    const auto* modifier =
        std::ranges::find_if(MODIFIERS, [&](const ModifierWord& m) { return m.word == word; });
    if (modifier == MODIFIERS.end())
      return std::nullopt;
    accelerator.modifiers |= modifier->bits;
  }
  const std::string_view last = tokens.back();
  // "Plus" names the key that shares its place with '=', so "Shift+Plus" yields key "=" with the
  // keypad alias flag set and skips the key tables.
  if (lower(last) == "plus") {
    accelerator.key.push_back('=');
    accelerator.keypad_alias = true;
    return accelerator;
  }
  // Empty text leaves one empty token, which no table matches, so it also gives nothing.
  auto key = canonical_key(last);
  if (!key)
    return std::nullopt;
  accelerator.key = std::move(*key);
  return accelerator;
}

}  // namespace korvane::shell
