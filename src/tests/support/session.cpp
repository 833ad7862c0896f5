#include "app_test/session.h"

#include <utility>

#include "app/app.h"
#include "app_test/log_capture.h"
#include "context/app_context.h"
#include "shell/clipboard.h"

namespace korvane::app_test {

shell::Builder program_builder() {
  shell::Builder builder;
  builder.facility(shell::clipboard::facility()).setup(setup_app).on_menu_event(forward_menu_event);
  return builder;
}

shell::Result<std::unique_ptr<shell::headless::Session>> start_program(shell::Builder builder) {
  install_test_logger();
  return shell::headless::start(std::move(builder), context::run_context_build());
}

}  // namespace korvane::app_test
