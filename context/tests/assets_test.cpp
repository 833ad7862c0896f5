#include "context/assets.h"

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "built_context.h"

namespace korvane::context {
namespace {

// The placeholder page, line by line: indentation and text.
std::string expected_page() {
  const std::vector<std::pair<int, std::string_view>> lines = {
      {0, R"(<!DOCTYPE html><html lang="en"><head>)"},
      {2, R"(<meta charset="UTF-8">)"},
      {2, R"(<meta name="viewport" content="width=device-width, initial-scale=1.0">)"},
      {2, "<title>Korvane</title>"},
      {2, R"(<style nonce="__WEBSHELL_STYLE_NONCE__">)"},
      {4, "body {"},
      {6, "margin: 0;"},
      {6, "display: flex;"},
      {6, "justify-content: center;"},
      {6, "align-items: center;"},
      {6, "height: 100vh;"},
      {6, "background: #0f0f0f;"},
      {6, "color: #fff;"},
      {6, "font-family: system-ui, sans-serif;"},
      {4, "}"},
      {2, "</style>"},
      {0, "</head>"},
      {0, "<body>"},
      {2, "<p>Loading YouTube...</p>"},
      {0, ""},
      {0, ""},
      {0, "</body></html>"},
  };
  std::string page;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      page += '\n';
    }
    page.append(static_cast<std::size_t>(lines[i].first), ' ').append(lines[i].second);
  }
  return page;
}

const EmbeddedAssetTable& assets() {
  return *testing::built_context().assets;
}

TEST(EmbeddedAssets, LookupOfTheIndexPageGivesThePage) {
  const auto page = assets().lookup("/index.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page, expected_page());
}

TEST(EmbeddedAssets, OnlyTheExactPathIsFound) {
  for (const std::string_view path :
       {"/", "", "index.html", "/INDEX.HTML", "/Index.html", "/index.html/", "/index.htm",
        "/index.html ", "//index.html"}) {
    EXPECT_FALSE(assets().lookup(path).has_value()) << '"' << path << '"';
  }
}

TEST(EmbeddedAssets, EachLookupDecompressesIntoANewBuffer) {
  auto first = assets().lookup("/index.html");
  const auto second = assets().lookup("/index.html");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  EXPECT_NE(first->data(), second->data());
  first->assign("changed");
  EXPECT_EQ(assets().lookup("/index.html"), expected_page());
}

TEST(EmbeddedAssets, EntriesYieldTheCompressedStream) {
  const auto entries = assets().entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, "/index.html");
  const std::string page = expected_page();
  EXPECT_NE(entries[0].compressed, page);

  std::string decoded(page.size() + 1, '\0');
  std::size_t decoded_size = decoded.size();
  ASSERT_EQ(
      BrotliDecoderDecompress(entries[0].compressed.size(),
                              reinterpret_cast<const std::uint8_t*>(entries[0].compressed.data()),
                              &decoded_size, reinterpret_cast<std::uint8_t*>(decoded.data())),
      BROTLI_DECODER_RESULT_SUCCESS);
  decoded.resize(decoded_size);
  EXPECT_EQ(decoded, page);
}

TEST(EmbeddedAssets, NoPolicyHashes) {
  for (const std::string_view path : {"/index.html", "/", "/other.html"}) {
    EXPECT_TRUE(assets().policy_hashes(path).empty()) << path;
  }
}

}  // namespace
}  // namespace korvane::context
