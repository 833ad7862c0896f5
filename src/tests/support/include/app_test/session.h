// Test support: the program on the headless backend, in this process. The
// builder holds what `app_main` registers apart from the window-state
// facility; `start_program` runs the set-up hook and returns the session.
#pragma once

#include <memory>

#include "shell/builder.h"
#include "shell/error.h"
#include "shell/headless.h"

namespace korvane::app_test {

shell::Builder program_builder();

[[nodiscard]] shell::Result<std::unique_ptr<shell::headless::Session>> start_program(
    shell::Builder builder = program_builder());

}  // namespace korvane::app_test
