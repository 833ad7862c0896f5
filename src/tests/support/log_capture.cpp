#include "app_test/log_capture.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <regex>

#include "file_text.h"
#include "logging/log.h"

namespace korvane::app_test {

void install_test_logger() {
  static std::once_flag once;
  std::call_once(once, [] {
    unsetenv("KORVANE_LOG");
    setenv("KORVANE_LOG_STYLE", "never", 1);
    logging::init_logger("info");
  });
}

std::vector<LogLine> parse_log(std::string_view text) {
  static const std::regex record(R"(^\[\S+ (\w+) *([^\]\s]+)\] (.*)$)");
  std::vector<LogLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string line(text.substr(start, end - start));
    std::smatch match;
    if (std::regex_match(line, match, record)) {
      lines.push_back({match[1], match[2], match[3]});
    } else {
      lines.push_back({"", "", line});
    }
    start = end + 1;
  }
  return lines;
}

LogCapture::LogCapture() : file_(std::tmpfile()), saved_stderr_(dup(STDERR_FILENO)) {
  std::fflush(stderr);
  dup2(fileno(file_), STDERR_FILENO);
}

LogCapture::~LogCapture() {
  std::fflush(stderr);
  dup2(saved_stderr_, STDERR_FILENO);
  close(saved_stderr_);
  std::fclose(file_);
}

std::string LogCapture::text() const {
  std::fflush(stderr);
  return read_all(file_);
}

}  // namespace korvane::app_test
