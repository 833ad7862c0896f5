#include "shell/builder.h"

#include <fmt/format.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "logging/log.h"

namespace korvane::shell {
namespace {

BridgeKey draw_key() {
  BridgeKey key;
  std::size_t filled = 0;
  while (filled < key.bytes.size()) {
    const ssize_t got = getrandom(key.bytes.data() + filled, key.bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      logging::fatal(fmt::format("could not obtain random bytes for the page-bridge key: {}",
                                 std::strerror(errno)));
    }
    filled += static_cast<std::size_t>(got);
  }
  return key;
}

}  // namespace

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

Builder& Builder::setup(SetupHook hook) {
  assembly_.setup = std::move(hook);
  return *this;
}

Builder& Builder::on_menu_event(MenuEventHook hook) {
  assembly_.menu_event_hooks.push_back(std::move(hook));
  return *this;
}

}  // namespace korvane::shell
