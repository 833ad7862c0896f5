/*
 * Builder collects facilities, the set-up hook and menu hooks into an assembly, and draws a fresh
 * random page-bridge key when it is constructed.
 */
#include "shell/builder.h"

#include <fmt/format.h>

#include <span>
#include <utility>

#include "logging/log.h"
#include "random.h"

namespace korvane::shell {
namespace {

BridgeKey draw_key() {
  BridgeKey key;
  // When no random bytes can be drawn, the failure goes to logging::fatal instead of returning a
  // key.
  if (auto drawn = detail::fill_random(std::as_writable_bytes(std::span(key.bytes))); !drawn) {
    logging::fatal(
        fmt::format("could not obtain random bytes for the page-bridge key: {}", drawn.error()));
  }
  return key;
}

}  // namespace

// Writes two lower-case hex digits per byte, so byte 0x0a gives "0a" and the text is twice as long
// as the byte count.
std::string BridgeKey::hex() const {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto byte : bytes)
    out += fmt::format("{:02x}", byte);
  return out;
}

Builder::Builder() {
  assembly_.key = draw_key();
}

Builder& Builder::facility(Facility facility) {
  assembly_.facilities.push_back(std::move(facility));
  return *this;
}

// A later call replaces the earlier hook, while calls to facility and on_menu_event accumulate.
Builder& Builder::setup(SetupHook hook) {
  assembly_.setup = std::move(hook);
  return *this;
}

Builder& Builder::on_menu_event(MenuEventHook hook) {
  assembly_.menu_event_hooks.push_back(std::move(hook));
  return *this;
}

}  // namespace korvane::shell
