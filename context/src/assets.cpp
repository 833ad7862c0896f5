#include "context/assets.h"

#include <brotli/decode.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "asset_table.h"
#include "frontend/page.h"
#include "logging/log.h"

namespace korvane::context {
namespace {

struct DecoderFree {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// Decodes one whole Brotli stream. The stream is the program's own constant
// data, so a stream that does not decode is a fault of the build.
std::string decompress(const AssetFile& file) {
  const std::unique_ptr<BrotliDecoderState, DecoderFree> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) {
    logging::fatal("memory allocation of a Brotli decoder failed");
  }
  std::string out;
  auto available_in = file.compressed.size();
  auto next_in = reinterpret_cast<const std::uint8_t*>(file.compressed.data());
  std::array<std::uint8_t, 16384> chunk;
  for (;;) {
    auto available_out = chunk.size();
    auto next_out = chunk.data();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      return out;
    }
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      logging::fatal(
          fmt::format("embedded asset {} is not a complete Brotli stream: {}", file.path,
                      BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get()))));
    }
  }
}

}  // namespace

std::optional<std::string> EmbeddedAssetTable::lookup(std::string_view path) const {
  const auto file = std::ranges::find_if(files, [&](const AssetFile& f) { return f.path == path; });
  if (file == files.end()) {
    return std::nullopt;
  }
  return decompress(*file);
}

std::vector<PolicyHash> EmbeddedAssetTable::policy_hashes(std::string_view path) const {
  std::vector<PolicyHash> hashes(global_hashes.begin(), global_hashes.end());
  const auto page =
      std::ranges::find_if(page_hashes, [&](const PageHashes& p) { return p.path == path; });
  if (page != page_hashes.end()) {
    hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
  }
  return hashes;
}

std::unique_ptr<const EmbeddedAssetTable> make_asset_table() {
  static const std::array files{AssetFile{"/index.html", frontend::index_html_br}};
  static const std::array page_hashes{PageHashes{"/index.html", {}}};
  return std::make_unique<const EmbeddedAssetTable>(
      EmbeddedAssetTable{.files = files, .global_hashes = {}, .page_hashes = page_hashes});
}

}  // namespace korvane::context
