#include "glib_log.h"

#include <glib.h>

#include <array>
#include <cctype>
#include <utility>

namespace korvane::shell::gtk {

namespace {

struct DomainTarget {
  std::string_view prefix;
  std::string_view target;
};

// Matched in order, on the start of the domain, without regard to case.
constexpr std::array DOMAIN_TARGETS{
    DomainTarget{"glib", "glib"},   DomainTarget{"gtk", "gtk"},
    DomainTarget{"gdk", "gdk"},     DomainTarget{"webkit", "webkit"},
    DomainTarget{"jsc", "webkit"},  DomainTarget{"libsoup", "soup"},
    DomainTarget{"soup", "soup"},   DomainTarget{"gstreamer", "gstreamer"},
    DomainTarget{"pango", "pango"}, DomainTarget{"atk", "atk"},
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

GLogWriterOutput write_to_logger(GLogLevelFlags level, const GLogField* fields, gsize n_fields,
                                 gpointer) {
  const logging::LogLevel ours = log_level_for_glib(level);
  if (!logging::level_passes(ours))
    return G_LOG_WRITER_HANDLED;
  std::string_view domain;
  std::string_view message;
  for (gsize i = 0; i < n_fields; ++i) {
    const std::string_view key = fields[i].key;
    if (fields[i].value == nullptr)
      continue;
    const auto* value = static_cast<const char*>(fields[i].value);
    const std::string_view text =
        fields[i].length < 0 ? std::string_view(value)
                             : std::string_view(value, static_cast<std::size_t>(fields[i].length));
    if (key == "GLIB_DOMAIN") {
      domain = text;
    } else if (key == "MESSAGE") {
      message = text;
    }
  }
  const std::string target = log_target_for_domain(domain);
  logging::log_record(ours, target, "{}", fmt::make_format_args(message));
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

std::string log_target_for_domain(std::string_view domain) {
  if (domain.empty())
    return "glib";
  const std::string lowered = lower(domain);
  for (const auto& [prefix, target] : DOMAIN_TARGETS) {
    if (lowered.starts_with(prefix))
      return std::string(target);
  }
  return lowered;
}

logging::LogLevel log_level_for_glib(int glib_level) {
  if (glib_level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))
    return logging::LogLevel::Error;
  if (glib_level & G_LOG_LEVEL_WARNING)
    return logging::LogLevel::Warn;
  if (glib_level & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO))
    return logging::LogLevel::Info;
  return logging::LogLevel::Debug;
}

void route_glib_log() {
  g_log_set_writer_func(write_to_logger, nullptr, nullptr);
}

}  // namespace korvane::shell::gtk
