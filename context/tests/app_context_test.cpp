#include "context/app_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/scripts.h"
#include "built_context.h"
#include "icons/window_icon.h"

namespace korvane::context {
namespace {

using testing::built_context;

constexpr std::string_view EXPECTED_CSP =
    "default-src 'self'; "
    "script-src 'self' 'unsafe-inline' https://*.youtube.com https://*.google.com; "
    "style-src 'self' 'unsafe-inline' https://*.youtube.com; "
    "img-src 'self' https://*.ytimg.com https://*.youtube.com https://*.ggpht.com data:; "
    "media-src https://*.googlevideo.com https://*.youtube.com; "
    "connect-src https://*.youtube.com https://*.google.com https://*.googlevideo.com; "
    "frame-src https://*.youtube.com https://accounts.google.com";

TEST(AppContext, MembersAfterTheBuild) {
  const AppContext& context = built_context();
  EXPECT_EQ(context.authority.permission_manifests.size(), 12u);
  EXPECT_EQ(context.authority.allowed_commands.size(), 94u);
  EXPECT_TRUE(context.authority.denied_commands.empty());
  EXPECT_TRUE(context.authority.command_scopes.empty());
  EXPECT_TRUE(context.authority.global_scopes.empty());
  EXPECT_TRUE(context.authority.command_scope_cache.empty());
  ASSERT_NE(context.authority.global_scope_cache, nullptr);
  EXPECT_TRUE(context.authority.global_scope_cache->values.empty());

  ASSERT_NE(context.assets, nullptr);
  ASSERT_EQ(context.assets->entries().size(), 1u);
  EXPECT_EQ(context.assets->entries()[0].path, "/index.html");

  ASSERT_TRUE(context.default_window_icon.has_value());
  EXPECT_EQ(context.default_window_icon->width, 32u);
  EXPECT_EQ(context.default_window_icon->height, 32u);
  EXPECT_EQ(context.default_window_icon->rgba.size(), 4096u);
  // The pixels are referred to where they lie in the program.
  EXPECT_EQ(static_cast<const void*>(context.default_window_icon->rgba.data()),
            static_cast<const void*>(icons::window_icon_rgba.data()));
  EXPECT_FALSE(context.app_icon.has_value());
  EXPECT_EQ(context.pattern, IsolationPattern::Brownfield);

  ASSERT_TRUE(context.bridge_scripts.has_value());
  const std::vector<std::string_view> expected_scripts = {
      bridge::core_script, bridge::clipboard_script, bridge::window_state_script};
  ASSERT_EQ(context.bridge_scripts->size(), expected_scripts.size());
  for (std::size_t i = 0; i < expected_scripts.size(); ++i) {
    EXPECT_EQ((*context.bridge_scripts)[i].data(), expected_scripts[i].data()) << "script " << i;
    EXPECT_EQ((*context.bridge_scripts)[i].size(), expected_scripts[i].size()) << "script " << i;
  }
}

TEST(AppContext, IdentityAndParsedVersion) {
  const AppContext& context = built_context();
  EXPECT_EQ(context.config.product_name, "Korvane");
  EXPECT_EQ(context.config.version_text, "1.0.0");
  EXPECT_EQ(context.config.identifier, "com.korvane.desktop");

  const PackageIdentity& package = context.package_info;
  EXPECT_EQ(package.name, "Korvane");
  ASSERT_TRUE(context.config.product_name.has_value());
  EXPECT_NE(package.name.data(), context.config.product_name->data());
  EXPECT_EQ(package.version.major, 1u);
  EXPECT_EQ(package.version.minor, 0u);
  EXPECT_EQ(package.version.patch, 0u);
  EXPECT_TRUE(package.version.pre_release.empty());
  EXPECT_TRUE(package.version.build_metadata.empty());
  EXPECT_EQ(platform::to_string(package.version), "1.0.0");
  EXPECT_EQ(package.authors, "you");
  EXPECT_EQ(package.description, "Korvane Wrapper");
  EXPECT_EQ(package.package_name, "korvane");
}

TEST(AppContext, ApplicationBuildAndBundleSettings) {
  const ContextConfig& config = built_context().config;
  const AppSettings& app = config.app_settings;
  EXPECT_TRUE(app.windows.empty());
  EXPECT_FALSE(app.status_icon.has_value());
  EXPECT_FALSE(app.private_platform_api);
  EXPECT_TRUE(app.global_bridge);
  EXPECT_FALSE(app.desktop_app_id);
  EXPECT_TRUE(config.plugin_settings.empty());

  EXPECT_EQ(config.build_settings.frontend_folder, "../src");
  EXPECT_FALSE(config.build_settings.dev_url.has_value());

  const BundleSettings& bundle = config.bundle_settings;
  EXPECT_TRUE(bundle.active);
  EXPECT_EQ(bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                    "icons/128x128@2x.png", "icons/icon.icns",
                                                    "icons/icon.ico"}));
  EXPECT_EQ(bundle.macos_minimum_system_version, "10.13");
  EXPECT_EQ(bundle.macos_disk_image.window_width, 660u);
  EXPECT_EQ(bundle.macos_disk_image.window_height, 400u);
  EXPECT_EQ(bundle.macos_disk_image.app_position.x, 180u);
  EXPECT_EQ(bundle.macos_disk_image.app_position.y, 170u);
  EXPECT_EQ(bundle.macos_disk_image.applications_folder_position.x, 480u);
  EXPECT_EQ(bundle.macos_disk_image.applications_folder_position.y, 170u);
  EXPECT_EQ(bundle.ios_minimum_system_version, "14.0");
  EXPECT_EQ(bundle.android_min_sdk_version, 24u);
  EXPECT_EQ(bundle.rpm_release, "1");
  EXPECT_TRUE(bundle.macos_files.empty());
  EXPECT_TRUE(bundle.deb_files.empty());
  EXPECT_TRUE(bundle.rpm_files.empty());
  EXPECT_TRUE(bundle.appimage_files.empty());
}

TEST(AppContext, SecurityPolicy) {
  const SecurityPolicy& security = built_context().config.app_settings.security;
  EXPECT_EQ(CONTENT_SECURITY_POLICY, EXPECTED_CSP);
  ASSERT_TRUE(security.csp.has_value());
  EXPECT_EQ(*security.csp, EXPECTED_CSP);
  EXPECT_NE(static_cast<const void*>(security.csp->data()),
            static_cast<const void*>(CONTENT_SECURITY_POLICY.data()));
  EXPECT_FALSE(security.dev_csp.has_value());
  EXPECT_FALSE(security.freeze_prototype);
  EXPECT_FALSE(security.keep_policy_as_stored);
  EXPECT_FALSE(security.asset_protocol.enabled);
  EXPECT_TRUE(security.asset_protocol.paths.empty());
  EXPECT_EQ(security.isolation_pattern, IsolationPattern::Brownfield);
  EXPECT_TRUE(security.capability_list.empty());
  EXPECT_FALSE(security.header_overrides.has_value());

  std::vector<std::string> names;
  std::string_view rest = EXPECTED_CSP;
  for (;;) {
    const auto end = rest.find("; ");
    const auto directive = rest.substr(0, end);
    names.emplace_back(directive.substr(0, directive.find(' ')));
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 2);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"default-src", "script-src", "style-src", "img-src",
                                             "media-src", "connect-src", "frame-src"}));
}

// A second build in the same process gives the same record, in buffers of
// its own.
TEST(AppContext, TwoBuildsAgree) {
  const AppContext& first = built_context();
  AppContext second;
  build_app_context(second);
  EXPECT_EQ(second.config.identifier, first.config.identifier);
  EXPECT_EQ(second.config.app_settings.security.csp, first.config.app_settings.security.csp);
  EXPECT_EQ(second.config.bundle_settings.icons, first.config.bundle_settings.icons);
  EXPECT_EQ(second.package_info.version, first.package_info.version);
  EXPECT_NE(second.assets.get(), first.assets.get());
  EXPECT_EQ(second.assets->entries().data(), first.assets->entries().data());
  ASSERT_EQ(second.authority.allowed_commands.size(), first.authority.allowed_commands.size());
  EXPECT_TRUE(std::ranges::equal(first.authority.allowed_commands,
                                 second.authority.allowed_commands,
                                 [](const auto& a, const auto& b) {
                                   return a.first == b.first && a.second.size() == b.second.size();
                                 }));
}

}  // namespace
}  // namespace korvane::context
