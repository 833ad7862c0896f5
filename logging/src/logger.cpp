#include "logging/logger.h"

#include <iterator>
#include <string>

#include "logging/ansi_strip.h"
#include "logging/line_format.h"
#include "platform/utf8.h"

namespace korvane::logging {
namespace {

// Set when this thread's buffer has been destroyed (the thread is exiting);
// trivially destructible, so it stays readable after the buffer is gone.
constinit thread_local bool buffer_torn_down = false;

struct ThreadBuffer {
  std::string bytes;
  LogStyle style = LogStyle::Never;
  bool in_use = false;

  ThreadBuffer() = default;
  ThreadBuffer(const ThreadBuffer&) = delete;
  ThreadBuffer& operator=(const ThreadBuffer&) = delete;
  ~ThreadBuffer() { buffer_torn_down = true; }
};

ThreadBuffer* thread_buffer() {
  if (buffer_torn_down) {
    return nullptr;
  }
  thread_local ThreadBuffer buffer;
  return &buffer;
}

// The bytes of one line: the thread's own buffer, or a fresh one when that is
// busy (the logger was re-entered while formatting) or gone. Emptied at the end.
class LineBuffer {
 public:
  explicit LineBuffer(LogStyle style) : owner_(thread_buffer()) {
    if (owner_ != nullptr && !owner_->in_use) {
      if (owner_->style != style) {
        owner_->bytes = std::string();
        owner_->style = style;
      }
      owner_->in_use = true;
      bytes_ = &owner_->bytes;
    } else {
      owner_ = nullptr;
      bytes_ = &fresh_;
    }
  }
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() {
    bytes_->clear();
    if (owner_ != nullptr) {
      owner_->in_use = false;
    }
  }

  std::string& bytes() { return *bytes_; }

 private:
  ThreadBuffer* owner_;
  std::string fresh_;
  std::string* bytes_;
};

}  // namespace

void Logger::log(LogLevel level, std::string_view target, fmt::string_view format,
                 fmt::format_args args) const noexcept {
  if (!enabled(level, target)) {
    return;
  }
  try {
    std::string message;
    if (filter.pattern) {
      message = fmt::vformat(format, args);
      if (!matches(filter, message)) {
        return;
      }
    }
    LineBuffer buffer(style);
    std::string& line = buffer.bytes();
    append_prefix(line, style, clock(), level, target);
    const std::size_t message_start = line.size();
    if (filter.pattern) {
      line += message;
    } else {
      fmt::vformat_to(std::back_inserter(line), format, args);
    }
    finish_line(line, style, message_start);
    sink(line);
  } catch (...) {
    // The line is lost; logging never fails its caller.
  }
}

Logger build_logger(std::string_view default_filter, const LoggerSetup& setup) {
  auto text = setup.environment(kFilterVariable);
  if (!text || !platform::utf8::is_valid(*text)) {
    text = std::string(default_filter);
  }
  auto style = parse_style(setup.environment(kStyleVariable));
  if (style == LogStyle::Auto) {
    style = resolve_auto_style(setup.environment, setup.stderr_is_terminal);
  }
  auto parsed = parse_filter(*text);
  for (const auto& error : parsed.errors) {
    // The error quotes the filter text, which is cleaned as a message is.
    std::string line = fmt::format("warning: {}, ignoring it\n", error);
    if (style != LogStyle::Always) {
      strip_ansi(line);
    }
    setup.sink(line);
  }
  return Logger{std::move(parsed.filter), style, setup.clock, setup.sink};
}

}  // namespace korvane::logging
