// The context's configuration: identity texts, application settings (with
// the security policy), build settings, packaging values and per-facility
// configuration. Only the shell reads it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "context/security.h"

namespace korvane::context {

// A window that the shell opens by itself at start.
struct WindowConfig {
  std::string label;
  std::string url;
};

// A status-bar icon that the shell sets up at start.
struct StatusIconConfig {
  std::string icon_path;
};

struct AppSettings {
  std::vector<WindowConfig> windows;
  SecurityPolicy security;
  std::optional<StatusIconConfig> status_icon;
  // Lets the shell use the platform's private window interfaces.
  bool private_platform_api = false;
  // Defines the global page-bridge object in the pages the shell shows.
  bool global_bridge = false;
  // Registers the bundle identifier as the application id with the
  // windowing toolkit.
  bool desktop_app_id = false;
};

struct BuildSettings {
  // The folder whose files were compiled into the embedded asset table.
  std::string frontend_folder;
  std::optional<std::string> dev_url;
};

// Extra files to put into a package: source path to destination path.
using PackageFiles = std::unordered_map<std::string, std::string>;

struct DiskImagePosition {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

struct DiskImageLayout {
  std::uint32_t window_width = 0;
  std::uint32_t window_height = 0;
  DiskImagePosition app_position;
  DiskImagePosition applications_folder_position;
};

// Packaging values; nothing reads them at run time.
struct BundleSettings {
  bool active = false;
  std::vector<std::string> targets;
  std::vector<std::string> icons;
  std::string macos_minimum_system_version;
  bool macos_hardened_runtime = false;
  DiskImageLayout macos_disk_image;
  PackageFiles macos_files;
  std::string ios_minimum_system_version;
  std::uint32_t android_min_sdk_version = 0;
  bool windows_allow_downgrades = false;
  bool linux_desktop_entry = false;
  PackageFiles deb_files;
  std::string rpm_release;
  PackageFiles rpm_files;
  PackageFiles appimage_files;
};

// Configuration of each facility, by facility name.
using PluginSettings = std::unordered_map<std::string, nlohmann::json>;

struct ContextConfig {
  std::optional<std::string> product_name;
  // Kept as text; the parsed version is PackageIdentity::version.
  std::optional<std::string> version_text;
  std::string identifier;
  AppSettings app_settings;
  BuildSettings build_settings;
  BundleSettings bundle_settings;
  PluginSettings plugin_settings;
};

}  // namespace korvane::context
