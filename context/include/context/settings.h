// Build-time settings of the application: its identity and the video site's
// domains. The security policy and the remote origins of the page-bridge
// table are composed from these values.
#pragma once

#include <string_view>

namespace korvane::context {

inline constexpr std::string_view PRODUCT_NAME = "Korvane";
inline constexpr std::string_view VERSION_TEXT = "1.0.0";
inline constexpr std::string_view IDENTIFIER = "com.korvane.desktop";

inline constexpr std::string_view HOME_URL = "https://www.youtube.com";
inline constexpr std::string_view SITE_DOMAIN = "youtube.com";
inline constexpr std::string_view MEDIA_DOMAIN = "googlevideo.com";
inline constexpr std::string_view IMAGE_DOMAIN = "ytimg.com";
inline constexpr std::string_view SIGNIN_HOST = "accounts.google.com";
inline constexpr std::string_view COMPANY_DOMAIN = "google.com";
inline constexpr std::string_view AVATAR_DOMAIN = "ggpht.com";

namespace detail {
inline constexpr std::string_view HTTPS_PREFIX = "https://";
static_assert(HOME_URL.starts_with(HTTPS_PREFIX) &&
                  HOME_URL.find('/', HTTPS_PREFIX.size()) == std::string_view::npos,
              "HOME_URL is an https address with a bare host");
}  // namespace detail

// The host of HOME_URL.
inline constexpr std::string_view HOME_HOST = HOME_URL.substr(detail::HTTPS_PREFIX.size());

}  // namespace korvane::context
