// The URL Pattern tokenizer: splits a pattern string into tokens.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace korvane::platform::urlpattern {

enum class TokenType {
  open,            // {
  close,           // }
  regexp,          // (...): the value is what lies between the parentheses
  name,            // :name: the value is the name
  character,       // a code point without special meaning
  escaped_char,    // \x: the value is x
  other_modifier,  // ? or +
  asterisk,        // *
  end,
  invalid_char,
};

struct Token {
  TokenType type = TokenType::invalid_char;
  std::size_t index = 0;  // of the token's first code point in the input
  std::u32string value;
};

// Strict policy fails at the first error; lenient policy turns the offending
// code points into an invalid_char token and goes on. The list always ends
// with an end token.
enum class TokenizePolicy { strict, lenient };

[[nodiscard]] std::expected<std::vector<Token>, Error> tokenize(std::u32string_view input,
                                                                TokenizePolicy policy);

}  // namespace korvane::platform::urlpattern
