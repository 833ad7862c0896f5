/*
 * Registers the "clipboard-manager" facility with two commands. write_text takes a string "text"
 * argument and answers null, and read_text answers the clipboard text. Both pass through to the
 * App clipboard methods and forward their errors as refusals.
 */
#include "shell/clipboard.h"

#include "args.h"
#include "bridge/scripts.h"

namespace korvane::shell::clipboard {

Facility facility() {
  Facility f{.name = "clipboard-manager", .bridge_script = bridge::clipboard_script};
  f.commands["write_text"] = [](const Invocation& call) -> Result<nlohmann::json> {
    // A missing or non-string text refuses the call before the clipboard is touched.
    const auto text = detail::arg_value<std::string>(call, call.args, "text");
    if (!text)
      return std::unexpected(text.error());
    if (auto done = write_text(call.app, *text); !done)
      return std::unexpected(done.error());
    return nullptr;
  };
  f.commands["read_text"] = [](const Invocation& call) -> Result<nlohmann::json> {
    auto text = read_text(call.app);
    if (!text)
      return std::unexpected(text.error());
    return *text;
  };
  return f;
}

Result<void> write_text(App& app, std::string_view text) {
  return app.write_clipboard_text(text);
}

Result<std::string> read_text(const App& app) {
  return app.read_clipboard_text();
}

}  // namespace korvane::shell::clipboard
