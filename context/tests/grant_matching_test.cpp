#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "built_context.h"
#include "context/authority.h"
#include "platform/glob.h"
#include "platform/urlpattern.h"

namespace korvane::context {
namespace {

const AllowedCommandTable& table() {
  return testing::built_context().authority.allowed_commands;
}

constexpr std::string_view FULLSCREEN = "plugin:window|is_fullscreen";

CallSite local(std::string_view window, std::string_view webview = "") {
  return {.local = true, .address = "", .window_label = window, .webview_label = webview};
}

CallSite remote(std::string_view address, std::string_view window) {
  return {.local = false, .address = address, .window_label = window, .webview_label = ""};
}

// The positions within a block (0 local, 1 to 6 the remote origins) of the
// entries that a call keeps.
std::vector<std::size_t> kept_positions(std::string_view key, const CallSite& call) {
  const auto& grants = table().find(key)->second;
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < grants.size(); ++i) {
    if (grant_matches(grants[i], call)) {
      positions.push_back(i % 7);
    }
  }
  return positions;
}

struct CallCase {
  std::string_view name;
  CallSite call;
  std::vector<std::size_t> positions_per_block;
};

TEST(GrantMatching, OriginsAndWindowsOfAFullscreenCall) {
  const CallCase cases[] = {
      {"local page in main", local("main"), {0}},
      {"home host", remote("https://www.youtube.com/watch?v=abc", "main"), {1, 3}},
      {"home host, query and fragment",
       remote("https://www.youtube.com/watch?v=1&t=5#comments", "main"),
       {1, 3}},
      {"home host in capitals", remote("https://WWW.YouTube.com/", "main"), {1, 3}},
      {"bare site domain", remote("https://youtube.com/", "main"), {2}},
      {"site subdomain", remote("https://m.youtube.com/feed", "main"), {3}},
      {"deep site subdomain", remote("https://a.b.youtube.com/", "main"), {3}},
      {"media subdomain",
       remote("https://rr1---sn-abc.googlevideo.com/videoplayback?id=1", "main"),
       {4}},
      {"image subdomain", remote("https://i.ytimg.com/vi/x/hq.jpg", "main"), {5}},
      {"sign-in host", remote("https://accounts.google.com/signin", "main"), {6}},
      {"bare media domain", remote("https://googlevideo.com/", "main"), {}},
      {"bare image domain", remote("https://ytimg.com/", "main"), {}},
      {"other company host", remote("https://mail.google.com/", "main"), {}},
      {"plain http", remote("http://www.youtube.com/", "main"), {}},
      {"other port", remote("https://www.youtube.com:8443/", "main"), {}},
      {"site domain as a prefix", remote("https://www.youtube.com.example.net/", "main"), {}},
      {"site domain as a suffix", remote("https://notyoutube.com/", "main"), {}},
      {"unlisted frame", remote("https://example.com/embed", "main"), {}},
      {"address that does not parse", remote("not an address", "main"), {}},
      {"local page in another window", local("settings"), {}},
      {"home host in another window", remote("https://www.youtube.com/", "other"), {}},
      {"window label in capitals", remote("https://www.youtube.com/", "Main"), {}},
      {"window label with main as a prefix", remote("https://www.youtube.com/", "main2"), {}},
      {"web view labelled main in another window", local("other", "main"), {}},
  };
  for (const CallCase& c : cases) {
    std::vector<std::size_t> expected;
    for (int block = 0; block < 3; ++block) {
      expected.insert(expected.end(), c.positions_per_block.begin(), c.positions_per_block.end());
    }
    EXPECT_EQ(kept_positions(FULLSCREEN, c.call), expected) << c.name;
  }
}

TEST(GrantMatching, KeptEntriesAreCopiesSharingTheCompiledPattern) {
  const auto kept =
      matching_grants(table(), FULLSCREEN, remote("https://www.youtube.com/watch", "main"));
  ASSERT_EQ(kept.size(), 6u);
  const auto& grants = table().find(FULLSCREEN)->second;
  const std::size_t positions[] = {1, 3, 8, 10, 15, 17};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const auto& copy = std::get<RemoteOrigin>(kept[i].origin);
    const auto& original = std::get<RemoteOrigin>(grants[positions[i]].origin);
    EXPECT_EQ(copy.text, original.text);
    EXPECT_EQ(copy.pattern.get(), original.pattern.get());
  }
}

// The table compiles each origin's pattern once; all 148 entries of an
// origin hold that one compiled pattern.
TEST(GrantMatching, RemoteEntriesOfAnOriginShareOneCompiledPattern) {
  std::map<std::string, std::set<const void*>> patterns;
  for (const auto& [key, grants] : table()) {
    for (const CommandGrant& grant : grants) {
      if (const auto* remote = std::get_if<RemoteOrigin>(&grant.origin)) {
        ASSERT_NE(remote->pattern, nullptr) << key;
        EXPECT_EQ(remote->pattern->text(), remote->text) << key;
        EXPECT_EQ(remote->pattern.use_count(), 148) << key;
        patterns[std::string(remote->text)].insert(remote->pattern.get());
      }
    }
  }
  ASSERT_EQ(patterns.size(), 6u);
  for (const auto& [text, compiled] : patterns) {
    EXPECT_EQ(compiled.size(), 1u) << text;
  }
}

LabelPatterns labels(std::initializer_list<std::string_view> texts) {
  std::vector<platform::GlobPattern> patterns;
  for (const std::string_view text : texts) {
    patterns.push_back(*platform::compile_glob(text));
  }
  return LabelPatterns(std::move(patterns));
}

// Grants that share an origin pattern but not their label patterns, or the
// other way round, each get their own answer, in blocks of any length.
TEST(GrantMatching, GrantsSharingSomePatternsAreJudgedEachOnTheirOwn) {
  const auto site = *platform::compile_url_pattern("https://www.example.com/*");
  const auto other = *platform::compile_url_pattern("https://other.example.com/*");
  const LabelPatterns main = labels({"main"});
  const LabelPatterns settings = labels({"settings"});
  const LabelPatterns view = labels({"view"});
  const RemoteOrigin from_site{"https://www.example.com/*", site};
  const RemoteOrigin from_other{"https://other.example.com/*", other};
  const std::vector<CommandGrant> block = {
      {.scope = 1, .windows = main, .webviews = {}, .origin = from_site},
      {.scope = 2, .windows = settings, .webviews = {}, .origin = from_site},
      {.scope = 3, .windows = {}, .webviews = view, .origin = from_site},
      {.scope = 4, .windows = main, .webviews = {}, .origin = from_other},
      {.scope = 5, .windows = main, .webviews = {}, .origin = LocalOrigin{}},
      {.scope = 6, .windows = {}, .webviews = {}, .origin = RemoteOrigin{"", nullptr}},
  };
  AllowedCommandTable table;
  auto& grants = table["plugin:x|y"];
  for (int round = 0; round < 3; ++round) {
    grants.insert(grants.end(), block.begin(), block.end());
  }
  grants.insert(grants.end(), block.rbegin(), block.rend());

  const auto scopes = [&](const CallSite& call) {
    std::multiset<std::uint64_t> kept;
    for (const CommandGrant& grant : matching_grants(table, "plugin:x|y", call)) {
      kept.insert(*grant.scope);
    }
    return kept;
  };
  CallSite in_settings = remote("https://www.example.com/a", "settings");
  in_settings.webview_label = "view";
  EXPECT_EQ(scopes(remote("https://www.example.com/a", "main")),
            (std::multiset<std::uint64_t>{1, 1, 1, 1}));
  EXPECT_EQ(scopes(in_settings), (std::multiset<std::uint64_t>{2, 2, 2, 2, 3, 3, 3, 3}));
  EXPECT_EQ(scopes(remote("https://other.example.com/", "main")),
            (std::multiset<std::uint64_t>{4, 4, 4, 4}));
  EXPECT_EQ(scopes(local("main")), (std::multiset<std::uint64_t>{5, 5, 5, 5}));
  EXPECT_TRUE(scopes(local("settings")).empty());
}

TEST(GrantMatching, TheLocalPageInMainReachesEveryKey) {
  for (const auto& [key, grants] : table()) {
    EXPECT_EQ(matching_grants(table(), key, local("main")).size(), grants.size() / 7) << key;
  }
}

TEST(GrantMatching, KeysOutsideTheTableGetNothing) {
  const CallSite home = remote("https://www.youtube.com/", "main");
  EXPECT_EQ(matching_grants(table(), "plugin:clipboard-manager|write_text", home).size(), 2u);
  EXPECT_EQ(matching_grants(table(), "plugin:tray|new", home).size(), 2u);
  for (const std::string_view key :
       {"plugin:clipboard-manager|read_text", "plugin:window-state|save_window_state",
        "plugin:window|set_title", "plugin:nothing|new", "plugin:window|is_fullscreen ",
        "window|is_fullscreen", "is_fullscreen", ""}) {
    EXPECT_TRUE(matching_grants(table(), key, home).empty()) << key;
    EXPECT_TRUE(matching_grants(table(), key, local("main")).empty()) << key;
  }
}

}  // namespace
}  // namespace korvane::context
