#pragma once
// Helpers on the URL record shared by the parser and the URL API.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/url.h"

namespace korvane::platform::detail {

// A username or a password is set.
inline bool includes_credentials(const UrlRecord& url) {
  return !url.username.empty() || !url.password.empty();
}

// The path segments of a URL that has no opaque path.
inline std::vector<std::string>& segments(UrlRecord& url) {
  return std::get<0>(url.path);
}

// "C:" and the like: an ASCII letter and a colon.
inline bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')) &&
         s[1] == ':';
}

// Removes the last segment, except a file URL's lone drive letter.
inline void shorten_path(UrlRecord& url) {
  auto& path = segments(url);
  if (url.scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0])) {
    return;
  }
  if (!path.empty()) {
    path.pop_back();
  }
}

}  // namespace korvane::platform::detail
