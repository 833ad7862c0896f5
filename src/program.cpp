#include "app/app.h"
#include "app/process.h"

// The program reads no arguments.
int main() {
  korvane::prepare_process();
  korvane::app_main();
}
