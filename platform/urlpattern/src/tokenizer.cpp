/*
 * Splits the decoded code points of a pattern string into tokens for the pattern parser. Tokenizer
 * walks the input once: index_ marks the start of the token being read, and next_index_ marks the
 * code point after the last one read. Each add records a token at index_ and moves index_ to where
 * the next token starts. Single code points are classified in run(), while backslashes, names and
 * regexp groups read ahead in their own methods. Errors either stop the run or, under the lenient
 * policy, become invalid_char tokens.
 */
#include "tokenizer.h"

#include <fmt/format.h>

#include "code_points.h"

namespace korvane::platform::urlpattern {
namespace {

bool is_ascii(char32_t c) {
  return c < 0x80;
}

class Tokenizer {
 public:
  Tokenizer(std::u32string_view input, TokenizePolicy policy) : input_(input), policy_(policy) {}

  [[nodiscard]] std::expected<std::vector<Token>, Error> run() {
    while (index_ < input_.size()) {
      seek_and_get_next(index_);
      switch (code_point_) {
        case U'*':
          add_with_default_position_and_length(TokenType::asterisk);
          continue;
        case U'+':
        case U'?':
          add_with_default_position_and_length(TokenType::other_modifier);
          continue;
        case U'\\':
          if (!escaped_char())
            return std::unexpected(error_);
          continue;
        case U'{':
          add_with_default_position_and_length(TokenType::open);
          continue;
        case U'}':
          add_with_default_position_and_length(TokenType::close);
          continue;
        case U':':
          if (!name())
            return std::unexpected(error_);
          continue;
        case U'(':
          if (!regexp())
            return std::unexpected(error_);
          continue;
        default:
          add_with_default_position_and_length(TokenType::character);
      }
    }
    // The end token is empty and sits at the input's length, so "ab" ends with an end token at
    // index 2.
    add_with_default_length(TokenType::end, index_, index_);
    return std::move(tokens_);
  }

 private:
  void get_next() {
    code_point_ = input_[next_index_];
    ++next_index_;
  }

  void seek_and_get_next(std::size_t index) {
    next_index_ = index;
    get_next();
  }

  // The token's index is the start of the whole construct, such as the ':' of a name, while its
  // value can be a narrower span.
  void add(TokenType type, std::size_t next_position, std::size_t value_position,
           std::size_t value_length) {
    tokens_.push_back({type, index_, std::u32string(input_.substr(value_position, value_length))});
    index_ = next_position;
  }

  void add_with_default_length(TokenType type, std::size_t next_position,
                               std::size_t value_position) {
    add(type, next_position, value_position, next_position - value_position);
  }

  void add_with_default_position_and_length(TokenType type) {
    add_with_default_length(type, next_index_, index_);
  }

  // False when the policy is strict: the error is kept and tokenizing stops.
  bool tokenizing_error(std::size_t next_position, std::size_t value_position,
                        std::string_view why) {
    // Under the lenient policy the invalid_char token spans value_position up to next_position,
    // and tokenizing resumes at next_position. For a name or regexp error that span is just the
    // ':' or the '('.
    if (policy_ == TokenizePolicy::strict) {
      error_ = Error{fmt::format("{} at position {}", why, index_)};
      return false;
    }
    add_with_default_length(TokenType::invalid_char, next_position, value_position);
    return true;
  }

  bool escaped_char() {
    // A backslash needs one more code point. "\*" gives an escaped_char token whose value is "*"
    // and which spans both code points.
    if (index_ == input_.size() - 1) {
      return tokenizing_error(next_index_, index_, "'\\' at the end of the pattern");
    }
    const std::size_t escaped_index = next_index_;
    get_next();
    add_with_default_length(TokenType::escaped_char, next_index_, escaped_index);
    return true;
  }

  bool name() {
    // Each code point after ':' is tested, the first one with the first-position rule. ":id/"
    // gives the name "id", and tokenizing goes on at '/'.
    std::size_t name_position = next_index_;
    const std::size_t name_start = name_position;
    while (name_position < input_.size()) {
      seek_and_get_next(name_position);
      if (!is_valid_name_code_point(code_point_, name_position == name_start))
        break;
      name_position = next_index_;
    }
    if (name_position <= name_start) {
      return tokenizing_error(name_start, index_, "':' without a group name");
    }
    add_with_default_length(TokenType::name, name_position, name_start);
    return true;
  }

  bool regexp() {
    std::size_t depth = 1;
    std::size_t regexp_position = next_index_;
    const std::size_t regexp_start = regexp_position;
    const auto fail = [&](std::string_view why) {
      return tokenizing_error(regexp_start, index_, why);
    };
    while (regexp_position < input_.size()) {
      seek_and_get_next(regexp_position);
      // Only ASCII is allowed inside a group, including code points after a backslash.
      if (!is_ascii(code_point_)) {
        return fail("a regular expression group holds a code point that is not ASCII");
      }
      // A group whose text begins with '?', such as "(?:a)", is rejected.
      if (regexp_position == regexp_start && code_point_ == U'?') {
        return fail("a regular expression group starts with '?'");
      }
      // An escaped code point such as "\)" is taken over without changing the depth.
      if (code_point_ == U'\\') {
        if (regexp_position == input_.size() - 1) {
          return fail("a regular expression group ends in '\\'");
        }
        get_next();
        if (!is_ascii(code_point_)) {
          return fail("a regular expression group holds a code point that is not ASCII");
        }
        regexp_position = next_index_;
        continue;
      }
      if (code_point_ == U')') {
        --depth;
        if (depth == 0) {
          regexp_position = next_index_;
          break;
        }
      } else if (code_point_ == U'(') {
        // A nested group must open with "(?", so only the outer parentheses capture. The following
        // code point is only peeked, and then next_index_ is reset so the scan reads it again
        // normally.
        ++depth;
        if (regexp_position == input_.size() - 1) {
          return fail("a regular expression group ends in '('");
        }
        const std::size_t temporary_position = next_index_;
        get_next();
        if (code_point_ != U'?') {
          return fail("a regular expression group holds a capturing group");
        }
        next_index_ = temporary_position;
      }
      regexp_position = next_index_;
    }
    if (depth != 0)
      return fail("an unclosed regular expression group");
    // regexp_position is just past the closing ')', so one is subtracted. "(ab)" at index 0 gives
    // start 1, position 4, length 2 and value "ab".
    const std::size_t regexp_length = regexp_position - regexp_start - 1;
    if (regexp_length == 0)
      return fail("an empty regular expression group");
    add(TokenType::regexp, regexp_position, regexp_start, regexp_length);
    return true;
  }

  std::u32string_view input_;
  TokenizePolicy policy_;
  std::vector<Token> tokens_;
  std::size_t index_ = 0;
  std::size_t next_index_ = 0;
  char32_t code_point_ = 0;
  Error error_;
};

}  // namespace

std::expected<std::vector<Token>, Error> tokenize(std::u32string_view input,
                                                  TokenizePolicy policy) {
  return Tokenizer(input, policy).run();
}

}  // namespace korvane::platform::urlpattern
