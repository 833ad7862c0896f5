// The placeholder page "/index.html" as a Brotli stream (RFC 7932).
#pragma once

#include <string_view>

namespace korvane::frontend {

extern const std::string_view index_html_br;

}  // namespace korvane::frontend
