// The GDK key values and modifier masks of the shell's accelerators.
#pragma once

#include <gdk/gdk.h>

#include <string_view>
#include <vector>

#include "shell/accelerator.h"

namespace korvane::shell::gtk {

struct GdkShortcut {
  guint keyval = 0;
  GdkModifierType modifiers = GdkModifierType(0);
  friend bool operator==(const GdkShortcut&, const GdkShortcut&) = default;
};

// The shortcuts that trigger `accelerator`: the one the menu shows first,
// then its aliases (the keypad's plus key and the plus sign for "Plus").
// Empty for a key name GDK has no key for.
std::vector<GdkShortcut> gdk_shortcuts(const Accelerator& accelerator);

// Keys that do not reliably reach GTK as unhandled keys (Space and the
// arrows: the web view scrolls with them), so their items are driven from
// the page instead.
bool is_page_key(std::string_view key);

}  // namespace korvane::shell::gtk
