// Process start-up and the start-up thread.
#include "app/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"

namespace korvane {
namespace {

bool is_null_device(int fd) {
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)) == "/dev/null";
}

std::string thread_name() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// Each case runs in a child process, whose descriptors it may close.
TEST(PrepareProcess, ReopensClosedStandardDescriptorsOnTheNullDevice) {
  EXPECT_EXIT(
      {
        close(STDIN_FILENO);
        close(STDERR_FILENO);
        prepare_process();
        const int later = open("/proc/self/cmdline", O_RDONLY);
        const bool ok = is_null_device(STDIN_FILENO) && !is_null_device(STDOUT_FILENO) &&
                        is_null_device(STDERR_FILENO) && later > STDERR_FILENO;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PrepareProcess, IgnoresBrokenPipesAndKeepsTheProcessName) {
  EXPECT_EXIT(
      {
        const std::string before = thread_name();
        prepare_process();
        struct sigaction action {};
        sigaction(SIGPIPE, nullptr, &action);
        int pipe_fds[2];
        const bool made = pipe(pipe_fds) == 0;
        close(pipe_fds[0]);
        const bool write_failed = write(pipe_fds[1], "x", 1) == -1 && errno == EPIPE;
        const bool ok =
            made && action.sa_handler == SIG_IGN && write_failed && thread_name() == before;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

struct Seen {
  std::string name;
  std::size_t stack = 0;
  bool other_thread = false;
};

TEST(StartupThread, RunsTheWorkOnANamedThreadWithTheStackAsked) {
  const pthread_t caller = pthread_self();
  auto seen = run_on_thread<Seen>(STARTUP_THREAD_NAME, STARTUP_THREAD_STACK, [caller] {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    Seen seen{thread_name(), 0, pthread_equal(caller, pthread_self()) == 0};
    pthread_attr_getstacksize(&attributes, &seen.stack);
    pthread_attr_destroy(&attributes);
    return seen;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->name, "generated websh");
  EXPECT_EQ(seen->stack, 8u * 1024 * 1024);
  EXPECT_TRUE(seen->other_thread);
}

TEST(StartupThread, ReportsWhyItCouldNotBeCreated) {
  bool ran = false;
  auto result = run_on_thread<int>("tiny", 1, [&ran] {
    ran = true;
    return 0;
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Invalid argument (os error 22)");
  EXPECT_FALSE(ran);
}

TEST(StartupThread, NameIsCutToWhatLinuxKeeps) {
  EXPECT_EQ(os_thread_name("generated webshell context creation"), "generated websh");
  EXPECT_EQ(os_thread_name("main"), "main");
  EXPECT_EQ(os_thread_name("fifteen bytes!!"), "fifteen bytes!!");
}

}  // namespace
}  // namespace korvane
