// Serving the embedded pages: lookup fallbacks, nonces and the policy.
#include "shell/assets.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "logging/log.h"

namespace korvane::shell {
namespace {

std::string compress(std::string_view text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                                    text.size(), reinterpret_cast<const std::uint8_t*>(text.data()),
                                    &size, reinterpret_cast<std::uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

constexpr std::string_view PAGE =
    "<style nonce=\"__WEBSHELL_STYLE_NONCE__\"></style><style "
    "nonce=\"__WEBSHELL_STYLE_NONCE__\"></style><script "
    "nonce=\"__WEBSHELL_SCRIPT_NONCE__\"></script>";

// A table of four files; "/page.html" has two style and one script placeholder.
struct Fixture {
  std::vector<std::string> bodies{compress("root"), compress("about"), compress("docs"),
                                  compress(PAGE), compress("js")};
  std::array<context::AssetFile, 5> files{{{"/index.html", bodies[0]},
                                           {"/about.html", bodies[1]},
                                           {"/docs/index.html", bodies[2]},
                                           {"/page.html", bodies[3]},
                                           {"/app.js", bodies[4]}}};
  std::array<context::PolicyHash, 1> global{
      {{context::PolicyHash::Kind::Style, "'sha256-global'"}}};
  std::array<context::PolicyHash, 1> page_only{
      {{context::PolicyHash::Kind::Script, "'sha256-page'"}}};
  std::array<context::PageHashes, 1> pages{{{"/page.html", page_only}}};
  context::AppContext context;

  Fixture() {
    context.assets = std::make_unique<context::EmbeddedAssetTable>(
        context::EmbeddedAssetTable{files, global, pages});
    context.config.app_settings.security.csp =
        "default-src 'self'; style-src 'self'; img-src data:";
  }
};

TEST(AssetServing, RequestPathsFallBackToHtmlThenIndexThenThePlaceholder) {
  Fixture f;
  const std::vector<std::pair<std::string_view, std::string_view>> cases{
      {"", "root"},        {"/", "root"},       {"index.html", "root"},
      {"/about", "about"}, {"about/", "about"}, {"/about.html", "about"},
      {"/docs", "docs"},   {"/docs/", "docs"},  {"/missing", "root"},
      {"/About", "root"},  {"/app.js", "js"},   {"/docs/missing.html", "root"},
  };
  for (const auto& [path, body] : cases) {
    auto served = serve_asset(f.context, path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->body, body) << path;
  }
  EXPECT_EQ(serve_asset(f.context, "/app.js")->mime_type, "text/javascript");
  EXPECT_FALSE(serve_asset(f.context, "/app.js")->content_security_policy);
  EXPECT_EQ(serve_asset(f.context, "/about")->mime_type, "text/html");
}

TEST(AssetServing, EachFallbackIsNotedInTheDebugLog) {
  Fixture f;
  logging::init_logger("korvane::shell::assets=debug");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(serve_asset(f.context, "/missing"));
  const std::string log = ::testing::internal::GetCapturedStderr();
  for (const char* line : {"Asset `/missing` not found; fallback to /missing.html",
                           "Asset `/missing` not found; fallback to /missing/index.html",
                           "Asset `/missing` not found; fallback to index.html"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

std::vector<std::string> all_matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

TEST(AssetServing, EveryPlaceholderGetsAFreshNonceThatThePolicyAdmits) {
  Fixture f;
  const std::regex in_body("nonce=\"([0-9]+)\"");
  std::set<std::string> seen;
  for (int serve = 0; serve < 2; ++serve) {
    auto served = serve_asset(f.context, "/page.html");
    ASSERT_TRUE(served);
    const auto nonces = all_matches(served->body, in_body);
    ASSERT_EQ(nonces.size(), 3u) << served->body;
    for (const auto& nonce : nonces)
      EXPECT_TRUE(seen.insert(nonce).second) << nonce;
    EXPECT_EQ(served->content_security_policy,
              "default-src 'self'; style-src 'self' 'nonce-" + nonces[0] + "' 'nonce-" + nonces[1] +
                  "' 'sha256-global'; img-src data:; script-src 'nonce-" + nonces[2] +
                  "' 'sha256-page'");
  }
}

TEST(AssetServing, ThePlaceholderPageGetsTheStoredPolicyWithOneStyleNonce) {
  const auto context = context::run_context_build();
  const std::string stored = *context.config.app_settings.security.csp;
  std::string previous;
  for (int serve = 0; serve < 2; ++serve) {
    auto served = serve_asset(context, "/");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->key, "/index.html");
    const auto nonces = all_matches(served->body, std::regex("nonce=\"([0-9]+)\""));
    ASSERT_EQ(nonces.size(), 1u);
    EXPECT_NE(nonces[0], previous);
    previous = nonces[0];
    std::string expected = stored;
    const std::size_t style = expected.find("style-src");
    const std::size_t end = expected.find(';', style);
    expected.insert(end, " 'nonce-" + nonces[0] + "'");
    EXPECT_EQ(served->content_security_policy, expected);
    EXPECT_NE(served->body.find("Loading YouTube..."), std::string::npos);
  }
}

}  // namespace
}  // namespace korvane::shell
