#include "context/app_context.h"

#include <array>
#include <utility>

#include "asset_table.h"
#include "bridge/scripts.h"
#include "context/settings.h"
#include "fault.h"
#include "icons/window_icon.h"

namespace korvane::context {
namespace {

constexpr std::array<std::string_view, 5> BUNDLE_ICONS = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
    "icons/icon.icns", "icons/icon.ico",
};

std::span<const std::string_view> bridge_script_list() {
  static const std::array<std::string_view, 3> scripts = {
      bridge::core_script, bridge::clipboard_script, bridge::window_state_script};
  return scripts;
}

IconImage window_icon() {
  const auto& bytes = icons::window_icon_rgba;
  return IconImage{.rgba = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                   .width = icons::WINDOW_ICON_SIZE,
                   .height = icons::WINDOW_ICON_SIZE};
}

platform::SemanticVersion parse_version(std::string text, const std::source_location& where) {
  auto version = platform::parse_semver(text);
  if (!version) {
    build_fault(where, version.error().message);
  }
  return std::move(*version);
}

}  // namespace

void build_app_context(AppContext& out, std::source_location where) {
  // Identity, security policy and build settings.
  std::optional<std::string> product_name{std::string(PRODUCT_NAME)};
  std::optional<std::string> version_text{std::string(VERSION_TEXT)};
  std::string identifier{IDENTIFIER};
  std::optional<std::string> csp{std::string(CONTENT_SECURITY_POLICY)};
  std::string frontend_folder{"../src"};
  std::vector<std::string> bundle_icons;
  bundle_icons.reserve(BUNDLE_ICONS.size());
  for (const std::string_view icon : BUNDLE_ICONS) {
    bundle_icons.emplace_back(icon);
  }

  AppSettings app_settings{
      .windows = {},
      .security = SecurityPolicy{.csp = std::move(csp),
                                 .dev_csp = std::nullopt,
                                 .freeze_prototype = false,
                                 .keep_policy_as_stored = false,
                                 .asset_protocol = {},
                                 .isolation_pattern = IsolationPattern::Brownfield,
                                 .capability_list = {},
                                 .header_overrides = std::nullopt},
      .status_icon = std::nullopt,
      .private_platform_api = false,
      .global_bridge = true,
      .desktop_app_id = false,
  };
  BuildSettings build_settings{.frontend_folder = std::move(frontend_folder),
                               .dev_url = std::nullopt};

  // The five hash maps.
  PluginSettings plugin_settings;
  PackageFiles macos_files;
  PackageFiles deb_files;
  PackageFiles rpm_files;
  PackageFiles appimage_files;

  BundleSettings bundle_settings{
      .active = true,
      .targets = {"deb", "rpm", "appimage", "app", "dmg"},
      .icons = std::move(bundle_icons),
      .macos_minimum_system_version = "10.13",
      .macos_hardened_runtime = true,
      .macos_disk_image = {.window_width = 660,
                           .window_height = 400,
                           .app_position = {180, 170},
                           .applications_folder_position = {480, 170}},
      .macos_files = std::move(macos_files),
      .ios_minimum_system_version = "14.0",
      .android_min_sdk_version = 24,
      .windows_allow_downgrades = true,
      .linux_desktop_entry = true,
      .deb_files = std::move(deb_files),
      .rpm_release = "1",
      .rpm_files = std::move(rpm_files),
      .appimage_files = std::move(appimage_files),
  };

  auto assets = make_asset_table();

  PackageIdentity package_info{.name = std::string(PRODUCT_NAME),
                               .version = parse_version(std::string(VERSION_TEXT), where),
                               .authors = "you",
                               .description = "Korvane Wrapper",
                               .package_name = "korvane"};

  auto manifests = build_permission_manifests();
  auto allowed_commands = build_allowed_command_table(manifests, where);

  CommandAuthority authority{.permission_manifests = std::move(manifests),
                             .allowed_commands = std::move(allowed_commands),
                             .denied_commands = {},
                             .command_scopes = {},
                             .global_scopes = {},
                             .command_scope_cache = {},
                             .global_scope_cache = std::make_unique<StateStore>()};
  for (const auto& entry : authority.command_scopes) {
    authority.command_scope_cache.emplace(entry.first, std::make_unique<StateStore>());
  }

  out = AppContext{
      .config = ContextConfig{.product_name = std::move(product_name),
                              .version_text = std::move(version_text),
                              .identifier = std::move(identifier),
                              .app_settings = std::move(app_settings),
                              .build_settings = std::move(build_settings),
                              .bundle_settings = std::move(bundle_settings),
                              .plugin_settings = std::move(plugin_settings)},
      .assets = std::move(assets),
      .default_window_icon = window_icon(),
      .app_icon = std::nullopt,
      .package_info = std::move(package_info),
      .pattern = IsolationPattern::Brownfield,
      .authority = std::move(authority),
      .bridge_scripts = bridge_script_list(),
  };
}

AppContext run_context_build(std::source_location where) {
  AppContext context;
  build_app_context(context, where);
  return context;
}

}  // namespace korvane::context
