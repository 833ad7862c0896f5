#include "logging/log.h"

int main() {
  korvane::logging::init_logger("info");
  KV_LOG_INFO("korvane", "Starting Korvane application");
  return 0;
}
