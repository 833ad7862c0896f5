// The permissions granted to the application's pages, and the origins and
// window they are granted to.
#pragma once

#include <array>
#include <string_view>

#include "context/settings.h"
#include "joined.h"

namespace korvane::context {

namespace grant_data {

inline constexpr std::string_view HTTPS = "https://";
inline constexpr std::string_view HTTPS_SUBDOMAINS = "https://*.";
inline constexpr std::string_view ANY_PATH = "/*";

}  // namespace grant_data

// Module key and permission or set name, as the manifests name them.
inline constexpr std::array GRANTED_PERMISSIONS = {
    std::string_view{"core:default"},
    std::string_view{"core:window:default"},
    std::string_view{"core:menu:default"},
    std::string_view{"core:webview:default"},
    std::string_view{"core:event:allow-listen"},
    std::string_view{"core:window:allow-is-fullscreen"},
    std::string_view{"core:window:allow-set-fullscreen"},
    std::string_view{"core:window:allow-close"},
    std::string_view{"core:window:allow-minimize"},
    std::string_view{"core:window:allow-maximize"},
    std::string_view{"core:window:allow-set-always-on-top"},
    std::string_view{"clipboard-manager:allow-write-text"},
};

// The remote origins, in the order every block of grants lists them after
// the local one.
inline constexpr std::array REMOTE_ORIGIN_PATTERNS = {
    detail::joined<grant_data::HTTPS, HOME_HOST, grant_data::ANY_PATH>,
    detail::joined<grant_data::HTTPS, SITE_DOMAIN, grant_data::ANY_PATH>,
    detail::joined<grant_data::HTTPS_SUBDOMAINS, SITE_DOMAIN, grant_data::ANY_PATH>,
    detail::joined<grant_data::HTTPS_SUBDOMAINS, MEDIA_DOMAIN, grant_data::ANY_PATH>,
    detail::joined<grant_data::HTTPS_SUBDOMAINS, IMAGE_DOMAIN, grant_data::ANY_PATH>,
    detail::joined<grant_data::HTTPS, SIGNIN_HOST, grant_data::ANY_PATH>,
};

// The label of the one window whose pages the grant covers.
inline constexpr std::string_view GRANTED_WINDOW = "main";

}  // namespace korvane::context
