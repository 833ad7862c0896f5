#include "class_syntax.h"

#include <fmt/format.h>

namespace korvane::platform::urlpattern {
namespace {

// Punctuators that may not appear twice in a row in a class; "--" and "&&"
// are its set operations, the others are reserved.
constexpr std::string_view kDoubledPunctuators = "&!#$%*+,.:;<=>?@^`~-";
// Characters that a class must escape.
constexpr std::string_view kSyntaxCharacters = "(){}/|";
// Escapes that may take a braced argument: "\p{L}", "\u{1F600}".
constexpr std::string_view kBracedEscapes = "pPu";

// One character class, read from just after its "[".
class ClassReader {
 public:
  ClassReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  // Reads the class up to and past its "]"; `next` then tells where the
  // expression goes on.
  std::optional<std::string> read() {
    if (peek(0) == '^')
      ++at_;
    if (peek(0) == ']')
      return "an empty character class";
    bool may_start_range = false;
    bool ends_range = false;
    while (at_ < text_.size() && text_[at_] != ']') {
      const char c = text_[at_];
      if (c == '[')
        return "a class inside a character class";
      if (c == '\\' && peek(1) == 'q' && peek(2) == '{')
        return "a string (\\q{...}) in a character class";
      if (peek(1) == c && kDoubledPunctuators.find(c) != std::string_view::npos) {
        return fmt::format("\"{}{}\" in a character class", c, c);
      }
      if (kSyntaxCharacters.find(c) != std::string_view::npos)
        return fmt::format("an unescaped \"{}\" in a character class", c);
      if (c == '-') {
        if (!may_start_range || at_ + 1 == text_.size() || peek(1) == ']')
          return "a \"-\" that joins no range in a character class";
        ++at_;
        may_start_range = false;
        ends_range = true;
        continue;
      }
      skip_character();
      may_start_range = !ends_range;
      ends_range = false;
    }
    ++at_;
    return std::nullopt;
  }

  std::size_t next() const { return at_; }

 private:
  char peek(std::size_t ahead) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }

  void skip_character() {
    if (text_[at_] != '\\') {
      ++at_;
      return;
    }
    const bool braced = kBracedEscapes.find(peek(1)) != std::string_view::npos && peek(2) == '{';
    if (!braced) {
      at_ += 2;
      return;
    }
    const std::size_t close = text_.find('}', at_);
    at_ = close == std::string_view::npos ? text_.size() : close + 1;
  }

  std::string_view text_;
  std::size_t at_;
};

}  // namespace

std::optional<std::string> unsupported_class_syntax(std::string_view expression) {
  std::size_t at = 0;
  while (at < expression.size()) {
    if (expression[at] == '\\') {
      at += 2;
    } else if (expression[at] == '[') {
      ClassReader reader(expression, at + 1);
      if (auto problem = reader.read())
        return problem;
      at = reader.next();
    } else {
      ++at;
    }
  }
  return std::nullopt;
}

}  // namespace korvane::platform::urlpattern
