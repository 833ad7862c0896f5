// Messages of the libraries under the program's log targets and levels.
#include "glib_log.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace korvane::shell::gtk {
namespace {

TEST(GlibLog, DomainsBecomeTargets) {
  const std::pair<const char*, const char*> cases[] = {
      {"Gtk", "gtk"},
      {"Gdk", "gdk"},
      {"GLib", "glib"},
      {"GLib-GObject", "glib"},
      {"GLib-GIO", "glib"},
      {"WebKit", "webkit"},
      {"webkit-gtk", "webkit"},
      {"libsoup", "soup"},
      {"GStreamer", "gstreamer"},
      {"", "glib"},
      {"Pango", "pango"},
      {"Example-Lib", "example-lib"},
  };
  for (const auto& [domain, target] : cases) {
    EXPECT_EQ(log_target_for_domain(domain), target) << domain;
  }
}

TEST(GlibLog, LevelsMapOntoOurs) {
  using logging::LogLevel;
  const std::pair<int, LogLevel> cases[] = {
      {G_LOG_LEVEL_ERROR, LogLevel::Error},
      {G_LOG_LEVEL_CRITICAL, LogLevel::Error},
      {G_LOG_LEVEL_WARNING, LogLevel::Warn},
      {G_LOG_LEVEL_MESSAGE, LogLevel::Info},
      {G_LOG_LEVEL_INFO, LogLevel::Info},
      {G_LOG_LEVEL_DEBUG, LogLevel::Debug},
      {G_LOG_LEVEL_WARNING | G_LOG_FLAG_FATAL, LogLevel::Warn},
  };
  for (const auto& [glib, ours] : cases)
    EXPECT_EQ(log_level_for_glib(glib), ours) << glib;
}

}  // namespace
}  // namespace korvane::shell::gtk
