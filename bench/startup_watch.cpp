// Starts one program and watches it from outside, as the X server and /proc
// see it, then ends it and every process it started. Prints one JSON line:
//
//   mapped_ms   exec → the program's top-level window is mapped (MapNotify
//               of a window whose _NET_WM_PID is the program's)
//   main_cpu_ms CPU time of the program's main thread until then
//   painted_ms  exec → the window's area below its top `top` pixels (the
//               program's own chrome, such as a menu bar) holds more than one
//               colour, as a blank web view is one colour; read back on each
//               damage to the window
//   memory      per process of the tree, `settle` ms after the first paint
//   busy_cpu_ms CPU time of the tree in the first `busy` ms after exec
//   idle_cpu    the tree's CPU share of one core over the `idle` ms from the
//               memory sample on
//
//   startup_watch [--top=PX] [--settle=MS] [--busy=MS] [--idle=MS] [--bound=MS] --
//                 program [args...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "process_tree.h"

namespace {

using korvane::bench::ProcessUse;
using Clock = std::chrono::steady_clock;

constexpr int FALLBACK_CHECK_MS = 50;

struct Options {
  long top = 0;
  long settle_ms = 5000;
  long busy_ms = 10000;
  long idle_ms = 5000;
  long bound_ms = 30000;
  std::vector<char*> command;  // null-terminated
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  int index = 1;
  for (; index < argc && std::string_view(argv[index]) != "--"; ++index) {
    const std::string_view arg = argv[index];
    const auto equals = arg.find('=');
    if (equals == std::string_view::npos)
      return std::nullopt;
    const long value = std::stol(std::string(arg.substr(equals + 1)));
    const auto name = arg.substr(0, equals);
    if (name == "--top")
      options.top = value;
    else if (name == "--settle")
      options.settle_ms = value;
    else if (name == "--busy")
      options.busy_ms = value;
    else if (name == "--idle")
      options.idle_ms = value;
    else if (name == "--bound")
      options.bound_ms = value;
    else
      return std::nullopt;
  }
  for (++index; index < argc; ++index)
    options.command.push_back(argv[index]);
  if (options.command.empty())
    return std::nullopt;
  options.command.push_back(nullptr);
  return options;
}

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct DestroyImage {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

// Windows come and go while they are looked at; the errors that brings are
// expected.
int ignore_error(Display*, XErrorEvent*) {
  return 0;
}

std::optional<long> window_pid(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<long> pid;
  if (format == 32 && count == 1)
    pid = *reinterpret_cast<long*>(data);
  XFree(data);
  return pid;
}

bool painted(Display* display, Window window, int top) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.height <= top) {
    return false;
  }
  const std::unique_ptr<XImage, DestroyImage> image(
      XGetImage(display, window, 0, top, static_cast<unsigned>(attributes.width),
                static_cast<unsigned>(attributes.height - top), AllPlanes, ZPixmap));
  if (!image)
    return false;
  const unsigned long first = XGetPixel(image.get(), 0, 0);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      if (XGetPixel(image.get(), x, y) != first)
        return true;
    }
  }
  return false;
}

struct Watch {
  Watch(Display* display, pid_t pid, Clock::time_point start, int top)
      : display(display), pid(pid), start(start), top(top) {}

  Display* display;
  pid_t pid;
  Clock::time_point start;
  int top;
  std::set<Window> candidates;
  Window window = None;
  Damage damage = None;
  std::optional<double> mapped_ms;
  double main_cpu_ms = 0;
  std::optional<double> painted_ms;

  double now_ms() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  void follow(Window candidate) {
    XSelectInput(display, candidate, StructureNotifyMask);
    candidates.insert(candidate);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, candidate, &attributes) &&
        attributes.map_state != IsUnmapped) {
      mapped(candidate);
    }
  }

  void mapped(Window candidate) {
    if (window != None || !candidates.contains(candidate))
      return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, candidate, &attributes) || attributes.override_redirect)
      return;
    if (window_pid(display, candidate) != pid)
      return;
    mapped_ms = now_ms();
    main_cpu_ms = korvane::bench::main_thread_cpu_ms(pid);
    window = candidate;
    damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    check_paint();
  }

  void check_paint() {
    if (window != None && !painted_ms && painted(display, window, top))
      painted_ms = now_ms();
  }
};

std::string memory_json(const std::vector<ProcessUse>& tree) {
  std::string out = "[";
  for (const auto& use : tree) {
    if (out.size() > 1)
      out += ',';
    out += fmt::format(R"({{"name":"{}","pss_kib":{},"uss_kib":{},"rss_kib":{},"dirty_kib":{}}})",
                       use.name, use.pss_kib, use.uss_kib, use.rss_kib, use.dirty_kib);
  }
  return out + "]";
}

double tree_cpu_ms(pid_t pid) {
  double total = 0;
  for (const auto& use : korvane::bench::process_tree(pid))
    total += use.cpu_ms;
  return total;
}

void end_program(pid_t pid) {
  korvane::bench::signal_tree(pid, SIGTERM);
  for (int tries = 0; tries < 50; ++tries) {
    if (waitpid(pid, nullptr, WNOHANG) == pid)
      break;
    usleep(20'000);
  }
  korvane::bench::signal_tree(pid, SIGKILL);
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, WNOHANG);
}

std::string optional_json(const std::optional<double>& value) {
  return value ? fmt::format("{:.1f}", *value) : "null";
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(
        stderr,
        "usage: %s [--top=PX] [--settle=MS] [--busy=MS] [--idle=MS] [--bound=MS] -- program "
        "[args...]\n",
        argv[0]);
    return 2;
  }
  const std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
  int damage_event = 0;
  int damage_error = 0;
  if (!display || !XDamageQueryExtension(display.get(), &damage_event, &damage_error)) {
    std::fprintf(stderr, "startup_watch: no X display with the DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignore_error);
  const Window root = DefaultRootWindow(display.get());
  XSelectInput(display.get(), root, SubstructureNotifyMask);
  XSync(display.get(), False);

  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execvp(options->command[0], options->command.data());
    std::perror("startup_watch: exec");
    _exit(127);
  }
  setpgid(pid, pid);
  Watch watch(display.get(), pid, start, static_cast<int>(options->top));

  std::optional<std::vector<ProcessUse>> memory;
  std::optional<double> busy_cpu_ms;
  std::optional<double> idle_start_cpu_ms;
  std::optional<double> idle_cpu_ms;
  const int fd = ConnectionNumber(display.get());
  std::string failure;
  for (;;) {
    while (XPending(display.get()) > 0) {
      XEvent event;
      XNextEvent(display.get(), &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        watch.follow(event.xcreatewindow.window);
      } else if (event.type == MapNotify) {
        watch.mapped(event.xmap.window);
      } else if (event.type == damage_event + XDamageNotify) {
        XDamageSubtract(display.get(), watch.damage, None, None);
        watch.check_paint();
      }
    }
    const double now = watch.now_ms();
    const double settled_ms = watch.painted_ms ? *watch.painted_ms + options->settle_ms : 0;
    if (watch.painted_ms && !memory && now >= settled_ms) {
      memory = korvane::bench::process_tree(pid);
      idle_start_cpu_ms = tree_cpu_ms(pid);
    }
    if (!busy_cpu_ms && now >= options->busy_ms)
      busy_cpu_ms = tree_cpu_ms(pid);
    if (memory && !idle_cpu_ms && now >= settled_ms + options->idle_ms)
      idle_cpu_ms = tree_cpu_ms(pid) - *idle_start_cpu_ms;
    if (idle_cpu_ms && busy_cpu_ms)
      break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      failure = "the program ended";
      break;
    }
    if (!watch.painted_ms && now >= options->bound_ms) {
      failure = watch.mapped_ms ? "no paint" : "no window mapped";
      break;
    }
    pollfd ready{fd, POLLIN, 0};
    const bool awaiting_paint = watch.mapped_ms && !watch.painted_ms;
    if (poll(&ready, 1, awaiting_paint ? FALLBACK_CHECK_MS : 10) == 0 && awaiting_paint)
      watch.check_paint();
  }
  end_program(pid);

  if (!failure.empty()) {
    std::printf("{\"error\":\"%s\"}\n", failure.c_str());
    return 1;
  }
  const double idle_share = *idle_cpu_ms / static_cast<double>(options->idle_ms);
  std::printf(
      "%s\n",
      fmt::format(R"({{"mapped_ms":{},"main_cpu_ms":{:.1f},"painted_ms":{},"busy_cpu_ms":{:.0f},)"
                  R"("idle_cpu":{:.4f},"processes":{}}})",
                  optional_json(watch.mapped_ms), watch.main_cpu_ms,
                  optional_json(watch.painted_ms), *busy_cpu_ms, idle_share, memory_json(*memory))
          .c_str());
  return 0;
}
