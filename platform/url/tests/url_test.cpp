// The URL API beyond the web-platform-tests parsing data: the percent-encode
// sets, undecodable input, error texts, the host parser, the parser run with a
// state override (what URL Pattern canonicalisation runs), the setters and
// origin comparison.

#include "platform/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvane::platform {
namespace {

TEST(PercentEncodeTest, EachSetEncodesItsCodePoints) {
  // Every ASCII punctuation mark, a C0 control, DELETE and a non-ASCII letter.
  const std::string input = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\x1f\x7f\xc3\xa9";
  const struct {
    PercentEncodeSet set;
    bool space_as_plus;
    std::string_view encoded;
  } cases[] = {
      {PercentEncodeSet::c0_control, false, " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {PercentEncodeSet::fragment, false, "%20!%22#$%&'()*+,-./:;%3C=%3E?@[\\]^_%60{|}~"},
      {PercentEncodeSet::query, false, "%20!%22%23$%&'()*+,-./:;%3C=%3E?@[\\]^_`{|}~"},
      {PercentEncodeSet::special_query, false, "%20!%22%23$%&%27()*+,-./:;%3C=%3E?@[\\]^_`{|}~"},
      {PercentEncodeSet::path, false, "%20!%22%23$%&'()*+,-./:;%3C=%3E%3F@[\\]%5E_%60%7B|%7D~"},
      {PercentEncodeSet::userinfo, false,
       "%20!%22%23$%&'()*+,-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D~"},
      {PercentEncodeSet::component, false,
       "%20!%22%23%24%25%26'()*%2B%2C-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D~"},
      {PercentEncodeSet::form_urlencoded, false,
       "%20%21%22%23%24%25%26%27%28%29*%2B%2C-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D%"
       "7E"},
      {PercentEncodeSet::form_urlencoded, true,
       "+%21%22%23%24%25%26%27%28%29*%2B%2C-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D%7E"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_encode(input, c.set, c.space_as_plus),
              std::string(c.encoded) + "%1F%7F%C3%A9")
        << "set " << static_cast<int>(c.set);
  }
}

TEST(PercentEncodeTest, DecodingKeepsWhatIsNotAnEscape) {
  EXPECT_EQ(percent_decode("%41%c3%A9%zz%4%"), "A\xc3\xa9%zz%4%");
}

// Each maximal invalid UTF-8 subsequence becomes one U+FFFD (%EF%BF%BD).
TEST(UrlTest, UndecodableBytesBecomeReplacementCharacters) {
  const struct {
    std::string_view input;
    std::string_view href;
  } cases[] = {
      {"https://h/\xff", "https://h/%EF%BF%BD"},
      {"https://h/?\xc3", "https://h/?%EF%BF%BD"},
      {"https://h/#\xe2\x82", "https://h/#%EF%BF%BD"},
      {"https://h/\xe2\x82z", "https://h/%EF%BF%BDz"},
      {"https://h/\xed\xa0\x80", "https://h/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
      {"https://h/\xf0\x9f\x98\x80", "https://h/%F0%9F%98%80"},
  };
  for (const auto& c : cases) {
    const auto url = parse_url(c.input);
    ASSERT_TRUE(url) << c.href << ": " << url.error().message;
    EXPECT_EQ(url->href(), c.href);
  }
  EXPECT_FALSE(parse_url("https://\xff/"));
}

// Addresses on both sides of the common form that parses without the state
// machine: each gives the record that the full parser gives (an absolute
// address parsed against a base of another scheme), or fails as it does.
TEST(UrlTest, CommonFormGivesWhatTheFullParserGives) {
  const Url base = parse_url("about:blank").value();
  const std::string_view inputs[] = {
      "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s#comments",
      "HTTPS://WWW.YouTube.COM/Watch",
      "https://x.com",
      "https://x.com?",
      "https://x.com#",
      "https://x.com/?#",
      "https://x.com/a/",
      "https://x.com//a//",
      "https://x.com#a#b?c",
      "https://x.com/a?b?c#d?e",
      "https://x_y-z.example/",
      "https://x.com:443/",
      "https://x.com:0443/",
      "https://x.com:000443/",
      "http://x.com:443/",
      "ws://x.com:80/",
      "wss://x.com:8443/",
      "ftp://x.com:21/",
      "https://x.com:0/",
      "https://x.com:65535/",
      "https://x.com:65536/",
      "https://x.com:/",
      "https://x.com:8a/",
      "https://x.com:80:90/",
      "https://:80/",
      "https:///x.com/",
      "https:/x.com/",
      "https:x.com/",
      "https:\\\\x.com\\a\\b",
      "https://x.com/a\\b",
      "https://x.com/a?b\\c#d\\e",
      "https://u:p@x.com/",
      "https://x.com/@a",
      "https://[::1]/",
      "https://1.2.3.4/",
      "https://x.0x10/",
      "https://x.09/",
      "https://x.a9/",
      "https://x.com./",
      "https://x..com/",
      "https://.x.com/",
      "https://xn--mnchen-3ya.example/",
      "https://XN--mnchen-3ya.example/",
      "https://x%2Ecom/",
      "https://x!com/",
      "https://x.com/./a/../b/%2e/%2E%2e/.a/..b/c.",
      "https://x.com/a b\"c<d>e`f{g}h^i|j%k'l",
      "https://x.com/?a b\"c<d>e`f{g}h^i|j%k'l",
      "https://x.com/#a b\"c<d>e`f{g}h^i|j%k'l",
      "https://x.com/a\tb\nc\rd",
      " https://x.com/ ",
      "https://x.com/\x7f",
      "https://x.com/\x01",
      "https://x.com/caf\xc3\xa9",
      "file://x.com/a",
      "mailto:someone@example.com",
      "x-y+z.w://host/a",
      "1https://x.com/",
      "https",
      "",
  };
  for (const std::string_view input : inputs) {
    const auto quick = parse_url(input);
    const auto full = parse_url(input, base);
    ASSERT_EQ(quick.has_value(), full.has_value()) << input;
    if (quick) {
      EXPECT_EQ(*quick, *full) << input << " gives " << quick->href() << ", not " << full->href();
    }
  }
}

TEST(UrlTest, FailuresSayWhy) {
  const struct {
    std::string_view input;
    std::string_view base;
    std::string_view reason;
  } cases[] = {
      {"", "", "no scheme"},
      {"x", "mailto:a", "cannot be a base"},
      {"x", "not a base", "base URL is not valid"},
      {"https://h:65536/", "", "port is out of range"},
      {"https://h:8o/", "", "port is not a number"},
      {"https://u@/", "", "credentials but no host"},
      {"https://[::1/", "", "closing bracket"},
      {"https://[1::2::3]/", "", "IPv6"},
      {"https://1.2.3.256/", "", "IPv4"},
      {"https://a b/", "", "forbidden code point"},
      {"https://xn--a/", "", "Punycode"},
  };
  for (const auto& c : cases) {
    const auto url = c.base.empty() ? parse_url(c.input) : parse_url(c.input, c.base);
    ASSERT_FALSE(url) << c.input;
    EXPECT_NE(url.error().message.find(c.reason), std::string::npos)
        << c.input << ": " << url.error().message;
  }
}

TEST(HostTest, ParsesEachKindOfHost) {
  const struct {
    std::string_view input;
    bool is_opaque;
    HostKind kind;
    std::string_view serialized;
  } cases[] = {
      {"EXAMPLE.com", false, HostKind::domain, "example.com"},
      {"ex%41mple.com", false, HostKind::domain, "example.com"},
      {"b\xc3\xbc\x63her.de", false, HostKind::domain, "xn--bcher-kva.de"},
      {"0x7f.1", false, HostKind::ipv4, "127.0.0.1"},
      {"4294967295", false, HostKind::ipv4, "255.255.255.255"},
      {"[0:0:0:0:0:0:0:1]", false, HostKind::ipv6, "[::1]"},
      {"[1:0:0:2:0:0:0:3]", false, HostKind::ipv6, "[1:0:0:2::3]"},
      {"[::ffff:192.168.0.1]", true, HostKind::ipv6, "[::ffff:c0a8:1]"},
      {"EX%41\xc3\xa9", true, HostKind::opaque, "EX%41%C3%A9"},
      {"", true, HostKind::empty, ""},
  };
  for (const auto& c : cases) {
    const auto host = parse_host(c.input, c.is_opaque);
    ASSERT_TRUE(host) << c.input << ": " << host.error().message;
    EXPECT_EQ(host->kind, c.kind) << c.input;
    EXPECT_EQ(host->serialized, c.serialized) << c.input;
  }
  for (const std::string_view bad : {"", "4294967296", "a%00b", "[::1", "%ff"}) {
    EXPECT_FALSE(parse_host(bad)) << bad;
  }
  EXPECT_FALSE(parse_host("a b", true));
}

// The canonicalisation steps of URL Pattern: the parser run with a state
// override on a new URL record.
TEST(UrlTest, StateOverrideOnANewRecord) {
  enum class Read { hostname, port, pathname, search, hash };
  const struct {
    UrlRecord record;
    std::string_view input;
    UrlParserState state;
    Read read;
    std::optional<std::string_view> result;  // nothing: the parser fails
  } cases[] = {
      {{}, "EXAMPLE.com", UrlParserState::hostname, Read::hostname, "EXAMPLE.com"},
      {{.scheme = "https"}, "EXAMPLE.com", UrlParserState::hostname, Read::hostname, "example.com"},
      {{.scheme = "https"}, "127.1", UrlParserState::hostname, Read::hostname, "127.0.0.1"},
      {{.scheme = "https"}, "h:8080", UrlParserState::hostname, Read::hostname, std::nullopt},
      {{.scheme = "https"}, "h:8080", UrlParserState::host, Read::port, "8080"},
      {{.scheme = "https"}, "443", UrlParserState::port, Read::port, ""},
      {{.scheme = "https"}, "0080", UrlParserState::port, Read::port, "80"},
      {{}, "80", UrlParserState::port, Read::port, "80"},
      {{.scheme = "https"}, "65536", UrlParserState::port, Read::port, std::nullopt},
      {{.scheme = "https"}, "x", UrlParserState::port, Read::port, std::nullopt},
      {{.scheme = "https"},
       "/a/./b/../c d",
       UrlParserState::path_start,
       Read::pathname,
       "/a/c%20d"},
      {{.scheme = "https"}, "\\a\\b\\%2e%2E", UrlParserState::path_start, Read::pathname, "/a/"},
      {{}, "/a\\b/?#", UrlParserState::path_start, Read::pathname, "/a\\b/%3F%23"},
      {{.path = std::string{}}, "a b\x01<", UrlParserState::opaque_path, Read::pathname, "a b%01<"},
      {{.query = ""}, "a b'#c", UrlParserState::query, Read::search, "?a%20b'%23c"},
      {{.scheme = "https", .query = ""}, "a'", UrlParserState::query, Read::search, "?a%27"},
      {{.fragment = ""}, "a b#`", UrlParserState::fragment, Read::hash, "#a%20b#%60"},
  };
  for (const auto& c : cases) {
    Url url(c.record);
    const auto outcome = parse_with_state_override(url, c.input, c.state);
    if (!c.result) {
      EXPECT_FALSE(outcome) << c.input;
      continue;
    }
    ASSERT_TRUE(outcome) << c.input << ": " << outcome.error().message;
    switch (c.read) {
      case Read::hostname:
        EXPECT_EQ(url.hostname(), *c.result) << c.input;
        break;
      case Read::port:
        EXPECT_EQ(url.port(), *c.result) << c.input;
        break;
      case Read::pathname:
        EXPECT_EQ(url.pathname(), *c.result) << c.input;
        break;
      case Read::search:
        EXPECT_EQ(url.search(), *c.result) << c.input;
        break;
      case Read::hash:
        EXPECT_EQ(url.hash(), *c.result) << c.input;
        break;
    }
  }
}

// States that would need a base URL or the other kind of path.
TEST(UrlTest, StateOverrideRefusesWhatItCannotDo) {
  Url opaque(UrlRecord{.path = std::string{"x"}});
  EXPECT_FALSE(parse_with_state_override(opaque, "/a", UrlParserState::path_start));
  EXPECT_FALSE(parse_with_state_override(opaque, "a", UrlParserState::file));
  Url listed(UrlRecord{.scheme = "https"});
  EXPECT_FALSE(parse_with_state_override(listed, "a", UrlParserState::opaque_path));
  EXPECT_FALSE(parse_with_state_override(listed, "a", UrlParserState::relative));
}

TEST(UrlTest, SettersChangeWhatFits) {
  const struct {
    std::string_view href;
    void (Url::*setter)(std::string_view);
    std::string_view value;
    std::string_view result;
  } cases[] = {
      {"https://h/", &Url::set_protocol, "http", "http://h/"},
      {"https://h:80/", &Url::set_protocol, "http:x", "http://h/"},
      {"https://h/", &Url::set_protocol, "foo", "https://h/"},
      {"foo://h/", &Url::set_protocol, "https", "foo://h/"},
      {"file:///p", &Url::set_protocol, "http", "file:///p"},
      {"https://u@h/", &Url::set_protocol, "file", "https://u@h/"},
      {"https://h/", &Url::set_username, "a b:@", "https://a%20b%3A%40@h/"},
      {"https://u@h/", &Url::set_password, "p", "https://u:p@h/"},
      {"file:///p", &Url::set_username, "u", "file:///p"},
      {"sc://", &Url::set_username, "u", "sc://"},
      {"sc:///p", &Url::set_port, "8", "sc:///p"},
      {"https://h/", &Url::set_host, "X:81", "https://x:81/"},
      {"https://h/", &Url::set_host, "x:99999", "https://x/"},
      {"https://h/", &Url::set_hostname, "x:81", "https://h/"},
      {"https://h/", &Url::set_hostname, "", "https://h/"},
      {"foo://u@h/", &Url::set_hostname, "", "foo://u@h/"},
      {"foo://h/", &Url::set_hostname, "", "foo:///"},
      {"file://h/p", &Url::set_host, "localhost", "file:///p"},
      {"mailto:a", &Url::set_host, "h", "mailto:a"},
      {"https://h:1/", &Url::set_port, "443", "https://h/"},
      {"https://h:1/", &Url::set_port, "", "https://h/"},
      {"https://h:1/", &Url::set_port, "2x", "https://h:2/"},
      {"https://h:1/", &Url::set_port, "99999", "https://h:1/"},
      {"file://h/", &Url::set_port, "8", "file://h/"},
      {"https://h/a?q#f", &Url::set_pathname, "b c/../d", "https://h/d?q#f"},
      {"mailto:a", &Url::set_pathname, "b", "mailto:a"},
      {"https://h/?q#f", &Url::set_search, "", "https://h/#f"},
      {"https://h/#f", &Url::set_search, "?a b", "https://h/?a%20b#f"},
      {"https://h/#f", &Url::set_hash, "", "https://h/"},
      {"https://h/", &Url::set_hash, "#a`", "https://h/#a%60"},
  };
  for (const auto& c : cases) {
    auto url = parse_url(c.href);
    ASSERT_TRUE(url) << c.href;
    ((*url).*c.setter)(c.value);
    EXPECT_EQ(url->href(), c.result) << c.href << " given \"" << c.value << "\"";
  }
}

TEST(UrlTest, HrefSetterKeepsTheUrlOnFailure) {
  auto url = parse_url("https://h/").value();
  EXPECT_FALSE(url.set_href("no scheme"));
  EXPECT_EQ(url.href(), "https://h/");
  ASSERT_TRUE(url.set_href("http://other/x"));
  EXPECT_EQ(url.href(), "http://other/x");
}

TEST(OriginTest, SameOriginComparesTuplesOnly) {
  const struct {
    std::string_view a;
    std::string_view b;
    bool same;
  } cases[] = {
      {"https://a/x", "https://A:443/y?q", true}, {"https://a/", "http://a/", false},
      {"https://a:1/", "https://a:2/", false},    {"https://a/", "https://b/", false},
      {"blob:https://a/id", "https://a/", true},  {"data:x", "data:x", false},
      {"file:///p", "file:///p", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_origin(parse_url(c.a)->origin(), parse_url(c.b)->origin()), c.same)
        << c.a << " and " << c.b;
  }
}

}  // namespace
}  // namespace korvane::platform
