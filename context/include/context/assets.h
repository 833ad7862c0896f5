// The program's own pages, compiled in Brotli-compressed, and the operations
// through which the shell reaches them.
//
//   if (auto page = table.lookup("/index.html")) serve(*page);
//
// Paths compare exactly and case-sensitively; every lookup decompresses
// afresh into a new buffer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::context {

// A hash source that the shell adds to the script-src or style-src directive
// of the security policy when it serves a page.
struct PolicyHash {
  enum class Kind { Script, Style };
  Kind kind = Kind::Script;
  std::string_view source;
};

// One stored file: its request path (beginning with "/") and its
// Brotli-compressed bytes.
struct AssetFile {
  std::string_view path;
  std::string_view compressed;
};

struct PageHashes {
  std::string_view path;
  std::span<const PolicyHash> hashes;
};

// All members refer to constant data of the program.
struct EmbeddedAssetTable {
  std::span<const AssetFile> files;
  std::span<const PolicyHash> global_hashes;
  std::span<const PageHashes> page_hashes;

  // A hook the shell may call once before serving; it does nothing.
  void prepare() const {}

  // The decompressed bytes stored under exactly `path`, or nothing.
  std::optional<std::string> lookup(std::string_view path) const;

  // Every stored file with its still compressed bytes.
  std::span<const AssetFile> entries() const { return files; }

  // The global hashes, then those of the page at `path`.
  std::vector<PolicyHash> policy_hashes(std::string_view path) const;
};

}  // namespace korvane::context
