// Which requests for a new window reach the web browser, and as which address.
#include "new_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvane::shell::gtk {
namespace {

TEST(NewWindow, OnlyClickedWebAddressesOpenInTheBrowser) {
  struct Case {
    const char* uri;
    bool user_gesture;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"https://www.youtube.com/watch?v=abc&t=10", true,
       "https://www.youtube.com/watch?v=abc&t=10"},
      {"http://example.com", true, "http://example.com/"},
      // The browser gets the parsed address, not the page's text.
      {"HTTPS://Example.COM/a b", true, "https://example.com/a%20b"},
      {"https://example.com/", false, std::nullopt},
      {"javascript:alert(1)", true, std::nullopt},
      {"file:///etc/passwd", true, std::nullopt},
      {"data:text/html,<p>hi</p>", true, std::nullopt},
      {"about:blank", true, std::nullopt},
      {"", true, std::nullopt},
      {"vnd.youtube://watch/abc", true, std::nullopt},
      {"ftp://example.com/file", true, std::nullopt},
      {"https://", true, std::nullopt},
      {"--new-window https://example.com/", true, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto address = browser_address_for(c.uri, c.user_gesture);
    if (c.address) {
      ASSERT_TRUE(address.has_value()) << c.uri << ": " << address.error().message;
      EXPECT_EQ(*address, *c.address) << c.uri;
    } else {
      EXPECT_FALSE(address.has_value()) << c.uri << " opened as " << *address;
    }
  }
}

}  // namespace
}  // namespace korvane::shell::gtk
