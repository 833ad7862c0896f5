// Test support, shared by the support sources: the whole content of a
// temporary file that the caller has been writing to.
#pragma once

#include <cstdio>
#include <string>

namespace korvane::app_test {

// Reads `file` from its start to its end.
std::string read_all(std::FILE* file);

}  // namespace korvane::app_test
