// The end-to-end suite's test program: the shell on GTK with the real
// context, the clipboard facility, and the program's menu bar and menu
// commands, opening one window with a given label on a given address
// (`korvane` itself takes no arguments).
//
//   korvane_e2e_window <label> <address> [<script file>...]
//
// <address> is "app" for the embedded page or an absolute URL. Each script
// file becomes an initialization script of every frame, in order.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/menu.h"
#include "context/app_context.h"
#include "logging/log.h"
#include "platform/url.h"
#include "shell/builder.h"
#include "shell/clipboard.h"
#include "shell/window.h"

namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvane;
  if (argc < 3) {
    std::cerr << "usage: korvane_e2e_window <label> <address> [<script file>...]\n";
    return 2;
  }
  logging::init_logger("info");
  const std::string label = argv[1];
  shell::WebviewUrl address = shell::AppUrl{};
  if (std::string(argv[2]) != "app") {
    auto url = platform::parse_url(argv[2]);
    if (!url) {
      std::cerr << "not a URL: " << argv[2] << "\n";
      return 2;
    }
    address = shell::RemoteUrl{*url};
  }
  std::vector<std::string> scripts;
  for (int i = 3; i < argc; ++i)
    scripts.push_back(read_file(argv[i]));

  shell::Builder builder;
  builder.facility(shell::clipboard::facility());
  builder.on_menu_event(forward_menu_event);
  builder.setup([&](shell::App& app) -> shell::Result<void> {
    auto menu = build_menu(app);
    if (!menu)
      return std::unexpected(menu.error());
    if (auto installed = app.set_menu(std::move(*menu)); !installed)
      return std::unexpected(installed.error());
    shell::WindowBuilder window(app, label, address);
    window.title(label).inner_size({800, 600}).theme(shell::Theme::Dark);
    for (const auto& script : scripts)
      window.initialization_script(script, false);
    auto built = window.build();
    if (!built)
      return std::unexpected(built.error());
    return {};
  });
  auto failed = std::move(builder).run(context::run_context_build());
  KV_LOG_ERROR("korvane", "Failed to run Webshell application: {}", failed.error());
  return 1;
}
