// Preloaded into the program by the start-up tests: reports each thread that
// the process creates, with its stack size and, when its work is done, its
// name, on standard error. With KORVANE_PROBE_FAIL set, creation fails as at
// the thread limit.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct Start {
  void* (*routine)(void*);
  void* argument;
};

void* report_name_when_done(void* raw) {
  const Start start = *static_cast<Start*>(raw);
  delete static_cast<Start*>(raw);
  void* result = start.routine(start.argument);
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  dprintf(STDERR_FILENO, "probe: thread done, name \"%s\"\n", name);
  return result;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
  std::size_t stack = 0;
  if (attributes != nullptr) {
    pthread_attr_getstacksize(attributes, &stack);
  }
  dprintf(STDERR_FILENO, "probe: thread created, stack %zu\n", stack);
  if (std::getenv("KORVANE_PROBE_FAIL") != nullptr) {
    return EAGAIN;
  }
  static const auto real = reinterpret_cast<CreateFunction>(dlsym(RTLD_NEXT, "pthread_create"));
  return real(thread, attributes, report_name_when_done, new Start{routine, argument});
}
