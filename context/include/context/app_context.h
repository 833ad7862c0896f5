// The application context: the read-only record, built once at start, that
// tells the shell who the application is, how it is configured, which pages
// and icon it carries and which page-bridge commands each page may call.
//
//   AppContext context = run_context_build();  // on the start-up thread
//
// Building never fails: a fault (a version or pattern that does not compile,
// memory that cannot be had) ends the process with a report that names the
// place the build was asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string_view>
#include <vector>

#include "context/assets.h"
#include "context/authority.h"
#include "context/config.h"
#include "context/icon.h"
#include "context/package.h"
#include "context/security.h"

namespace korvane::context {

struct AppContext {
  ContextConfig config;
  std::unique_ptr<const EmbeddedAssetTable> assets;
  std::optional<IconImage> default_window_icon;
  // An encoded icon file.
  std::optional<std::vector<std::uint8_t>> app_icon;
  PackageIdentity package_info;
  IsolationPattern pattern = IsolationPattern::Brownfield;
  CommandAuthority authority;
  // The page-bridge scripts in the order they go into a page: the core
  // script first, then the clipboard and window-state facilities' scripts.
  std::optional<std::span<const std::string_view>> bridge_scripts;
};

// Fills `out` with the finished record, written all at once at the end.
// `where` names the caller in fault reports.
void build_app_context(AppContext& out,
                       std::source_location where = std::source_location::current());

// The start-up thread's work: builds a record in the thread's own memory and
// returns it.
AppContext run_context_build(std::source_location where = std::source_location::current());

}  // namespace korvane::context
