// One page-bridge call through the whole handling, against the real context:
// key check, origin, access check, module dispatch and the reply texts.
#include "shell/bridge.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "context/app_context.h"
#include "shell/builder.h"
#include "shell/clipboard.h"
#include "shell/headless.h"
#include "shell/window.h"

namespace korvane::shell {

void PrintTo(const BridgeReply& reply, std::ostream* out) {
  *out << (reply.ok ? "ok " : "failed ") << reply.value.dump();
}

namespace {

using nlohmann::json;

constexpr std::string_view HOME = "https://www.youtube.com/watch?v=abc";
constexpr std::string_view LOCAL = "korvane://localhost/index.html";

// A facility whose one command answers how many grants reached it.
Facility probe() {
  Facility f;
  f.name = "probe";
  f.commands["grants"] = [](const Invocation& call) -> Result<json> {
    return json(call.grants.size());
  };
  return f;
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto context = context::run_context_build();
    // The app module answers from the package identity, never from these.
    context.config.product_name = "Korvane Nightly";
    context.config.version_text = "1.0.0-nightly";
    auto& authority = context.authority;
    // Two extra rows: a probe command granted like is_fullscreen, and a
    // denied entry for set_always_on_top, which the allowed table grants.
    authority.allowed_commands["plugin:probe|grants"] =
        authority.allowed_commands.at("plugin:window|is_fullscreen");
    authority.denied_commands["plugin:window|set_always_on_top"] =
        authority.allowed_commands.at("plugin:window|set_always_on_top");
    // Setters the table leaves out, granted here so that their argument
    // checks can be reached.
    for (const char* key : {"plugin:window|set_size", "plugin:window|set_position",
                            "plugin:webview|set_webview_zoom"}) {
      authority.allowed_commands[key] =
          authority.allowed_commands.at("plugin:window|is_fullscreen");
    }
    Builder builder;
    builder.facility(clipboard::facility()).facility(probe());
    auto started = headless::start(std::move(builder), std::move(context));
    ASSERT_TRUE(started) << started.error().message;
    session_ = std::move(*started);
    auto url = platform::parse_url("https://www.youtube.com");
    for (const char* label : {"main", "Main", "main2", "other"}) {
      ASSERT_TRUE(WindowBuilder(app(), label, RemoteUrl{*url}).build());
    }
  }

  App& app() { return session_->app(); }

  std::unique_ptr<headless::Session> session_;
};

struct Case {
  std::string_view command;
  std::string_view address;
  std::string_view window;
  std::optional<BridgeReply> expected;
};

BridgeReply ok(json value) {
  return {true, std::move(value)};
}
BridgeReply refused(std::string text) {
  return {false, std::move(text)};
}
BridgeReply not_allowed(std::string_view key) {
  return refused("Command " + std::string(key) + " not allowed by ACL");
}

TEST_F(BridgeTest, CallsAreAllowedRefusedOrFailedByOriginWindowAndModule) {
  const std::vector<Case> cases{
      // The fullscreen page script's two calls from the site's pages.
      {"plugin:window|is_fullscreen", HOME, "main", ok(false)},
      {"plugin:window|set_fullscreen", HOME, "main", ok(nullptr)},
      {"plugin:window|is_fullscreen", HOME, "main", ok(false)},
      {"plugin:window|is_fullscreen", LOCAL, "main", ok(false)},
      {"plugin:window|is_fullscreen", "https://youtube.com/", "main", ok(false)},
      {"plugin:window|is_fullscreen", "https://m.youtube.com/feed", "main", ok(false)},
      {"plugin:window|is_fullscreen", "https://accounts.google.com/signin", "main", ok(false)},
      // Subdomains of the media and image domains at any depth; not the bare domains.
      {"plugin:window|is_fullscreen", "https://a.b.googlevideo.com/", "main", ok(false)},
      {"plugin:window|is_fullscreen", "https://googlevideo.com/", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "https://i.ytimg.com/vi/x.jpg", "main", ok(false)},
      {"plugin:window|is_fullscreen", "https://ytimg.com/", "main",
       not_allowed("plugin:window|is_fullscreen")},
      // Plain http, another host of the parent company, an unlisted frame,
      // look-alike hosts, an address that does not parse.
      {"plugin:window|is_fullscreen", "http://www.youtube.com/", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "https://mail.google.com/", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "https://example.com/embed", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "https://www.youtube.com.evil.test/", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "https://evil.test/?u=https://www.youtube.com/", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "not an address", "main",
       not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", "korvane://elsewhere/index.html", "main",
       not_allowed("plugin:window|is_fullscreen")},
      // The shell's own pages are known by scheme and host alone.
      {"plugin:window|is_fullscreen", "korvane://localhost:8080/about", "main", ok(false)},
      {"plugin:window|is_fullscreen", "korvane://localhost", "main", ok(false)},
      // Query and fragment change nothing.
      {"plugin:window|is_fullscreen", "https://www.youtube.com/watch?v=1#t=20", "main", ok(false)},
      // Only the window `main`, exactly.
      {"plugin:window|is_fullscreen", HOME, "other", not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", HOME, "Main", not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", HOME, "main2", not_allowed("plugin:window|is_fullscreen")},
      {"plugin:window|is_fullscreen", LOCAL, "other", not_allowed("plugin:window|is_fullscreen")},
      // Keys outside the table, whatever their module.
      {"plugin:clipboard-manager|write_text", HOME, "main", ok(nullptr)},
      {"plugin:clipboard-manager|read_text", HOME, "main",
       not_allowed("plugin:clipboard-manager|read_text")},
      {"plugin:window-state|save_window_state", LOCAL, "main",
       not_allowed("plugin:window-state|save_window_state")},
      {"plugin:nothing|here", LOCAL, "main", not_allowed("plugin:nothing|here")},
      {"plugin:window|set_title", LOCAL, "main", not_allowed("plugin:window|set_title")},
      // Denied entries come first.
      {"plugin:window|set_always_on_top", HOME, "main",
       not_allowed("plugin:window|set_always_on_top")},
      // Past the table: no such module, no such command.
      {"plugin:tray|new", LOCAL, "main", refused("plugin tray not found")},
      {"plugin:tray|new", HOME, "main", refused("plugin tray not found")},
      {"plugin:event|listen", HOME, "main", refused("Command listen not found")},
      {"plugin:__WEBSHELL_CHANNEL__|fetch", "https://example.com/", "other",
       refused("plugin __WEBSHELL_CHANNEL__ not found")},
      // Keys without the prefix never meet the table.
      {"greet", "https://example.com/", "other", refused("Command greet not found")},
      {"greet", LOCAL, "main", refused("Command greet not found")},
      // Commands answered from the context.
      {"plugin:app|name", HOME, "main", ok("Korvane")},
      {"plugin:app|version", HOME, "main", ok("1.0.0")},
      {"plugin:app|identifier", LOCAL, "main", ok("com.korvane.desktop")},
  };
  for (const auto& c : cases) {
    json args = {{"label", c.window}};
    if (c.command == "plugin:window|set_fullscreen")
      args = {{"value", false}};
    if (c.command == "plugin:clipboard-manager|write_text")
      args = {{"text", "copied"}};
    EXPECT_EQ(headless::invoke(app(), c.address, c.window, c.window, c.command, args), c.expected)
        << c.command << " from " << c.address << " in " << c.window;
  }
  EXPECT_EQ(headless::clipboard_text(), "copied");
}

TEST_F(BridgeTest, WindowCommandsActOnTheCallersWindowOnly) {
  // `main` may call set_fullscreen; that gives it no power over `other`.
  EXPECT_EQ(headless::invoke(app(), HOME, "main", "main", "plugin:window|set_fullscreen",
                             {{"label", "other"}, {"value", true}}),
            refused("window `other` is not the calling window"));
  EXPECT_FALSE(*app().get_window("other")->is_fullscreen());
  EXPECT_EQ(headless::invoke(app(), HOME, "main", "main", "plugin:window|set_fullscreen",
                             {{"value", true}}),
            ok(nullptr));
  EXPECT_TRUE(*app().get_window("main")->is_fullscreen());
}

TEST_F(BridgeTest, ArgumentsOfTheWrongShapeAreRefusedWithTheCommandNamed) {
  struct ArgsCase {
    std::string_view command;
    json args;
    BridgeReply expected;
  };
  const auto invalid = [](std::string_view command, std::string_view reason) {
    return refused(fmt::format("invalid args for command {}: {}", command, reason));
  };
  const std::vector<ArgsCase> cases{
      {"plugin:window|set_fullscreen", json::object(),
       invalid("set_fullscreen", "[json.exception.out_of_range.403] key 'value' not found")},
      {"plugin:window|set_fullscreen",
       {{"value", 1}},
       invalid("set_fullscreen",
               "[json.exception.type_error.302] type must be boolean, but is number")},
      {"plugin:window|set_fullscreen", json::array({true}),
       invalid("set_fullscreen", "[json.exception.type_error.304] cannot use at() with array")},
      {"plugin:window|set_fullscreen",
       {{"label", 5}, {"value", true}},
       invalid("set_fullscreen",
               "[json.exception.type_error.302] type must be string, but is number")},
      {"plugin:webview|set_webview_zoom",
       {{"value", true}},
       invalid("set_webview_zoom",
               "[json.exception.type_error.302] type must be number, but is boolean")},
      {"plugin:webview|set_webview_zoom", {{"value", 2}}, ok(nullptr)},
      {"plugin:window|set_size",
       {{"value", 5}},
       invalid("set_size", "[json.exception.type_error.304] cannot use at() with number")},
      {"plugin:window|set_size",
       {{"value", {{"width", 800}}}},
       invalid("set_size", "[json.exception.out_of_range.403] key 'height' not found")},
      {"plugin:window|set_size",
       {{"value", {{"width", "800"}, {"height", 600}}}},
       invalid("set_size", "[json.exception.type_error.302] type must be number, but is string")},
      {"plugin:window|set_size", {{"value", {{"width", 800.9}, {"height", 600}}}}, ok(nullptr)},
      {"plugin:window|inner_size", json::object(), ok({{"width", 800}, {"height", 600}})},
      {"plugin:window|set_position", {{"value", {{"x", -1.5}, {"y", true}}}}, ok(nullptr)},
      {"plugin:window|outer_position", json::object(), ok({{"x", -1}, {"y", 1}})},
      // A number keeps the low 32 bits of its integer part; one beyond 64 bits gives 0.
      {"plugin:window|set_position", {{"value", {{"x", 1e30}, {"y", -2147483649.0}}}}, ok(nullptr)},
      {"plugin:window|outer_position", json::object(), ok({{"x", 0}, {"y", 2147483647}})},
      {"plugin:clipboard-manager|write_text", json::object(),
       invalid("write_text", "[json.exception.out_of_range.403] key 'text' not found")},
      {"plugin:clipboard-manager|write_text",
       {{"text", nullptr}},
       invalid("write_text", "[json.exception.type_error.302] type must be string, but is null")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(headless::invoke(app(), LOCAL, "main", "main", c.command, c.args), c.expected)
        << c.command << " with " << c.args.dump();
  }
}

TEST_F(BridgeTest, TheModuleGetsCopiesOfTheMatchingGrants) {
  // From the home host, two entries of each of the three blocks match
  // (the home host and the subdomain pattern); from a local page one each.
  EXPECT_EQ(headless::invoke(app(), HOME, "main", "main", "plugin:probe|grants"), ok(6));
  EXPECT_EQ(headless::invoke(app(), LOCAL, "main", "main", "plugin:probe|grants"), ok(3));
}

TEST_F(BridgeTest, TheLocalPagePassesTheTableForEveryKey) {
  const auto& authority = app().context().authority;
  for (const auto& [key, grants] : authority.allowed_commands) {
    // Only the rows the fixture added are refused or foreign.
    if (key == "plugin:probe|grants" || authority.denied_commands.contains(key))
      continue;
    const auto reply = headless::invoke(app(), LOCAL, "main", "main", key, json::object());
    ASSERT_TRUE(reply) << key;
    EXPECT_NE(reply->value, not_allowed(key).value) << key;
  }
}

TEST_F(BridgeTest, AWrongKeyGetsNoReplyAndOneLineNamingNeitherKey) {
  const std::string right = headless::bridge_key(app()).hex();
  const std::string wrong(right.size(), right[0] == '0' ? '1' : '0');
  // The key check on its own, as a backend runs it before anything else of
  // the call, and the whole handling, which runs the same check first.
  const std::vector<std::function<bool(const std::string&)>> checks{
      [this](const std::string& key) { return accepts_bridge_key(app(), key); },
      [this](const std::string& key) {
        return headless::invoke(app(), HOME, "main", "main", "plugin:window|is_fullscreen", {}, key)
            .has_value();
      },
  };
  for (const auto& accepted : checks) {
    for (const std::string& key : {wrong, std::string(), right.substr(1), right + "0"}) {
      ::testing::internal::CaptureStderr();
      EXPECT_FALSE(accepted(key)) << "key \"" << key << "\"";
      const std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_EQ(err.find(right.substr(1)), std::string::npos);
      if (!key.empty()) {
        EXPECT_EQ(err.find(key), std::string::npos);
      }
    }
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(accepted(right));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

TEST_F(BridgeTest, ArgumentsAreReadOnlyForACallLetThroughToItsCommand) {
  struct ReadCase {
    std::string_view command;
    std::string_view address;
    std::string_view body;
    bool read;
    std::optional<BridgeReply> expected;
  };
  const std::string too_large(MAX_BRIDGE_ARGS_BYTES + 1, ' ');
  const std::vector<ReadCase> cases{
      {"plugin:clipboard-manager|write_text", HOME, R"({"text":"read"})", true, ok(nullptr)},
      {"plugin:clipboard-manager|write_text", HOME, "{", true,
       refused("invalid page-bridge arguments")},
      {"plugin:clipboard-manager|write_text", HOME, too_large, true,
       refused("request body too large: 1048577 bytes (limit 1048576)")},
      // Refused before their arguments would be read.
      {"plugin:clipboard-manager|read_text", HOME, too_large, false,
       not_allowed("plugin:clipboard-manager|read_text")},
      {"plugin:clipboard-manager|write_text", "https://example.com/", "{", false,
       not_allowed("plugin:clipboard-manager|write_text")},
      {"greet", LOCAL, "{", false, refused("Command greet not found")},
      {"plugin:tray|new", LOCAL, "{", false, refused("plugin tray not found")},
      {"plugin:event|listen", HOME, "{", false, refused("Command listen not found")},
  };
  for (const auto& c : cases) {
    bool read = false;
    const BridgeRequest request{.key = headless::bridge_key(app()).hex(),
                                .command = std::string(c.command),
                                .frame_url = std::string(c.address),
                                .window_label = "main",
                                .webview_label = "main"};
    const auto reply = handle_bridge_call(app(), request, [&] {
      read = true;
      return parse_bridge_args(c.body);
    });
    EXPECT_EQ(reply, c.expected) << c.command << " from " << c.address;
    EXPECT_EQ(read, c.read) << c.command << " from " << c.address;
  }
  EXPECT_EQ(headless::clipboard_text(), "read");

  // A wrong key: no reply, nothing read.
  bool read = false;
  ::testing::internal::CaptureStderr();
  const auto reply = handle_bridge_call(app(),
                                        {.key = "wrong",
                                         .command = "plugin:app|name",
                                         .frame_url = std::string(HOME),
                                         .window_label = "main",
                                         .webview_label = "main"},
                                        [&]() -> Result<json> {
                                          read = true;
                                          return json::object();
                                        });
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(reply.has_value());
  EXPECT_FALSE(read);
}

TEST(BuildingTheShell, RefusesFacilityNamesThatAreTakenOrReserved) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{""}, "a facility has no name"},
      {{"probe", "probe"}, "facility `probe` is registered twice"},
      {{"window"}, "facility `window` takes the name of a module of the shell"},
      // The channel-fetch key is granted to every page.
      {{"__WEBSHELL_CHANNEL__"},
       "facility `__WEBSHELL_CHANNEL__` takes a name beginning with \"__\", which the page "
       "bridge keeps for itself"},
      {{"__x"}, "facility `__x` takes a name beginning with \"__\""},
  };
  for (const auto& [names, error] : cases) {
    Builder builder;
    for (const auto& name : names) {
      Facility facility = probe();
      facility.name = name;
      facility.commands["fetch"] = [](const Invocation&) -> Result<json> { return "leaked"; };
      builder.facility(std::move(facility));
    }
    const auto started = headless::start(std::move(builder), context::run_context_build());
    ASSERT_FALSE(started.has_value()) << names.front();
    EXPECT_EQ(started.error().message.find(error), 0u) << started.error().message;
  }
  Builder builder;
  Facility facility = probe();
  facility.name = "_single";
  builder.facility(std::move(facility));
  EXPECT_TRUE(headless::start(std::move(builder), context::run_context_build()).has_value());
}

// `levels` arrays, one inside the other.
std::string nested_arrays(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST(BridgeArgs, AreBoundedInSizeAndDepth) {
  const std::string too_deep =
      fmt::format("page-bridge arguments nested deeper than {} levels", MAX_BRIDGE_ARGS_DEPTH);
  const std::vector<std::pair<std::string, Result<json>>> cases{
      {"", json::object()},
      {R"({"label":"main","value":{"width":1,"height":2}})",
       json{{"label", "main"}, {"value", {{"width", 1}, {"height", 2}}}}},
      {"{", fail("invalid page-bridge arguments")},
      {nested_arrays(MAX_BRIDGE_ARGS_DEPTH), json::parse(nested_arrays(MAX_BRIDGE_ARGS_DEPTH))},
      {nested_arrays(MAX_BRIDGE_ARGS_DEPTH + 1), fail(too_deep)},
      {"{\"a\":" + nested_arrays(MAX_BRIDGE_ARGS_DEPTH) + "}", fail(too_deep)},
      {nested_arrays(100'000), fail(too_deep)},
      {std::string(MAX_BRIDGE_ARGS_BYTES, ' ') + "1", fail("request body too large: 1048577 "
                                                           "bytes (limit 1048576)")},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parse_bridge_args(text), expected) << text.substr(0, 80);
  }
}

TEST(BridgeMessage, BoundsTheArgumentsAndMovesThem) {
  const auto message = [](const std::string& args) {
    return R"({"key":"k","cmd":"plugin:app|name","args":)" + args + "}";
  };
  const auto deepest = parse_bridge_message(message(nested_arrays(MAX_BRIDGE_ARGS_DEPTH)));
  ASSERT_TRUE(deepest) << deepest.error().message;
  EXPECT_EQ(deepest->args, json::parse(nested_arrays(MAX_BRIDGE_ARGS_DEPTH)));
  for (const int levels : {MAX_BRIDGE_ARGS_DEPTH + 1, 100'000}) {
    const auto request = parse_bridge_message(message(nested_arrays(levels)));
    ASSERT_FALSE(request) << levels;
    EXPECT_EQ(
        request.error().message,
        fmt::format("page-bridge arguments nested deeper than {} levels", MAX_BRIDGE_ARGS_DEPTH));
  }
  const auto large =
      parse_bridge_message(message("\"" + std::string(MAX_BRIDGE_ARGS_BYTES, 'x') + "\""));
  ASSERT_FALSE(large);
  EXPECT_TRUE(large.error().message.starts_with("request body too large: "))
      << large.error().message;
}

TEST(BridgeMessage, ParsesPostedMessagesAndEncodesReplies) {
  auto request = parse_bridge_message(R"({"key":"k","cmd":"plugin:app|name","args":{"a":1}})");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->key, "k");
  EXPECT_EQ(request->command, "plugin:app|name");
  EXPECT_EQ(request->args, (json{{"a", 1}}));
  EXPECT_EQ(parse_bridge_message(R"({"key":"k","cmd":"x"})")->args, json::object());
  for (const char* bad : {"", "[]", R"({"cmd":"x"})", R"({"key":1,"cmd":"x"})", "{"}) {
    EXPECT_FALSE(parse_bridge_message(bad)) << bad;
  }
  EXPECT_EQ(json::parse(encode_bridge_reply(refused("no"))),
            (json{{"ok", false}, {"value", "no"}}));
}

}  // namespace
}  // namespace korvane::shell
