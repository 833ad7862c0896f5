#include "app/process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace korvane {
namespace {

constexpr std::size_t LINUX_THREAD_NAME_BYTES = 15;

struct Start {
  std::string name;
  void (*entry)(void*);
  void* argument;
};

void* thread_main(void* raw) {
  const Start& start = *static_cast<const Start*>(raw);
  pthread_setname_np(pthread_self(), start.name.c_str());
  start.entry(start.argument);
  return nullptr;
}

shell::Error os_error(int code) {
  return shell::Error(fmt::format("{} (os error {})", std::system_category().message(code), code));
}

class ThreadAttributes {
 public:
  ThreadAttributes() { pthread_attr_init(&attr_); }
  ~ThreadAttributes() { pthread_attr_destroy(&attr_); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  pthread_attr_t* get() { return &attr_; }

 private:
  pthread_attr_t attr_;
};

}  // namespace

void prepare_process() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free descriptor is the one just found closed.
      if (open("/dev/null", O_RDWR) == -1) {
        abort();
      }
    }
  }
  signal(SIGPIPE, SIG_IGN);
}

std::string os_thread_name(std::string_view name) {
  return std::string(name.substr(0, LINUX_THREAD_NAME_BYTES));
}

namespace detail {

shell::Result<void> run_thread(std::string_view name, std::size_t stack_size, void (*entry)(void*),
                               void* argument) {
  ThreadAttributes attributes;
  if (int rc = pthread_attr_setstacksize(attributes.get(), stack_size); rc != 0) {
    return std::unexpected(os_error(rc));
  }
  Start start{os_thread_name(name), entry, argument};
  pthread_t thread;
  if (int rc = pthread_create(&thread, attributes.get(), thread_main, &start); rc != 0) {
    return std::unexpected(os_error(rc));
  }
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace detail
}  // namespace korvane
