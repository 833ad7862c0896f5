#include "platform/urlpattern.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <array>
#include <string>
#include <vector>

namespace korvane::platform {
namespace {

using Components = std::array<std::string, kUrlComponentCount>;

Components pattern_strings(const UrlPattern& pattern) {
  Components out;
  for (std::size_t i = 0; i < kUrlComponentCount; ++i) {
    out[i] = pattern.pattern_string(static_cast<UrlComponent>(i));
  }
  return out;
}

UrlPatternPtr compile_or_fail(const std::string& text, const UrlPatternOptions& options = {}) {
  auto pattern = compile_url_pattern(text, options);
  EXPECT_TRUE(pattern.has_value()) << pattern.error().message;
  return pattern ? *pattern : nullptr;
}

TEST(UrlPatternConstructorString, SplitsTextIntoComponents) {
  struct Case {
    std::string text;
    UrlPatternInit expected;
  };
  const std::vector<Case> cases = {
      {"https://example.com/:category/*",
       {.protocol = "https", .hostname = "example.com", .port = "", .pathname = "/:category/*"}},
      {"https://a.c:hmm.example.com:8080",
       {.protocol = "https", .hostname = "a.c:hmm.example.com", .port = "8080"}},
      {"https://user:123@example.com/p?q=1#top",
       {.protocol = "https",
        .username = "user",
        .password = "123",
        .hostname = "example.com",
        .port = "",
        .pathname = "/p",
        .search = "q=1",
        .hash = "top"}},
      {"https://example.com?q",
       {.protocol = "https",
        .hostname = "example.com",
        .port = "",
        .pathname = "/",
        .search = "q"}},
      {"https://example.com#h",
       {.protocol = "https",
        .hostname = "example.com",
        .port = "",
        .pathname = "/",
        .search = "",
        .hash = "h"}},
      {"https://[::1]:8080/",
       {.protocol = "https", .hostname = "[::1]", .port = "8080", .pathname = "/"}},
      {"mailto:*@example.com",
       {.protocol = "mailto", .hostname = "", .port = "", .pathname = "*@example.com"}},
      // ":text" is a group name, so no scheme ends there.
      {"data:text/plain,*", {.pathname = "data:text/plain,*"}},
      {"https://example.c{om/fo}o",
       {.protocol = "https", .hostname = "example.c{om/fo}o", .port = ""}},
      {"https://example.com/:id?",
       {.protocol = "https", .hostname = "example.com", .port = "", .pathname = "/:id?"}},
      {"/books/*", {.pathname = "/books/*"}},
      {"?q=*", {.search = "q=*"}},
      {"#frag", {.hash = "frag"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto init = parse_constructor_string(c.text);
    ASSERT_TRUE(init.has_value()) << init.error().message;
    EXPECT_EQ(init->protocol, c.expected.protocol);
    EXPECT_EQ(init->username, c.expected.username);
    EXPECT_EQ(init->password, c.expected.password);
    EXPECT_EQ(init->hostname, c.expected.hostname);
    EXPECT_EQ(init->port, c.expected.port);
    EXPECT_EQ(init->pathname, c.expected.pathname);
    EXPECT_EQ(init->search, c.expected.search);
    EXPECT_EQ(init->hash, c.expected.hash);
  }
}

// The examples with which the URL Pattern Standard introduces patterns.
struct StandardExample {
  std::string text;
  std::optional<std::string> base_url;
  Components components;  // protocol ... hash
  std::vector<std::string> matching;
  std::vector<std::string> not_matching;
};

TEST(UrlPattern, StandardExamplesCompileAndMatchAsDescribed) {
  const std::vector<StandardExample> examples = {
      {"https://example.com/:category/*",
       std::nullopt,
       {"https", "*", "*", "example.com", "", "/:category/*", "*", "*"},
       {"https://example.com/products/", "https://example.com/blog/our-greatest-product-ever"},
       {"https://example.com/", "http://example.com/products/",
        "https://example.com:8443/blog/our-greatest-product-ever"}},
      {"http{s}?://{:subdomain.}?shop.example/products/:id([0-9]+)#reviews",
       std::nullopt,
       {"http{s}?", "*", "*", "{:subdomain.}?shop.example", "", "/products/:id([0-9]+)", "",
        "reviews"},
       {"https://shop.example/products/74205#reviews",
        "https://kathryn@voyager.shop.example/products/74656#reviews",
        "http://insecure.shop.example/products/1701#reviews"},
       {"https://shop.example/products/2000", "http://shop.example:8080/products/0#reviews",
        "https://nx.shop.example/products/01?speed=5#reviews",
        "https://shop.example/products/chair#reviews"}},
      {"../admin/*",
       "https://discussion.example/forum/?page=2",
       {"https", "*", "*", "discussion.example", "", "/admin/*", "*", "*"},
       {"https://discussion.example/admin/",
        "https://edd:librarian@discussion.example/admin/update?id=1"},
       {"https://discussion.example/forum/admin/",
        "http://discussion.example:8080/admin/update?id=1"}},
      {"https://example.com/foo",
       std::nullopt,
       {"https", "*", "*", "example.com", "", "/foo", "*", "*"},
       {"https://example.com/foo", "https://example.com/foo?a=1#b"},
       {"https://example.com/foo/", "https://example.com/"}},
      {"https://*",
       std::nullopt,
       {"https", "*", "*", "*", "", "*", "*", "*"},
       {"https://example.com/", "https://a.b.example/x?y#z"},
       {"https://example.com:8443/", "http://example.com/"}},
      {"https://*:*",
       std::nullopt,
       {"https", "*", "*", "*", "*", "*", "*", "*"},
       {"https://example.com/", "https://example.com:8443/"},
       {"http://example.com/"}},
      {"https://shop.example/products/:id?",
       std::nullopt,
       {"https", "*", "*", "shop.example", "", "/products/:id?", "*", "*"},
       {"https://shop.example/products", "https://shop.example/products/2"},
       {"https://shop.example/products/", "https://shop.example/products/2/3"}},
      {"https://blog.example/blog/:year(\\d+)/:month(\\d+)",
       std::nullopt,
       {"https", "*", "*", "blog.example", "", "/blog/:year(\\d+)/:month(\\d+)", "*", "*"},
       {"https://blog.example/blog/2012/02"},
       {"https://blog.example/blog/2012/feb"}},
      {"https://blog.example/blog/:title",
       std::nullopt,
       {"https", "*", "*", "blog.example", "", "/blog/:title", "*", "*"},
       {"https://blog.example/blog/hello-world"},
       {"https://blog.example/blog/2012/02"}},
  };
  for (const auto& example : examples) {
    SCOPED_TRACE(example.text);
    const auto pattern = compile_or_fail(example.text, {.base_url = example.base_url});
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern_strings(*pattern), example.components);
    for (const auto& url : example.matching)
      EXPECT_TRUE(pattern->test(url)) << url;
    for (const auto& url : example.not_matching)
      EXPECT_FALSE(pattern->test(url)) << url;
  }
}

TEST(UrlPattern, CanonicalisesFixedTextLikeTheUrlParser) {
  struct Case {
    std::string text;
    Components components;
  };
  const std::vector<Case> cases = {
      {"HTTPS://EXAMPLE.COM/A%41/./b/../c",
       {"https", "*", "*", "example.com", "", "/A%41/c", "*", "*"}},
      {"https://example.com:443/", {"https", "*", "*", "example.com", "", "/", "*", "*"}},
      {"http://example.com:8080/", {"http", "*", "*", "example.com", "8080", "/", "*", "*"}},
      {"https://bücher.example/über",
       {"https", "*", "*", "xn--bcher-kva.example", "", "/%C3%BCber", "*", "*"}},
      {"https://[2001\\:DB8\\:\\:1]/",
       {"https", "*", "*", "[2001\\:db8\\:\\:1]", "", "/", "*", "*"}},
      {"https://example.com/?a b#c d",
       {"https", "*", "*", "example.com", "", "/", "a%20b", "c%20d"}},
      {"https://example.com/{a/}?b", {"https", "*", "*", "example.com", "", "/{a/}?b", "*", "*"}},
      {"https://*.example.com/*", {"https", "*", "*", "*.example.com", "", "/*", "*", "*"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto pattern = compile_or_fail(c.text);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern_strings(*pattern), c.components);
  }
}

TEST(UrlPattern, NormalisesGroupsInPathPatterns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/(\\d+)", "/(\\d+)"}, {"/:a([^\\/]+?)", "/:a"}, {"/(.*)", "/*"},
      {"/:a(.*)", "/:a(.*)"}, {"/x{/:a}", "/x/:a"},     {"/:a{b}", "{/:a}b"},
      {"/{a}?", "/{a}?"},     {"/:a+/:b*", "/:a+/:b*"}, {"/a\\*b", "/a\\*b"},
      {"/{x:c}*", "/{x:c}*"},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    const auto pattern = compile_or_fail("https://example.com" + path);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->pattern_string(UrlComponent::pathname), expected);
  }
}

TEST(UrlPattern, ModifiersAndGroupsMatchAsWritten) {
  struct Case {
    std::string text;
    std::vector<std::string> matching;
    std::vector<std::string> not_matching;
  };
  const std::vector<Case> cases = {
      {"https://e.example/:a+", {"/x", "/x/y/z"}, {"/", "/x/"}},
      {"https://e.example/:a*", {"/x", "/x/y"}, {"/", "/x/"}},
      {"https://e.example/x/{y:a}*", {"/x/", "/x/ya", "/x/yayb"}, {"/x/y", "/x/ya/yb"}},
      {"https://e.example/files/*.:ext",
       {"/files/a.txt", "/files/a.b.txt"},
       {"/files/a", "/files/a."}},
      {"https://e.example/n/:id(\\d+)?", {"/n", "/n/42"}, {"/n/", "/n/x", "/n/42/1"}},
      {"https://e.example/{foo}?bar", {"/bar", "/foobar"}, {"/fobar", "/foo"}},
      {"https://e.example/a\\*b", {"/a*b"}, {"/ab", "/axb"}},
      {"https://{*.}?example.com/*", {"//example.com/", "//a.example.com/"}, {"//xexample.com/"}},
      {"https://e.example/?q=:v", {"/?q=a/b.c"}, {"/?q=", "/?p=a"}},
      {"https://e.example/#:h(\\w+)", {"/#top"}, {"/#a-b", "/"}},
      // Character classes that RE2 reads as the standard does.
      {"https://e.example/:c([a-z\\-]+)", {"/a-b", "/z"}, {"/A", "/a_b"}},
      {"https://e.example/([^\\/.]+)/x", {"/ab/x"}, {"/a.b/x", "/a/b/x"}},
      {"https://e.example/([\\d&\\]^]+)", {"/1&]2"}, {"/x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto pattern = compile_or_fail(c.text);
    ASSERT_NE(pattern, nullptr);
    const std::string origin = c.text.substr(0, c.text.find('/', 8));
    const auto resolve = [&](const std::string& tail) {
      return tail.starts_with("//") ? "https:" + tail : origin + tail;
    };
    for (const auto& tail : c.matching)
      EXPECT_TRUE(pattern->test(resolve(tail))) << tail;
    for (const auto& tail : c.not_matching)
      EXPECT_FALSE(pattern->test(resolve(tail))) << tail;
  }
}

TEST(UrlPattern, WideningOptionOpensPathQueryAndFragmentLeftUnset) {
  struct Case {
    std::string text;
    std::string pathname;
    std::string search;
    std::string hash;
  };
  const std::vector<Case> cases = {
      {"https://example.com", "*", "*", "*"},       {"https://example.com/", "*", "*", "*"},
      {"https://example.com/?#", "*", "*", "*"},    {"https://example.com/*", "/*", "*", "*"},
      {"https://example.com/a?q#", "/a", "q", "*"}, {"https://example.com/a#h", "/a", "*", "h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto widened = compile_or_fail(c.text, {.any_unset_path_query_fragment = true});
    ASSERT_NE(widened, nullptr);
    EXPECT_EQ(widened->pattern_string(UrlComponent::pathname), c.pathname);
    EXPECT_EQ(widened->pattern_string(UrlComponent::search), c.search);
    EXPECT_EQ(widened->pattern_string(UrlComponent::hash), c.hash);
  }
  const auto plain = compile_or_fail("https://example.com/?#");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->pattern_string(UrlComponent::pathname), "/");
  EXPECT_EQ(plain->pattern_string(UrlComponent::search), "");
  EXPECT_EQ(plain->pattern_string(UrlComponent::hash), "");
  EXPECT_FALSE(plain->test("https://example.com/x?y#z"));
}

// The allowed remote origins of the page-bridge command table, in order.
const std::array<std::string, 6> kRemoteOrigins = {
    "https://www.youtube.com/*",   "https://youtube.com/*", "https://*.youtube.com/*",
    "https://*.googlevideo.com/*", "https://*.ytimg.com/*", "https://accounts.google.com/*",
};

TEST(UrlPattern, RemoteOriginPatternsAdmitOnlyTheirHosts) {
  std::vector<UrlPatternPtr> patterns;
  for (const auto& text : kRemoteOrigins) {
    patterns.push_back(compile_or_fail(text, {.any_unset_path_query_fragment = true}));
    ASSERT_NE(patterns.back(), nullptr);
  }
  // Which of the six patterns (numbered from 1) admit each address.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://www.youtube.com/", "13"},
      {"https://www.youtube.com", "13"},
      {"https://www.youtube.com/watch?v=abc&t=10#comments", "13"},
      {"https://www.youtube.com:443/feed", "13"},
      {"https://WWW.YouTube.COM/", "13"},
      {"https://user:pw@www.youtube.com/", "13"},
      {"https://youtube.com/", "2"},
      {"https://m.youtube.com/", "3"},
      {"https://a.b.c.youtube.com/", "3"},
      {"https://rr1---sn-4g5e.googlevideo.com/videoplayback?expire=1", "4"},
      {"https://i.ytimg.com/vi/x/hqdefault.jpg", "5"},
      {"https://x.y.ytimg.com/", "5"},
      {"https://accounts.google.com/ServiceLogin?continue=x", "6"},
      {"http://www.youtube.com/", ""},
      {"http://youtube.com/", ""},
      {"wss://www.youtube.com/", ""},
      {"https://www.youtube.com:8443/", ""},
      {"https://youtube.com:444/", ""},
      {"https://googlevideo.com/", ""},
      {"https://ytimg.com/", ""},
      {"https://mail.google.com/", ""},
      {"https://google.com/", ""},
      {"https://evilyoutube.com/", ""},
      {"https://youtube.com.evil.example/", ""},
      {"https://www.youtube.com.evil.example/", ""},
      {"https://accounts.google.com.evil.example/", ""},
      {"https://notgooglevideo.com/", ""},
      {"https://www.youtube.com./", ""},
      {"https://www.youtube.com@evil.example/", ""},
      {"https://evil.example/?https://www.youtube.com/", ""},
      {"https://evil.example/#https://www.youtube.com/", ""},
      {"https://evil.example/www.youtube.com/", ""},
      {"https://142.250.0.1/", ""},
      {"file:///home/user/index.html", ""},
      {"not a url", ""},
      {"", ""},
  };
  for (const auto& [address, expected] : cases) {
    std::string admitted;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      if (patterns[i]->test(address))
        admitted += static_cast<char>('1' + i);
    }
    EXPECT_EQ(admitted, expected) << address;
  }
}

TEST(UrlPattern, MatchesParsedUrlsLikeTheirText) {
  const auto pattern = compile_or_fail("https://*.youtube.com/*");
  ASSERT_NE(pattern, nullptr);
  for (const std::string text : {"https://m.youtube.com/x", "https://youtube.com/x"}) {
    const auto url = parse_url(text);
    ASSERT_TRUE(url.has_value()) << url.error().message;
    EXPECT_EQ(pattern->test(*url), pattern->test(text)) << text;
  }
}

// Components of one wildcard between fixed texts match without RE2; they
// give what their anchored expressions give under RE2.
TEST(UrlPattern, WildcardBetweenFixedTextsMatchesAsItsExpression) {
  const std::string_view patterns[] = {"https://*.example.com/*",    "https://www.example.com/a*",
                                       "https://*.example.com/a*z",  "https://www.example.com/*/b",
                                       "http{s}?://*.example.com/*", "*://*/*"};
  const std::string_view addresses[] = {
      "https://www.example.com/",    "https://example.com/",
      "https://a.b.example.com/x",   "https://.example.com/",
      "https://www.example.com/a",   "https://www.example.com/abz",
      "https://www.example.com/b/a", "https://www.example.com/x/b",
      "https://x.example.com/a%0Az", "https://www.example.com/%E2%82%AC",
      "http://x.example.com/q?a#b",  "https://www.example.org/",
  };
  for (const std::string_view text : patterns) {
    const auto pattern = compile_or_fail(std::string(text));
    ASSERT_NE(pattern, nullptr);
    for (const std::string_view address : addresses) {
      const auto url = parse_url(address);
      ASSERT_TRUE(url.has_value()) << address;
      const std::string values[] = {url->record().scheme,
                                    url->username(),
                                    url->password(),
                                    url->hostname(),
                                    url->port(),
                                    url->pathname(),
                                    url->record().query.value_or(""),
                                    url->record().fragment.value_or("")};
      bool expected = true;
      for (std::size_t i = 0; i < kUrlComponentCount; ++i) {
        const re2::RE2 expression(pattern->regular_expression(static_cast<UrlComponent>(i)));
        expected = expected && re2::RE2::FullMatch(values[i], expression);
      }
      EXPECT_EQ(pattern->test(*url), expected) << text << " against " << address;
    }
  }
}

TEST(UrlPattern, ReportsRegexpGroups) {
  const auto with = compile_or_fail("https://example.com/:id(\\d+)");
  const auto without = compile_or_fail("https://example.com/:id");
  ASSERT_NE(with, nullptr);
  ASSERT_NE(without, nullptr);
  EXPECT_TRUE(with->has_regexp_groups());
  EXPECT_FALSE(without->has_regexp_groups());
}

TEST(UrlPattern, RejectsInvalidPatternsWithAReason) {
  struct Case {
    std::string text;
    std::string base_url;  // none when empty
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"/path/*", "", "a pattern without a scheme needs a base URL"},
      {"", "", "a pattern without a scheme needs a base URL"},
      {"/x", "not a url", "the base URL \"not a url\" is not a URL"},
      {"https://example.com/:id((?=a)b)", "", "RE2 cannot compile the regular expression"},
      {"https://example.com/((?:a)\\1)", "", "RE2 cannot compile the regular expression"},
      // Character classes that RE2 would read other than the standard.
      {"https://example.com/([[a-z]--a])", "",
       "the pathname component \"/([[a-z]--a])\": the regular expression group \"([[a-z]--a])\" "
       "is not supported: it has a class inside a character class"},
      {"https://example.com/([\\d&&[0-1]])", "", "it has \"&&\" in a character class"},
      {"https://example.com/:c([a-z--q])", "", "it has \"--\" in a character class"},
      {"https://example.com/([a!!])", "", "it has \"!!\" in a character class"},
      {"https://example.com/([\\q{ab}c])", "", "it has a string (\\q{...}) in a character class"},
      {"https://example.com/([^/]+)", "", "it has an unescaped \"/\" in a character class"},
      {"https://example.com/([a-])", "", "it has a \"-\" that joins no range"},
      {"https://example.com/([a-c-e])", "", "it has a \"-\" that joins no range"},
      {"https://example.com/([]a])", "", "it has an empty character class"},
      {"https://([a-z--q]).example/", "", "the hostname component"},
      {"https://example.com/:a/:a", "", "the group name \"a\" is used twice"},
      {"https://example.com/{a", "", "the pathname component \"/{a\": expected '}'"},
      {"https://example.com/(a", "", "an unclosed regular expression group"},
      {"https://example.com/((a))", "", "a regular expression group holds a capturing group"},
      {"https://example.com/()", "", "an empty regular expression group"},
      {"https://example.com/a\\", "", "'\\' at the end of the pattern"},
      {"https://exa mple.com/", "", "the hostname component \"exa mple.com\""},
      {"https://example.com:99999/", "", "the port component \"99999\""},
      {"https://[\\:\\:g]/", "", "is not a valid IPv6 hostname"},
      {"ht^tp://example.com/", "", "the protocol component"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    UrlPatternOptions options;
    if (!c.base_url.empty())
      options.base_url = c.base_url;
    const auto pattern = compile_url_pattern(c.text, options);
    ASSERT_FALSE(pattern.has_value());
    EXPECT_EQ(pattern.error().message.find("invalid URL pattern \"" + c.text + "\": "), 0u)
        << pattern.error().message;
    EXPECT_NE(pattern.error().message.find(c.reason), std::string::npos) << pattern.error().message;
  }
}

}  // namespace
}  // namespace korvane::platform
