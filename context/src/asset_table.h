// The program's own asset table, built from the compiled-in page.
#pragma once

#include <memory>

#include "context/assets.h"

namespace korvane::context {

std::unique_ptr<const EmbeddedAssetTable> make_asset_table();

}  // namespace korvane::context
