/*
 * Splits a URL pattern constructor string into its component strings, following the Standard's
 * constructor-string parser. parse_constructor decodes the input into code points, tokenizes it
 * leniently, and hands both to ConstructorStringParser, whose run walks the tokens as a state
 * machine. component_start_ marks where the current component began, and change_state cuts the
 * text from there to the current token into result_. Tokens inside groups are skipped, so their
 * punctuation never switches state. The protocol is compiled on the spot to learn whether it can
 * match a special scheme, and that decides the authority and default-pathname handling.
 */
#include "constructor_parser.h"

#include <optional>

#include "canonicalize.h"
#include "component.h"
#include "platform/utf8.h"
#include "tokenizer.h"

namespace korvane::platform::urlpattern {
namespace {

// There is one state per component, plus init (before a protocol is seen), authority (before it is
// known whether userinfo is present) and done.
enum class State {
  init,
  protocol,
  authority,
  username,
  password,
  hostname,
  port,
  pathname,
  search,
  hash,
  done
};

class ConstructorStringParser {
 public:
  ConstructorStringParser(std::u32string input, std::vector<Token> tokens)
      : input_(std::move(input)), tokens_(std::move(tokens)) {}

  [[nodiscard]] std::expected<UrlPatternInit, Error> run() {
    while (token_index_ < tokens_.size()) {
      // This resets to 1 on every pass. change_state and rewind set it to 0, so a token that ends
      // a component is looked at again in the new state.
      token_increment_ = 1;
      if (tokens_[token_index_].type == TokenType::end) {
        if (state_ == State::init) {
          rewind();
          if (is_hash_prefix()) {
            change_state(State::hash, 1);
          } else if (is_search_prefix()) {
            change_state(State::search, 1);
          } else {
            change_state(State::pathname, 0);
          }
          token_index_ += token_increment_;
          continue;
        }
        // Authority only looks ahead for "@". If the text ends before one, everything after the
        // protocol is read again as the hostname.
        if (state_ == State::authority) {
          rewind_and_set_state(State::hostname);
          token_index_ += token_increment_;
          continue;
        }
        // Going to done saves the last component, with its text running up to the end token.
        change_state(State::done, 0);
        break;
      }
      if (is_group_open()) {
        ++group_depth_;
        token_index_ += token_increment_;
        continue;
      }
      // Inside a group, every token except the group's close is skipped. The close lowers the
      // depth and still goes through step, where it matches no separator.
      if (group_depth_ > 0) {
        if (is_group_close()) {
          --group_depth_;
        } else {
          token_index_ += token_increment_;
          continue;
        }
      }
      if (auto stepped = step(); !stepped)
        return std::unexpected(stepped.error());
      token_index_ += token_increment_;
    }
    // A hostname without port text means the default port, so the port becomes empty text rather
    // than staying absent.
    if (result_.hostname && !result_.port)
      result_.port = "";
    return std::move(result_);
  }

 private:
  [[nodiscard]] std::expected<void, Error> step() {
    switch (state_) {
      case State::init:
        // A plain ":" shows that the text so far was a protocol; rewinding lets the protocol state
        // read it again from the start.
        if (is_non_special_pattern_char(token_index_, U":"))
          rewind_and_set_state(State::protocol);
        break;
      case State::protocol:
        if (is_non_special_pattern_char(token_index_, U":")) {
          auto special = protocol_matches_a_special_scheme();
          if (!special)
            return std::unexpected(special.error());
          protocol_matches_special_scheme_ = *special;
          State next_state = State::pathname;
          std::size_t skip = 1;
          if (next_is_authority_slashes()) {
            next_state = State::authority;
            skip = 3;
          } else if (protocol_matches_special_scheme_) {
            next_state = State::authority;
          }
          change_state(next_state, skip);
        }
        break;
      case State::authority:
        // An "@" proves there is userinfo, so the authority is read again as the username. A "/",
        // "?" or "#" first means there is none, and it is read again as the hostname.
        if (is_non_special_pattern_char(token_index_, U"@")) {
          rewind_and_set_state(State::username);
        } else if (is_non_special_pattern_char(token_index_, U"/") || is_search_prefix() ||
                   is_hash_prefix()) {
          rewind_and_set_state(State::hostname);
        }
        break;
      case State::username:
        if (is_non_special_pattern_char(token_index_, U":")) {
          change_state(State::password, 1);
        } else if (is_non_special_pattern_char(token_index_, U"@")) {
          change_state(State::hostname, 1);
        }
        break;
      case State::password:
        if (is_non_special_pattern_char(token_index_, U"@"))
          change_state(State::hostname, 1);
        break;
      case State::hostname:
        // The bracket depth keeps the colons of an IPv6 literal such as "[::1]" from starting the
        // port.
        if (is_non_special_pattern_char(token_index_, U"[")) {
          ++hostname_ipv6_bracket_depth_;
        } else if (is_non_special_pattern_char(token_index_, U"]")) {
          --hostname_ipv6_bracket_depth_;
        } else if (is_non_special_pattern_char(token_index_, U":") &&
                   hostname_ipv6_bracket_depth_ == 0) {
          change_state(State::port, 1);
        } else if (is_non_special_pattern_char(token_index_, U"/")) {
          // The skip is 0 because the "/" belongs to the pathname.
          change_state(State::pathname, 0);
        } else if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::port:
        if (is_non_special_pattern_char(token_index_, U"/")) {
          change_state(State::pathname, 0);
        } else if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::pathname:
        if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::search:
        if (is_hash_prefix())
          change_state(State::hash, 1);
        break;
      case State::hash:
      case State::done:
        break;
    }
    return {};
  }

  std::optional<std::string>* component(State state) {
    switch (state) {
      case State::protocol:
        return &result_.protocol;
      case State::username:
        return &result_.username;
      case State::password:
        return &result_.password;
      case State::hostname:
        return &result_.hostname;
      case State::port:
        return &result_.port;
      case State::pathname:
        return &result_.pathname;
      case State::search:
        return &result_.search;
      case State::hash:
        return &result_.hash;
      case State::init:
      case State::authority:
      case State::done:
        break;
    }
    return nullptr;
  }

  static bool is_one_of(State state, std::initializer_list<State> states) {
    for (const State s : states) {
      if (s == state)
        return true;
    }
    return false;
  }

  void change_state(State new_state, std::size_t skip) {
    // The text of the component being left, from component_start_ to the current token, is saved
    // before the indices move.
    if (auto* slot = component(state_))
      *slot = make_component_string();
    if (state_ != State::init && new_state != State::done) {
      using enum State;
      if (is_one_of(state_, {protocol, authority, username, password}) &&
          is_one_of(new_state, {port, pathname, search, hash}) && !result_.hostname) {
        result_.hostname = "";
      }
      if (is_one_of(state_, {protocol, authority, username, password, hostname, port}) &&
          is_one_of(new_state, {search, hash}) && !result_.pathname) {
        result_.pathname = protocol_matches_special_scheme_ ? "/" : "";
      }
      if (is_one_of(state_, {protocol, authority, username, password, hostname, port, pathname}) &&
          new_state == hash && !result_.search) {
        result_.search = "";
      }
    }
    state_ = new_state;
    token_index_ += skip;
    // The new component starts at the token after the skipped separators.
    component_start_ = token_index_;
    token_increment_ = 0;
  }

  void rewind() {
    token_index_ = component_start_;
    token_increment_ = 0;
  }

  void rewind_and_set_state(State state) {
    rewind();
    state_ = state;
  }

  // Indices past the end read the last token, so lookahead such as next_is_authority_slashes stays
  // inside the vector.
  const Token& safe_token(std::size_t index) const {
    if (index < tokens_.size())
      return tokens_[index];
    return tokens_.back();
  }

  // Only character, escaped and invalid-character tokens count as separators; name, regexp,
  // wildcard and group tokens never do.
  bool is_non_special_pattern_char(std::size_t index, std::u32string_view value) const {
    const Token& token = safe_token(index);
    if (token.value != value)
      return false;
    return token.type == TokenType::character || token.type == TokenType::escaped_char ||
           token.type == TokenType::invalid_char;
  }

  bool next_is_authority_slashes() const {
    return is_non_special_pattern_char(token_index_ + 1, U"/") &&
           is_non_special_pattern_char(token_index_ + 2, U"/");
  }

  bool is_search_prefix() const {
    if (is_non_special_pattern_char(token_index_, U"?"))
      return true;
    // A "?" token that is not a plain character starts the search only when nothing before it
    // could take a modifier. In ":id?", the "?" follows a name and stays a modifier; at the very
    // start it begins the search.
    if (tokens_[token_index_].value != U"?")
      return false;
    if (token_index_ == 0)
      return true;
    const TokenType previous = safe_token(token_index_ - 1).type;
    return previous != TokenType::name && previous != TokenType::regexp &&
           previous != TokenType::close && previous != TokenType::asterisk;
  }

  bool is_hash_prefix() const { return is_non_special_pattern_char(token_index_, U"#"); }
  bool is_group_open() const { return tokens_[token_index_].type == TokenType::open; }
  bool is_group_close() const { return tokens_[token_index_].type == TokenType::close; }

  // Token index fields are code-point offsets into input_, and the slice between them is encoded
  // back to UTF-8.
  std::string make_component_string() const {
    const std::size_t start = safe_token(component_start_).index;
    const std::size_t end = tokens_[token_index_].index;
    return utf8::encode(std::u32string_view(input_).substr(start, end - start));
  }

  [[nodiscard]] std::expected<bool, Error> protocol_matches_a_special_scheme() const {
    // The protocol is compiled with the default options and the protocol canonicaliser, so an
    // invalid protocol fails here with its component named in the message.
    auto protocol =
        compile_component(make_component_string(), canonicalize_protocol, kDefaultOptions);
    if (!protocol)
      return std::unexpected(Error{"the protocol component: " + protocol.error().message});
    return matches_a_special_scheme(*protocol);
  }

  std::u32string input_;
  std::vector<Token> tokens_;
  UrlPatternInit result_;
  // The token index where the current component's text begins.
  std::size_t component_start_ = 0;
  std::size_t token_index_ = 0;
  // How far run moves after this pass; 0 once a state change or rewind has happened.
  std::size_t token_increment_ = 1;
  std::size_t group_depth_ = 0;
  int hostname_ipv6_bracket_depth_ = 0;
  // Set when the protocol is read; it decides between the "/" and "" defaults for a pathname that
  // was jumped over.
  bool protocol_matches_special_scheme_ = false;
  State state_ = State::init;
};

}  // namespace

std::expected<UrlPatternInit, Error> parse_constructor(std::string_view input) {
  // The parser works on code points, and the tokens' index fields refer to this decoded text,
  // which is why it travels along with the tokens.
  std::u32string code_points = utf8::decode_replacing(input);
  auto tokens = tokenize(code_points, TokenizePolicy::lenient);
  if (!tokens)
    return std::unexpected(tokens.error());
  return ConstructorStringParser(std::move(code_points), std::move(*tokens)).run();
}

}  // namespace korvane::platform::urlpattern
