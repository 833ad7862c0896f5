// The application context as the program builds it: once per test program,
// on a thread with an 8 MiB stack, as the start-up thread does.
#pragma once

#include "context/app_context.h"

namespace korvane::context::testing {

const AppContext& built_context();

}  // namespace korvane::context::testing
