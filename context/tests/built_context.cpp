#include "built_context.h"

#include <pthread.h>

#include <cstdlib>
#include <memory>

namespace korvane::context::testing {
namespace {

void* build_on_thread(void* result) {
  *static_cast<AppContext*>(result) = run_context_build();
  return nullptr;
}

std::unique_ptr<AppContext> build_with_eight_mebibyte_stack() {
  auto context = std::make_unique<AppContext>();
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 8 * 1024 * 1024);
  pthread_t thread;
  if (pthread_create(&thread, &attributes, build_on_thread, context.get()) != 0) {
    std::abort();
  }
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
  return context;
}

}  // namespace

const AppContext& built_context() {
  static const std::unique_ptr<AppContext> context = build_with_eight_mebibyte_stack();
  return *context;
}

}  // namespace korvane::context::testing
