// Messages of the libraries under the program's log targets and levels.
#include "glib_log.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

TEST(GlibLog, LibraryMessagesGoThroughTheFilter) {
  setenv("KORVANE_LOG", "info,gdk=off", 1);
  setenv("KORVANE_LOG_STYLE", "never", 1);
  std::FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(captured), STDERR_FILENO);
  logging::init_logger("info");
  route_glib_log();
  g_log("Gtk", G_LOG_LEVEL_WARNING, "a %s warning", "GTK");
  g_log("GLib-GObject", G_LOG_LEVEL_CRITICAL, "a critical one");
  g_log("Gdk", G_LOG_LEVEL_WARNING, "filtered out by its target");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "below the level");
  dup2(saved, STDERR_FILENO);
  close(saved);

  std::string text;
  std::rewind(captured);
  for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured))
    text.push_back(char(c));
  std::fclose(captured);
  EXPECT_NE(text.find(" WARN  gtk] a GTK warning\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" ERROR glib] a critical one\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("filtered out"), std::string::npos) << text;
  EXPECT_EQ(text.find("below the level"), std::string::npos) << text;
}

}  // namespace
}  // namespace korvane::shell::gtk
