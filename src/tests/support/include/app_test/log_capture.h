// Test support: what the logger writes on standard error, captured while a
// `LogCapture` lives and split into records. `install_test_logger` installs
// the process's logger once, at "info", without colours.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::app_test {

void install_test_logger();

struct LogLine {
  std::string level;  // "ERROR", "WARN", "INFO", ...
  std::string target;
  std::string message;
  friend bool operator==(const LogLine&, const LogLine&) = default;
  friend void PrintTo(const LogLine& line, std::ostream* out) {
    *out << "[" << line.level << " " << line.target << "] " << line.message;
  }
};

// Splits log text into records; a line that is not a log record is kept
// whole as the message of a record without level and target.
std::vector<LogLine> parse_log(std::string_view text);

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const;
  std::vector<LogLine> lines() const { return parse_log(text()); }

 private:
  std::FILE* file_;
  int saved_stderr_;
};

}  // namespace korvane::app_test
