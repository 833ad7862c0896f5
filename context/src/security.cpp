#include "context/security.h"

#include "context/settings.h"
#include "joined.h"

namespace korvane::context {
namespace {

// "https://*." followed by the domain admits every subdomain, never the bare
// domain.
constexpr std::string_view DEFAULT_SRC = "default-src 'self'; ";
constexpr std::string_view SCRIPT_SRC = "script-src 'self' 'unsafe-inline' https://*.";
constexpr std::string_view STYLE_SRC = "; style-src 'self' 'unsafe-inline' https://*.";
constexpr std::string_view IMG_SRC = "; img-src 'self' https://*.";
constexpr std::string_view DATA_SOURCE = " data:";
constexpr std::string_view MEDIA_SRC = "; media-src https://*.";
constexpr std::string_view CONNECT_SRC = "; connect-src https://*.";
constexpr std::string_view FRAME_SRC = "; frame-src https://*.";
constexpr std::string_view SUBDOMAINS_OF = " https://*.";
constexpr std::string_view HOST_SOURCE = " https://";

}  // namespace

const std::string_view CONTENT_SECURITY_POLICY =
    detail::joined<DEFAULT_SRC, SCRIPT_SRC, SITE_DOMAIN, SUBDOMAINS_OF, COMPANY_DOMAIN,  //
                   STYLE_SRC, SITE_DOMAIN,                                               //
                   IMG_SRC, IMAGE_DOMAIN, SUBDOMAINS_OF, SITE_DOMAIN, SUBDOMAINS_OF, AVATAR_DOMAIN,
                   DATA_SOURCE,                                          //
                   MEDIA_SRC, MEDIA_DOMAIN, SUBDOMAINS_OF, SITE_DOMAIN,  //
                   CONNECT_SRC, SITE_DOMAIN, SUBDOMAINS_OF, COMPANY_DOMAIN, SUBDOMAINS_OF,
                   MEDIA_DOMAIN,  //
                   FRAME_SRC, SITE_DOMAIN, HOST_SOURCE, SIGNIN_HOST>;

}  // namespace korvane::context
