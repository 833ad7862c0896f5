// The basic URL parser of the WHATWG URL Standard: a state machine over the
// input's code points that fills in a URL record.

#include <optional>
#include <string>
#include <vector>

#include "code_points.h"
#include "common_form.h"
#include "platform/url.h"
#include "platform/utf8.h"
#include "record.h"

namespace korvane::platform {

namespace {

using detail::is_ascii_alpha;
using detail::is_ascii_digit;
using State = UrlParserState;

// Parses a URL string into a URL record by running a state machine over the input's code points,
// one code point per step. run() calls step(), which dispatches on state_ to one handler per
// state. A handler reads c(), writes into url_ and the shared buffer_, picks the next state, and
// may move pointer_ back so the new state sees the same code point again, or to -1 to start over.
// buffer_ and three flags carry the text of the part being read across steps. parse_url builds a
// new record from trimmed input, optionally against a base, while parse_with_state_override
// re-enters the machine at a chosen state to change one part of an existing URL. kEof lies above
// every Unicode code point and stands for the position just past the end.
constexpr char32_t kEof = 0xFFFFFFFF;

bool is_c0_control_or_space(char32_t c) {
  // Every code point from U+0000 to U+0020 counts, so the space and all C0 controls match in a
  // single comparison.
  return c <= 0x20;
}
bool is_tab_or_newline(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\r';
}

bool is_windows_drive_letter(std::u32string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == U':' || s[1] == U'|');
}

bool starts_with_windows_drive_letter(std::u32string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) {
    return false;
  }
  // The drive letter must be the whole string or be followed by a slash, backslash, '?' or '#':
  // "C:/x" and "C:" match, "C:x" does not.
  return s.size() == 2 || s[2] == U'/' || s[2] == U'\\' || s[2] == U'?' || s[2] == U'#';
}

// An ASCII case-insensitive match for `lower`, which is in lower case.
bool matches_ignoring_case(std::u32string_view a, std::u32string_view lower) {
  if (a.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (detail::ascii_lower(a[i]) != lower[i]) {
      return false;
    }
  }
  return true;
}

bool is_single_dot_segment(std::u32string_view s) {
  // "%2E" also matches, because the percent-encoded form is compared after lower-casing the input.
  return s == U"." || matches_ignoring_case(s, U"%2e");
}

bool is_double_dot_segment(std::u32string_view s) {
  return s == U".." || matches_ignoring_case(s, U".%2e") || matches_ignoring_case(s, U"%2e.") ||
         matches_ignoring_case(s, U"%2e%2e");
}

class Parser {
 public:
  // The state starts at scheme_start for a new URL, or at the override state when one part of an
  // existing URL is being set.
  Parser(std::u32string input, const UrlRecord* base, UrlRecord& url,
         std::optional<State> state_override)
      : input_(std::move(input)),
        base_(base),
        url_(url),
        override_(state_override),
        state_(state_override.value_or(State::scheme_start)) {}

  [[nodiscard]] std::expected<void, Error> run() {
    // After each step the pointer moves forward by one. The step at pointer_ == size() sees kEof
    // and is the last. Example: for "ab" the steps run at 0, 1 and 2, then run returns. A handler
    // that does --pointer_ at kEof makes the next state see kEof again, because the pointer is
    // back at size() after the increment.
    while (true) {
      switch (step()) {
        case Flow::next:
          break;
        case Flow::stop:
          return {};
        case Flow::fail:
          // error_ was filled by failure() during the same step.
          return std::unexpected(Error{std::move(error_)});
      }
      if (pointer_ >= size()) {
        return {};
      }
      ++pointer_;
    }
  }

 private:
  enum class Flow { next, stop, fail };

  std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(input_.size()); }
  // The pointer is signed and can be -1 after a restart or a rewind, and size() when at the end.
  // Both cases give kEof, so handlers never index outside the input.
  char32_t c() const { return pointer_ >= 0 && pointer_ < size() ? input_[pointer_] : kEof; }
  std::u32string_view from_pointer() const {
    // Returns the rest of the input from the current code point on. remaining() below starts one
    // code point later.
    return pointer_ < size() ? std::u32string_view(input_).substr(pointer_) : U"";
  }
  std::u32string_view remaining() const {
    return pointer_ + 1 < size() ? std::u32string_view(input_).substr(pointer_ + 1) : U"";
  }
  bool remaining_starts_with(std::u32string_view prefix) const {
    return remaining().starts_with(prefix);
  }
  // This reads url_.scheme each time, so it changes as soon as the scheme state stores a scheme.
  // Before that it is judged against whatever scheme the record already holds.
  bool special() const { return is_special_scheme(url_.scheme); }
  bool overridden() const { return override_.has_value(); }

  Flow failure(std::string message) {
    error_ = std::move(message);
    return Flow::fail;
  }

  // Where the authority, the host and the port end.
  bool ends_host(char32_t ch) const {
    // A backslash ends the host only for special schemes. In any other scheme it stays part of the
    // authority text.
    return ch == kEof || ch == U'/' || ch == U'?' || ch == U'#' || (special() && ch == U'\\');
  }

  void begin_query() {
    // The query is set to an empty string before any code point is read, so "a?" keeps an empty
    // query rather than none.
    url_.query = std::string{};
    state_ = State::query;
  }

  void begin_fragment() {
    url_.fragment = std::string{};
    state_ = State::fragment;
  }

  // Begins the query at "?" and the fragment at "#"; false for anything else.
  bool begin_query_or_fragment(char32_t ch) {
    if (ch == U'?') {
      begin_query();
    } else if (ch == U'#') {
      begin_fragment();
    } else {
      return false;
    }
    return true;
  }

  // Takes the buffer as the URL's host and goes on to `next`.
  Flow take_host(State next) {
    // The second argument is true when the scheme is not special. On failure the URL's host and
    // the buffer stay as they were.
    auto parsed = parse_host(utf8::encode(buffer_), !special());
    if (!parsed) {
      return failure(std::move(parsed.error().message));
    }
    url_.host = std::move(*parsed);
    buffer_.clear();
    state_ = next;
    return Flow::next;
  }

  Flow step() {
    switch (state_) {
      case State::scheme_start:
        return scheme_start();
      case State::scheme:
        return scheme();
      case State::no_scheme:
        return no_scheme();
      case State::special_relative_or_authority:
        return special_relative_or_authority();
      case State::path_or_authority:
        return path_or_authority();
      case State::relative:
        return relative();
      case State::relative_slash:
        return relative_slash();
      case State::special_authority_slashes:
        return special_authority_slashes();
      case State::special_authority_ignore_slashes:
        return special_authority_ignore_slashes();
      case State::authority:
        return authority();
      case State::host:
      // host and hostname share one handler. host() tells them apart through override_ so that a
      // hostname override can refuse a port.
      case State::hostname:
        return host();
      case State::port:
        return port();
      case State::file:
        return file();
      case State::file_slash:
        return file_slash();
      case State::file_host:
        return file_host();
      case State::path_start:
        return path_start();
      case State::path:
        return path();
      case State::opaque_path:
        return opaque_path();
      case State::query:
        return query();
      case State::fragment:
        return fragment();
    }
    // Reached only if state_ holds a value outside the listed enumerators.
    return failure("unknown parser state");
  }

  Flow scheme_start() {
    if (is_ascii_alpha(c())) {
      buffer_.push_back(detail::ascii_lower(c()));
      state_ = State::scheme;
    } else if (!overridden()) {
      state_ = State::no_scheme;
      // Without an override, a first code point that is not a letter means no scheme. It is read
      // again in no_scheme.
      --pointer_;
    } else {
      return failure("the scheme does not start with a letter");
    }
    return Flow::next;
  }

  Flow scheme() {
    const char32_t ch = c();
    if (detail::is_ascii_alphanumeric(ch) || ch == U'+' || ch == U'-' || ch == U'.') {
      buffer_.push_back(detail::ascii_lower(ch));
      return Flow::next;
    }
    if (ch == U':') {
      const std::string candidate = utf8::encode(buffer_);
      if (overridden()) {
        // An override may not switch between a special and a non-special scheme. Returning stop
        // ends the parse with success and leaves the scheme unchanged.
        if (special() != is_special_scheme(candidate)) {
          return Flow::stop;
        }
        if ((detail::includes_credentials(url_) || url_.port) && candidate == "file") {
          return Flow::stop;
        }
        if (url_.scheme == "file" && url_.host && url_.host->kind == HostKind::empty) {
          return Flow::stop;
        }
      }
      url_.scheme = candidate;
      if (overridden()) {
        // Setting a new scheme drops a port equal to that scheme's default, e.g. port 443 once the
        // scheme becomes "https".
        if (url_.port && url_.port == default_port(url_.scheme)) {
          url_.port.reset();
        }
        return Flow::stop;
      }
      buffer_.clear();
      if (url_.scheme == "file") {
        state_ = State::file;
      } else if (special() && base_ != nullptr && base_->scheme == url_.scheme) {
        state_ = State::special_relative_or_authority;
      } else if (special()) {
        state_ = State::special_authority_slashes;
      } else if (remaining_starts_with(U"/")) {
        state_ = State::path_or_authority;
        // The slash after the colon is skipped here, so path_or_authority decides on the code
        // point after it.
        ++pointer_;
      } else {
        // Assigning a string selects the opaque-path alternative of the path variant (index 1).
        // Segments use index 0.
        url_.path = std::string{};
        state_ = State::opaque_path;
      }
      return Flow::next;
    }
    if (!overridden()) {
      buffer_.clear();
      state_ = State::no_scheme;
      // The text read so far was not a scheme. The pointer goes to -1 so the increment in run()
      // restarts the whole input at 0 in no_scheme, with the buffer emptied.
      pointer_ = -1;
      return Flow::next;
    }
    return failure("the scheme contains a code point that is not allowed");
  }

  Flow no_scheme() {
    if (base_ == nullptr) {
      return failure("the URL has no scheme and there is no base URL");
    }
    const bool base_opaque = base_->path.index() == 1;
    // A base with an opaque path can only take a fragment: "#x" is allowed, anything else fails.
    if (base_opaque && c() != U'#') {
      return failure("the URL has no scheme and the base URL cannot be a base");
    }
    if (base_opaque) {
      url_.scheme = base_->scheme;
      url_.path = base_->path;
      url_.query = base_->query;
      // The pointer is not moved back, so the '#' is consumed and fragment() starts with the next
      // code point.
      begin_fragment();
    } else if (base_->scheme != "file") {
      state_ = State::relative;
      --pointer_;
    } else {
      state_ = State::file;
      --pointer_;
    }
    return Flow::next;
  }

  Flow special_relative_or_authority() {
    // Two slashes mean an authority follows. The second slash is skipped and any further ones are
    // skipped in special_authority_ignore_slashes.
    if (c() == U'/' && remaining_starts_with(U"/")) {
      state_ = State::special_authority_ignore_slashes;
      ++pointer_;
    } else {
      state_ = State::relative;
      --pointer_;
    }
    return Flow::next;
  }

  Flow path_or_authority() {
    if (c() == U'/') {
      state_ = State::authority;
    } else {
      state_ = State::path;
      --pointer_;
    }
    return Flow::next;
  }

  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  Flow relative() {
    url_.scheme = base_->scheme;
    const char32_t ch = c();
    if (ch == U'/' || (special() && ch == U'\\')) {
      state_ = State::relative_slash;
      return Flow::next;
    }
    copy_authority_from_base();
    url_.path = base_->path;
    url_.query = base_->query;
    // At kEof the base's path and query are kept whole. Any other code point besides '?' or '#'
    // drops the query, shortens the copied path, and is read again in path, which resolves it
    // against the base's directory.
    if (!begin_query_or_fragment(ch) && ch != kEof) {
      url_.query.reset();
      detail::shorten_path(url_);
      state_ = State::path;
      --pointer_;
    }
    return Flow::next;
  }

  Flow relative_slash() {
    const char32_t ch = c();
    if (special() && (ch == U'/' || ch == U'\\')) {
      state_ = State::special_authority_ignore_slashes;
    } else if (ch == U'/') {
      state_ = State::authority;
    } else {
      // A single slash followed by a path keeps the base's authority but not its path.
      copy_authority_from_base();
      state_ = State::path;
      --pointer_;
    }
    return Flow::next;
  }

  Flow special_authority_slashes() {
    if (c() == U'/' && remaining_starts_with(U"/")) {
      state_ = State::special_authority_ignore_slashes;
      ++pointer_;
    } else {
      // Without two slashes the code point is read again, so "http:example.com" still gets an
      // authority.
      state_ = State::special_authority_ignore_slashes;
      --pointer_;
    }
    return Flow::next;
  }

  Flow special_authority_ignore_slashes() {
    if (c() != U'/' && c() != U'\\') {
      state_ = State::authority;
      --pointer_;
    }
    return Flow::next;
  }

  Flow authority() {
    const char32_t ch = c();
    if (ch == U'@') {
      if (at_sign_seen_) {
        // A later '@' means the buffered text before it already went into the credentials. The
        // earlier '@' is kept by placing the text "%40" in front of the new buffer.
        buffer_.insert(0, U"%40");
      }
      at_sign_seen_ = true;
      for (const char32_t code_point : buffer_) {
        // Only the first ':' across all '@'-separated parts moves the output to the password,
        // because password_token_seen_ is never reset. Later colons are encoded into the password.
        if (code_point == U':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        detail::append_percent_encoded(password_token_seen_ ? url_.password : url_.username,
                                       code_point, PercentEncodeSet::userinfo);
      }
      buffer_.clear();
    } else if (ends_host(ch)) {
      if (at_sign_seen_ && buffer_.empty()) {
        return failure("the URL has credentials but no host");
      }
      pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      state_ = State::host;
    } else {
      buffer_.push_back(ch);
    }
    return Flow::next;
  }

  Flow host() {
    const char32_t ch = c();
    // A file URL's host is set through file_host, which handles "localhost" and the empty host.
    // The current code point is read again there.
    if (overridden() && url_.scheme == "file") {
      --pointer_;
      state_ = State::file_host;
    } else if (ch == U':' && !inside_brackets_) {
      if (buffer_.empty()) {
        return failure("the URL has a port but no host");
      }
      if (override_ == State::hostname) {
        return failure("a host name cannot have a port");
      }
      return take_host(State::port);
    } else if (ends_host(ch)) {
      --pointer_;
      if (special() && buffer_.empty()) {
        return failure("the URL has no host");
      }
      if (overridden() && buffer_.empty() && (detail::includes_credentials(url_) || url_.port)) {
        return failure("a URL with credentials or a port needs a host");
      }
      const Flow flow = take_host(State::path_start);
      // Under an override only the host is set. Returning stop keeps the path, query and fragment.
      return flow == Flow::next && overridden() ? Flow::stop : flow;
    } else {
      if (ch == U'[') {
        inside_brackets_ = true;
      } else if (ch == U']') {
        inside_brackets_ = false;
      }
      buffer_.push_back(ch);
    }
    return Flow::next;
  }

  Flow port() {
    const char32_t ch = c();
    if (is_ascii_digit(ch)) {
      buffer_.push_back(ch);
      return Flow::next;
    }
    if (ends_host(ch) || overridden()) {
      if (!buffer_.empty()) {
        // The value is checked after every digit. It stays at most 65535 * 10 + 9 before the
        // check, so a long run of digits fails without overflowing the 32-bit value.
        std::uint32_t value = 0;
        for (const char32_t digit : buffer_) {
          value = value * 10 + (digit - U'0');
          if (value > 65535) {
            return failure("the port is out of range");
          }
        }
        const auto number = static_cast<std::uint16_t>(value);
        if (number == default_port(url_.scheme)) {
          url_.port.reset();
        } else {
          url_.port = number;
        }
        buffer_.clear();
        if (overridden()) {
          return Flow::stop;
        }
      }
      // Under an override an empty port is an error. A non-empty one has already stopped above.
      if (overridden()) {
        return failure("the port is not a number");
      }
      state_ = State::path_start;
      --pointer_;
      return Flow::next;
    }
    return failure("the port is not a number");
  }

  Flow file() {
    url_.scheme = "file";
    // A file URL always has a host, empty until set otherwise.
    url_.host = Host{};
    const char32_t ch = c();
    if (ch == U'/' || ch == U'\\') {
      state_ = State::file_slash;
    } else if (base_ != nullptr && base_->scheme == "file") {
      url_.host = base_->host;
      url_.path = base_->path;
      url_.query = base_->query;
      if (!begin_query_or_fragment(ch) && ch != kEof) {
        url_.query.reset();
        // A relative reference starting with a drive letter, such as "C:/x", replaces the base's
        // path instead of being resolved inside it.
        if (!starts_with_windows_drive_letter(from_pointer())) {
          detail::shorten_path(url_);
        } else {
          url_.path = std::vector<std::string>{};
        }
        state_ = State::path;
        --pointer_;
      }
    } else {
      state_ = State::path;
      --pointer_;
    }
    return Flow::next;
  }

  Flow file_slash() {
    const char32_t ch = c();
    if (ch == U'/' || ch == U'\\') {
      state_ = State::file_host;
      return Flow::next;
    }
    if (base_ != nullptr && base_->scheme == "file") {
      url_.host = base_->host;
      const auto* base_segments = std::get_if<0>(&base_->path);
      if (!starts_with_windows_drive_letter(from_pointer()) && base_segments != nullptr &&
          !base_segments->empty() &&
          detail::is_normalized_windows_drive_letter(base_segments->front())) {
        detail::segments(url_).push_back(base_segments->front());
      }
    }
    state_ = State::path;
    --pointer_;
    return Flow::next;
  }

  Flow file_host() {
    const char32_t ch = c();
    if (ch == kEof || ch == U'/' || ch == U'\\' || ch == U'?' || ch == U'#') {
      --pointer_;
      if (!overridden() && is_windows_drive_letter(buffer_)) {
        state_ = State::path;
      } else if (buffer_.empty()) {
        url_.host = Host{};
        if (overridden()) {
          return Flow::stop;
        }
        state_ = State::path_start;
      } else {
        auto parsed = parse_host(utf8::encode(buffer_), !special());
        if (!parsed) {
          return failure(std::move(parsed.error().message));
        }
        // The domain "localhost" is stored as the empty host.
        if (parsed->kind == HostKind::domain && parsed->serialized == "localhost") {
          *parsed = Host{};
        }
        url_.host = std::move(*parsed);
        if (overridden()) {
          return Flow::stop;
        }
        buffer_.clear();
        state_ = State::path_start;
      }
    } else {
      buffer_.push_back(ch);
    }
    return Flow::next;
  }

  Flow path_start() {
    const char32_t ch = c();
    if (special()) {
      state_ = State::path;
      // For special schemes the leading slash or backslash is consumed here. Otherwise the code
      // point starts the first segment.
      if (ch != U'/' && ch != U'\\') {
        --pointer_;
      }
    } else if (!overridden() && ch == U'?') {
      begin_query();
    } else if (!overridden() && ch == U'#') {
      begin_fragment();
    } else if (ch != kEof) {
      state_ = State::path;
      if (ch != U'/') {
        --pointer_;
      }
    } else if (overridden() && !url_.host) {
      // An override at kEof with no host gives the path one empty segment.
      detail::segments(url_).emplace_back();
    }
    return Flow::next;
  }

  Flow path() {
    const char32_t ch = c();
    const bool slash = ch == U'/' || (special() && ch == U'\\');
    if (ch == kEof || slash || (!overridden() && (ch == U'?' || ch == U'#'))) {
      auto& segments = detail::segments(url_);
      // After a ".." segment, and after ".", an empty segment is added when no slash follows. So
      // "/a/b/.." and "/a/." both end with a slash.
      if (is_double_dot_segment(buffer_)) {
        detail::shorten_path(url_);
        if (!slash) {
          segments.emplace_back();
        }
      } else if (is_single_dot_segment(buffer_)) {
        if (!slash) {
          segments.emplace_back();
        }
      } else {
        // Only the first segment of a file URL is a drive letter. Its '|' is replaced with ':'.
        if (url_.scheme == "file" && segments.empty() && is_windows_drive_letter(buffer_)) {
          buffer_[1] = U':';
        }
        segments.push_back(utf8::encode(buffer_));
      }
      buffer_.clear();
      begin_query_or_fragment(ch);
    } else if (!in_percent_encode_set(ch, PercentEncodeSet::path)) {
      buffer_.push_back(ch);
    } else {
      std::string encoded;
      detail::append_percent_encoded(encoded, ch, PercentEncodeSet::path);
      // Each byte of the percent-encoded text is widened into its own code point of the buffer, so
      // the segment later encodes back to the same bytes.
      buffer_.append(encoded.begin(), encoded.end());
    }
    return Flow::next;
  }

  Flow opaque_path() {
    const char32_t ch = c();
    auto& text = std::get<1>(url_.path);
    // When the path is all spaces, find_last_not_of gives npos and npos + 1 wraps to zero, so the
    // whole path is erased.
    if (ch == U'?' || ch == U'#' || ch == kEof) {
      // An opaque path never ends in a space, so that the URL reads back the
      // same once its query and fragment are gone.
      text.erase(text.find_last_not_of(' ') + 1);
    }
    if (!begin_query_or_fragment(ch) && ch != kEof) {
      detail::append_percent_encoded(text, ch, PercentEncodeSet::c0_control);
    }
    return Flow::next;
  }

  Flow query() {
    const char32_t ch = c();
    // Under an override a '#' is ordinary query text. The buffered code points are encoded only
    // once the query ends, with a stricter set for special schemes.
    if ((!overridden() && ch == U'#') || ch == kEof) {
      const auto set = special() ? PercentEncodeSet::special_query : PercentEncodeSet::query;
      // Appends to an existing query rather than replacing it. begin_query has already made it an
      // empty string when the query started at '?'.
      std::string& out = url_.query ? *url_.query : url_.query.emplace();
      for (const char32_t code_point : buffer_) {
        detail::append_percent_encoded(out, code_point, set);
      }
      buffer_.clear();
      if (ch == U'#') {
        begin_fragment();
      }
    } else if (ch != kEof) {
      buffer_.push_back(ch);
    }
    return Flow::next;
  }

  Flow fragment() {
    if (c() != kEof) {
      // The fragment is created on the first code point when fragment is the override state.
      if (!url_.fragment) {
        url_.fragment.emplace();
      }
      detail::append_percent_encoded(*url_.fragment, c(), PercentEncodeSet::fragment);
    }
    return Flow::next;
  }

  std::u32string input_;
  const UrlRecord* base_;
  UrlRecord& url_;
  // Empty for a new URL. When set, it is the state the parse started in, and several states use it
  // to stop after their own part.
  std::optional<State> override_;
  State state_;
  std::u32string buffer_;
  std::string error_;
  // at_sign_seen_, password_token_seen_ and inside_brackets_ are never reset, so a single Parser
  // parses only one input.
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
  // Signed so that it can hold -1 during a restart or a rewind.
  std::ptrdiff_t pointer_ = 0;
};

// Drops leading and trailing C0 controls and spaces (only for a new URL) and
// every tab and newline.
std::u32string prepare_input(std::string_view text, bool trim) {
  // Tabs and newlines are removed everywhere, even inside a host or a path, while trimming happens
  // only at both ends.
  std::u32string decoded = utf8::decode_replacing(text);
  std::u32string_view view = decoded;
  if (trim) {
    while (!view.empty() && is_c0_control_or_space(view.front())) {
      view.remove_prefix(1);
    }
    while (!view.empty() && is_c0_control_or_space(view.back())) {
      view.remove_suffix(1);
    }
  }
  std::u32string out;
  out.reserve(view.size());
  for (const char32_t c : view) {
    if (!is_tab_or_newline(c)) {
      out.push_back(c);
    }
  }
  return out;
}

[[nodiscard]] std::expected<Url, Error> parse_record(std::string_view input,
                                                     const UrlRecord* base) {
  if (base == nullptr) {
    // Only a URL without a base may take the quick path. When parse_common_form gives no result,
    // the full parser runs on the same input.
    if (auto quick = detail::parse_common_form(input)) {
      return std::expected<Url, Error>(std::in_place, std::move(*quick));
    }
  }
  UrlRecord record;
  auto parsed = Parser(prepare_input(input, true), base, record, std::nullopt).run();
  if (!parsed) {
    return std::unexpected(std::move(parsed.error()));
  }
  return std::expected<Url, Error>(std::in_place, std::move(record));
}

}  // namespace

std::expected<Url, Error> parse_url(std::string_view input) {
  return parse_record(input, nullptr);
}

std::expected<Url, Error> parse_url(std::string_view input, const Url& base) {
  // The base record is only read while parsing. Its parts are assigned into the new record, not
  // referenced.
  return parse_record(input, &base.record());
}

std::expected<Url, Error> parse_url(std::string_view input, std::string_view base) {
  // The base is parsed first, with no base of its own. Its error message is returned with a
  // prefix.
  const auto parsed_base = parse_record(base, nullptr);
  if (!parsed_base) {
    return std::unexpected(Error{"the base URL is not valid: " + parsed_base.error().message});
  }
  return parse_record(input, &parsed_base->record());
}

std::expected<void, Error> parse_with_state_override(Url& url, std::string_view input,
                                                     UrlParserState state) {
  // Without a base URL the relative states have nothing to resolve against;
  // the path states need the kind of path the URL has.
  const bool needs_base = state == State::special_relative_or_authority ||
                          state == State::relative || state == State::relative_slash;
  const bool writes_segments = state == State::path_or_authority || state == State::file ||
                               state == State::file_slash || state == State::path_start ||
                               state == State::path;
  // No base is passed below, so states that would read base_ without checking it are refused up
  // front.
  if (needs_base) {
    return std::unexpected(Error{"this parser state needs a base URL"});
  }
  if (writes_segments && url.has_opaque_path()) {
    return std::unexpected(Error{"the URL has an opaque path, not path segments"});
  }
  if (state == State::opaque_path && !url.has_opaque_path()) {
    return std::unexpected(Error{"the URL has path segments, not an opaque path"});
  }
  // The URL is written in place without trimming. Fields a state has already assigned keep their
  // new values even if a later step fails.
  return Parser(prepare_input(input, false), nullptr, url.record_, state).run();
}

}  // namespace korvane::platform
