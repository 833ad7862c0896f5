// The backend's contract with facilities and hooks on a real X server with a
// window manager: window events in physical units and in order, operations
// on a closed window, the exit event, the program's own maximize and
// fullscreen reported from the call and the window manager's own reported
// once where they settle, a menu accelerator that flips its check item before
// the hook sees it, the page-bridge key checked before anything else of a
// call, and each window's theme made the application's.
//
// Each case runs the application in a child process (the event loop ends the
// process) that reports what it saw, one line at a time, through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "backend_state.h"
#include "context/app_context.h"
#include "scripts.h"
#include "shell/builder.h"
#include "shell/menu.h"
#include "shell/window.h"

// Last: Xlib's macros (None, Bool, Status) would rename GoogleTest's own.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace korvane::shell {
namespace {

using namespace std::chrono_literals;
constexpr auto BOUND = 60s;

pid_t spawn(std::vector<std::string> argv, int output_fd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(output_fd >= 0 ? output_fd : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (auto& arg : argv)
      args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

bool succeeds(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// Polls `done` until it holds or the bound passes.
bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + BOUND;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    usleep(50'000);
  }
  return true;
}

// One X server with openbox for the whole suite.
class XSession : public ::testing::Environment {
 public:
  void SetUp() override {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    xvfb_ = fork();
    if (xvfb_ == 0) {
      dup2(pipe_fds[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
             nullptr);
      _exit(127);
    }
    close(pipe_fds[1]);
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n')
      number.push_back(c);
    close(pipe_fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    openbox_ = spawn({"openbox", "--sm-disable"});
    ASSERT_TRUE(eventually([] {
      return succeeds("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'");
    }));
  }

  void TearDown() override {
    for (pid_t pid : {openbox_, xvfb_}) {
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  }

 private:
  pid_t xvfb_ = -1;
  pid_t openbox_ = -1;
};

const auto* const X_SESSION = ::testing::AddGlobalTestEnvironment(new XSession);

int report_fd = -1;

void report(const std::string& line) {
  const std::string text = line + "\n";
  (void)!write(report_fd, text.data(), text.size());
}

using StepList = std::vector<std::function<bool()>>;

// Steps that run one after another in the child's event loop, each polled
// until it says it is done.
struct Steps {
  StepList steps;
  std::size_t next = 0;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + BOUND;
};

void run_steps(Steps* steps) {
  g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        auto& s = *static_cast<Steps*>(data);
        if (std::chrono::steady_clock::now() > s.deadline) {
          report("timed out at step " + std::to_string(s.next));
          _exit(3);
        }
        while (s.next < s.steps.size() && s.steps[s.next]())
          ++s.next;
        return s.next < s.steps.size();
      },
      steps);
}

// Opens the window `main` on the shell's own page and runs the steps that
// `make` gives for it in the event loop.
[[nodiscard]] Result<void> run_probe(App& app,
                                     const std::function<StepList(App&, const Window&)>& make) {
  auto window = WindowBuilder(app, "main", AppUrl{}).title("probe").build();
  if (!window)
    return std::unexpected(window.error());
  run_steps(new Steps{make(app, *window)});
  return {};
}

Facility recorder() {
  Facility f{.name = "recorder"};
  f.window_event = [](App&, const Window& window, const WindowEvent& event) {
    if (const auto* moved = std::get_if<window_event::Moved>(&event)) {
      report("moved " + std::to_string(moved->position.x) + " " +
             std::to_string(moved->position.y));
    } else if (const auto* resized = std::get_if<window_event::Resized>(&event)) {
      report("resized " + std::to_string(resized->size.width) + " " +
             std::to_string(resized->size.height));
    } else if (std::holds_alternative<window_event::CloseRequested>(event)) {
      report("close requested");
    } else {
      const auto state = window.is_fullscreen();
      report("destroyed: " + (state ? std::string("still open") : state.error().text()));
    }
  };
  f.run_event = [](App& app, RunEvent event) {
    if (event != RunEvent::Exit)
      return;
    std::string open;
    for (const auto& window : app.windows()) {
      open += " " + window.label() + (window.is_visible().value_or(false) ? " (visible)" : "");
    }
    report("exit, open:" + open);
  };
  return f;
}

struct Outcome {
  std::vector<std::string> lines;
  int status = -1;
};

// Runs the application in a child; `on_line` sees each reported line as it
// comes, in the parent.
Outcome run_app(const std::function<void(Builder&)>& assemble,
                const std::function<void(const std::string&)>& on_line = {}) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    report_fd = fds[1];
    Builder builder;
    builder.facility(recorder());
    assemble(builder);
    const auto failed = std::move(builder).run(context::run_context_build());
    report("build failed: " + failed.error().text());
    _exit(2);
  }
  close(fds[1]);
  Outcome outcome;
  std::string pending;
  const auto deadline = std::chrono::steady_clock::now() + BOUND;
  for (;;) {
    pollfd wait{fds[0], POLLIN, 0};
    if (poll(&wait, 1, 100) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        ADD_FAILURE() << "the application did not end";
        break;
      }
      continue;
    }
    char buffer[512];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0)
      break;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      outcome.lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
      if (on_line)
        on_line(outcome.lines.back());
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

bool mapped(const Window& window) {
  return window.is_visible().value_or(false);
}

TEST(Backend, ReportsWindowEventsInOrderAndEndsWithExit) {
  const auto outcome = run_app([](Builder& builder) {
    builder.setup([](App& app) -> Result<void> {
      return run_probe(app, [](App&, const Window& w) -> StepList {
        return {
            [w] { return mapped(w); },
            [w] {
              (void)w.set_position({120, 90});
              (void)w.set_size({640, 480});
              report("set");
              return true;
            },
            [w] {
              return w.outer_position() == Result<PhysicalPosition>(PhysicalPosition{120, 90});
            },
            [w] {
              return w.inner_size() == Result<PhysicalSize>(PhysicalSize{640, 480});
            },
            [w] {
              report("closing");
              (void)w.close();
              return true;
            },
        };
      });
    });
  });
  ASSERT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome.lines);
  const auto& lines = outcome.lines;
  auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto closing = at("closing");
  ASSERT_LT(closing, std::ssize(lines));
  // Reported from inside the setters. The window manager may still report
  // older geometry it had queued, but the last word is the window's own.
  EXPECT_LT(at("moved 120 90"), at("set"));
  EXPECT_LT(at("resized 640 480"), at("set"));
  auto last = [&lines, closing](std::string_view kind) {
    for (auto i = closing; i-- > 0;) {
      if (lines[i].starts_with(kind))
        return lines[i];
    }
    return std::string();
  };
  EXPECT_EQ(last("moved"), "moved 120 90") << ::testing::PrintToString(lines);
  EXPECT_EQ(last("resized"), "resized 640 480") << ::testing::PrintToString(lines);
  const std::vector<std::string> tail(lines.begin() + closing + 1, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"close requested", "destroyed: window `main` is closed",
                                            "exit, open:"}));
}

// Where the window is, as the window manager last said.
std::string geometry_of(const Window& w) {
  const auto position = w.outer_position();
  const auto size = w.inner_size();
  return "at " + std::to_string(position->x) + " " + std::to_string(position->y) + " " +
         std::to_string(size->width) + " " + std::to_string(size->height);
}

// The window manager has answered every request of the program's own, and
// its state is the one asked for.
bool settled(const Window& w, bool maximized, bool fullscreen) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w.impl()->window));
  if (window == nullptr || w.impl()->awaited)
    return false;
  const auto state = gdk_window_get_state(window);
  return ((state & GDK_WINDOW_STATE_MAXIMIZED) != 0) == maximized &&
         ((state & GDK_WINDOW_STATE_FULLSCREEN) != 0) == fullscreen;
}

bool is_geometry_event(const std::string& line) {
  return line.starts_with("moved") || line.starts_with("resized");
}

// A window maximized before it is shown, as a restore does it: the window
// manager's answer, which comes once the window is mapped, is not reported
// as a move of the user's.
TEST(Backend, AMaximizeBeforeTheWindowIsShownIsReportedFromTheCall) {
  const auto outcome = run_app([](Builder& builder) {
    builder.facility(Facility{
        .name = "restorer",
        .window_ready =
            [](App&, const Window& w) {
              (void)w.set_position({200, 150});
              (void)w.set_size({1000, 650});
              (void)w.maximize();
              report("restored, maximized " + std::to_string(*w.is_maximized()));
            },
    });
    builder.setup([](App& app) -> Result<void> {
      return run_probe(app, [](App&, const Window& w) -> StepList {
        return {
            [w] { return mapped(w) && settled(w, true, false); },
            [w] {
              report(geometry_of(w));
              report("closing");
              (void)w.close();
              return true;
            },
        };
      });
    });
  });
  ASSERT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome.lines);
  const auto& lines = outcome.lines;
  const auto restored = std::find(lines.begin(), lines.end(), "restored, maximized 1");
  const auto closing = std::find(lines.begin(), lines.end(), "closing");
  ASSERT_LT(restored, closing) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::find_if(restored, closing, is_geometry_event), closing)
      << ::testing::PrintToString(lines);
  // The last move reported from the call is where the window manager put it.
  const auto moved = std::find_if(std::make_reverse_iterator(restored), lines.rend(),
                                  [](const std::string& l) { return l.starts_with("moved"); });
  ASSERT_NE(moved, lines.rend());
  EXPECT_TRUE(closing[-1].starts_with("at " + moved->substr(std::string("moved ").size()) + " "))
      << ::testing::PrintToString(lines);
}

// Maximize and fullscreen of a shown window, and leaving them: each reports
// the geometry the window manager gives the window from inside the call, and
// nothing more when the window manager answers.
TEST(Backend, MaximizeAndFullscreenAreReportedFromTheCallOnly) {
  struct Request {
    const char* name;
    bool maximized;
    bool fullscreen;
    // A maximized window's frame takes its share of the work area reported.
    bool exact_size;
  };
  static constexpr Request REQUESTS[] = {
      {"maximize", true, false, false},
      {"unmaximize", false, false, true},
      {"enter fullscreen", false, true, true},
      {"leave fullscreen", false, false, true},
  };
  const auto outcome = run_app([](Builder& builder) {
    builder.setup([](App& app) -> Result<void> {
      return run_probe(app, [](App&, const Window& w) -> StepList {
        StepList steps = {
            [w] { return mapped(w); },
            [w] {
              (void)w.set_position({200, 150});
              (void)w.set_size({1000, 650});
              return true;
            },
            [w] { return geometry_of(w) == "at 200 150 1000 650" && settled(w, false, false); },
        };
        for (const auto& request : REQUESTS) {
          steps.push_back([w, request] {
            report(std::string("ask ") + request.name);
            const std::string_view name = request.name;
            if (name == "maximize") {
              (void)w.maximize();
            } else if (name == "unmaximize") {
              (void)w.unmaximize();
            } else {
              (void)w.set_fullscreen(request.fullscreen);
            }
            report("asked, maximized " + std::to_string(*w.is_maximized()) + " fullscreen " +
                   std::to_string(*w.is_fullscreen()));
            return true;
          });
          steps.push_back([w, request] {
            if (!settled(w, request.maximized, request.fullscreen))
              return false;
            report(geometry_of(w));
            return true;
          });
        }
        steps.push_back([w] {
          report("closing");
          (void)w.close();
          return true;
        });
        return steps;
      });
    });
  });
  ASSERT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome.lines);
  const auto& lines = outcome.lines;
  auto line = std::find(lines.begin(), lines.end(), "ask maximize");
  for (const auto& request : REQUESTS) {
    SCOPED_TRACE(request.name);
    ASSERT_NE(line, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(*line, std::string("ask ") + request.name);
    std::string moved;
    std::string resized;
    for (++line; line != lines.end() && is_geometry_event(*line); ++line)
      (line->starts_with("moved") ? moved : resized) = *line;
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(*line, "asked, maximized " + std::to_string(request.maximized) + " fullscreen " +
                         std::to_string(request.fullscreen));
    // Nothing between the call and the window manager's settled answer, and
    // the answer is what the call reported.
    ++line;
    ASSERT_NE(line, lines.end());
    ASSERT_TRUE(line->starts_with("at ")) << *line << ::testing::PrintToString(lines);
    EXPECT_FALSE(moved.empty() && resized.empty());
    std::istringstream at(line->substr(3));
    std::string x, y, width, height;
    at >> x >> y >> width >> height;
    if (!moved.empty()) {
      EXPECT_EQ(moved, "moved " + x + " " + y);
    }
    if (!resized.empty() && request.exact_size) {
      EXPECT_EQ(resized, "resized " + width + " " + height);
    }
    ++line;
  }
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(*line, "closing");
}

// Asks the window manager to add or remove a state of the window (its
// `_NET_WM_STATE_` atoms without the prefix), as a pager or the window's title
// bar does, without a request of the program's own.
void ask_window_manager(const Window& w, bool add, const std::vector<std::string>& states) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w.impl()->window));
  GdkDisplay* display = gdk_window_get_display(window);
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = GDK_WINDOW_XID(window);
  message.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE");
  message.format = 32;
  message.data.l[0] = add ? 1 : 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const std::string atom = "_NET_WM_STATE_" + states[i];
    message.data.l[1 + i] =
        static_cast<long>(gdk_x11_get_xatom_by_name_for_display(display, atom.c_str()));
  }
  message.data.l[3] = 2;  // the request comes from a pager
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  XSendEvent(xdisplay, DefaultRootWindow(xdisplay), False,
             SubstructureRedirectMask | SubstructureNotifyMask,
             reinterpret_cast<XEvent*>(&message));
  XFlush(xdisplay);
}

// Every event that the X server has sent so far has been handled.
bool drained(const Window& w) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.impl()->window));
  gdk_display_sync(display);
  return !gdk_display_has_pending(display);
}

// Maximize and fullscreen that the window manager does by itself, and
// leaving them: one move is reported, to where the window settles, so that
// the position before it is the one from before the change. It is reported
// when the state changes, before the window manager's first configure: its
// steps on the way are not moves (openbox passes through the frame's origin
// off by its border, as often as not).
TEST(Backend, TheWindowManagersOwnMaximizeAndFullscreenReportOneMoveToWhereTheySettle) {
  struct Change {
    const char* name;
    bool add;
    std::vector<std::string> states;
    bool maximized;
    bool fullscreen;
    const char* settles_at;  // the start of its `geometry_of`
  };
  static const std::vector<Change> CHANGES = {
      {"maximize", true, {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}, true, false, "at 0 0 "},
      {"unmaximize", false, {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}, false, false, "at 200 150 "},
      {"enter fullscreen", true, {"FULLSCREEN"}, false, true, "at 0 0 1600 1000"},
      {"leave fullscreen", false, {"FULLSCREEN"}, false, false, "at 200 150 1000 650"},
  };
  const auto outcome = run_app([](Builder& builder) {
    builder.setup([](App& app) -> Result<void> {
      gdk_event_handler_set(
          [](GdkEvent* event, gpointer) {
            if (event->type == GDK_CONFIGURE)
              report("configure");
            gtk_main_do_event(event);
          },
          nullptr, nullptr);
      return run_probe(app, [](App&, const Window& w) -> StepList {
        StepList steps = {
            [w] { return mapped(w); },
            [w] {
              (void)w.set_position({200, 150});
              (void)w.set_size({1000, 650});
              return true;
            },
            [w] {
              return geometry_of(w) == "at 200 150 1000 650" && settled(w, false, false) &&
                     drained(w);
            },
        };
        for (const auto& change : CHANGES) {
          steps.push_back([w, change] {
            report(std::string("ask ") + change.name);
            ask_window_manager(w, change.add, change.states);
            return true;
          });
          steps.push_back([w, change] {
            if (!settled(w, change.maximized, change.fullscreen) ||
                !geometry_of(w).starts_with(change.settles_at) || !drained(w)) {
              return false;
            }
            report(geometry_of(w));
            return true;
          });
        }
        steps.push_back([w] {
          report("closing");
          (void)w.close();
          return true;
        });
        return steps;
      });
    });
  });
  ASSERT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome.lines);
  const auto& lines = outcome.lines;
  auto line = std::find(lines.begin(), lines.end(), "ask maximize");
  for (const auto& change : CHANGES) {
    SCOPED_TRACE(change.name);
    ASSERT_NE(line, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(*line, std::string("ask ") + change.name);
    std::vector<std::string> moves;
    bool configured = false;
    bool moved_by_a_step = false;
    for (++line; line != lines.end() && !line->starts_with("at "); ++line) {
      configured = configured || *line == "configure";
      if (line->starts_with("moved")) {
        moves.push_back(*line);
        moved_by_a_step = moved_by_a_step || configured;
      }
    }
    ASSERT_NE(line, lines.end());
    ASSERT_TRUE(line->starts_with(change.settles_at)) << *line << ::testing::PrintToString(lines);
    std::istringstream at(line->substr(3));
    std::string x, y;
    at >> x >> y;
    EXPECT_EQ(moves, std::vector<std::string>{"moved " + x + " " + y})
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(moved_by_a_step) << ::testing::PrintToString(lines);
    ++line;
  }
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(*line, "closing");
}

TEST(Backend, AnExitRequestEndsTheLoopWithTheWindowsStillThere) {
  const auto outcome = run_app([](Builder& builder) {
    builder.setup([](App& app) -> Result<void> {
      return run_probe(app, [](App& app, const Window& w) -> StepList {
        // The handle the hook gets lives only as long as the call.
        App handle = app;
        return {
            [w] { return mapped(w); },
            [handle]() mutable {
              handle.exit();
              return true;
            },
        };
      });
    });
  });
  EXPECT_EQ(outcome.status, 0);
  ASSERT_FALSE(outcome.lines.empty());
  EXPECT_EQ(outcome.lines.back(), "exit, open: main (visible)");
}

// The first window's theme is in place before GTK's settings exist (they
// are made with it); a later window's theme changes the settings made.
TEST(Backend, EachWindowsThemeBecomesTheApplications) {
  const auto outcome = run_app([](Builder& builder) {
    builder.setup([](App& app) -> Result<void> {
      for (const auto& [label, theme] : {std::pair{"dark", Theme::Dark}, {"light", Theme::Light}}) {
        auto window = WindowBuilder(app, label, AppUrl{}).theme(theme).build();
        if (!window)
          return std::unexpected(window.error());
        report(std::string(label) + ": " + (window->theme() == Theme::Dark ? "dark" : "light"));
      }
      app.exit();
      return {};
    });
  });
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.lines,
            (std::vector<std::string>{"dark: dark", "light: light",
                                      "exit, open: dark (visible) light (visible)"}));
}

TEST(Backend, AnAcceleratorFlipsItsCheckItemBeforeTheHook) {
  const auto outcome = run_app(
      [](Builder& builder) {
        builder.on_menu_event([](App& app, const MenuEvent& event) {
          const auto bar = app.menu();
          const auto* entry = find_menu_entry(*bar, event.id);
          report("menu " + event.id + " checked " +
                 (std::get<CheckMenuItem>(*entry).checked ? "yes" : "no"));
          (void)app.get_window("main")->close();
        });
        builder.setup([](App& app) -> Result<void> {
          auto item =
              check_menu_item(app, "on_top", "Always on Top", true, false, "CmdOrCtrl+Shift+T");
          if (!item)
            return std::unexpected(item.error());
          auto view = submenu(app, "View", true, {*item});
          if (!view)
            return std::unexpected(view.error());
          auto bar = menu_bar(app, {*view});
          if (!bar)
            return std::unexpected(bar.error());
          if (auto set = app.set_menu(*bar); !set)
            return std::unexpected(set.error());
          return run_probe(app, [](App&, const Window& w) -> StepList {
            return {
                [w] { return mapped(w) && w.is_focused().value_or(false); },
                [] {
                  report("ready");
                  return true;
                },
            };
          });
        });
      },
      [](const std::string& line) {
        if (line == "ready")
          (void)std::system("xdotool key --clearmodifiers ctrl+shift+t");
      });
  ASSERT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome.lines);
  EXPECT_NE(std::find(outcome.lines.begin(), outcome.lines.end(), "menu on_top checked yes"),
            outcome.lines.end())
      << ::testing::PrintToString(outcome.lines);
}

// Posts straight to the ipc scheme from the transport's world, as a page
// could, with a key, a body (a number: that many spaces) and a command of
// its choosing; answers "status body" a line per call.
constexpr const char* RAW_CALLS = R"(
  const out = [];
  for (const [key, body, command = 'plugin:app|name'] of calls) {
    const response = await fetch('ipc://localhost/' + encodeURIComponent(command), {
      method: 'POST',
      headers: {'Content-Type': 'application/json', 'Korvane-Bridge-Key': key},
      body: typeof body === 'number' ? ' '.repeat(body) : body,
    });
    out.push(response.status + ' ' + (await response.text()));
  }
  return out.join('\n');
)";

TEST(Backend, TheBodyIsReadOnlyForACallWithTheRightKeyAndAccess) {
  const auto outcome = run_app([](Builder& builder) {
    builder.setup([](App& app) -> Result<void> {
      return run_probe(app, [](App& app, const Window& w) -> StepList {
        const std::string right = app.core().assembly.key.hex();
        const std::string wrong(right.size(), right[0] == '0' ? '1' : '0');
        return {
            [w] {
              WebKitWebView* view = w.impl()->webview;
              return mapped(w) && webkit_web_view_get_uri(view) != nullptr &&
                     !webkit_web_view_is_loading(view);
            },
            [w, right, wrong] {
              const std::string calls =
                  nlohmann::json::array({
                                            {wrong, "{"},
                                            {wrong, "{}"},
                                            {"", "not json"},
                                            {right, "{"},
                                            {right, "{}"},
                                            {right, "{", "plugin:window|set_title"},
                                            {right, 2 * 1024 * 1024},
                                        })
                      .dump();
              const std::string body = "const calls = " + calls + ";" + RAW_CALLS;
              webkit_web_view_call_async_javascript_function(
                  w.impl()->webview, body.c_str(), -1, nullptr, gtk::ISOLATED_WORLD, nullptr,
                  nullptr,
                  [](GObject* view, GAsyncResult* result, gpointer data) {
                    GError* error = nullptr;
                    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                        WEBKIT_WEB_VIEW(view), result, &error);
                    if (value == nullptr) {
                      report(std::string("script failed: ") + error->message);
                      g_error_free(error);
                    } else {
                      char* text = jsc_value_to_string(value);
                      report(text);
                      g_free(text);
                      g_object_unref(value);
                    }
                    (void)static_cast<Window*>(data)->close();
                    delete static_cast<Window*>(data);
                  },
                  new Window(w));
              return true;
            },
        };
      });
    });
  });
  ASSERT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome.lines);
  const std::vector<std::string> expected{
      "403 ",
      "403 ",
      "403 ",
      R"(200 {"ok":false,"value":"invalid page-bridge arguments"})",
      R"(200 {"ok":true,"value":"Korvane"})",
      R"(200 {"ok":false,"value":"Command plugin:window|set_title not allowed by ACL"})",
      R"x(200 {"ok":false,"value":"request body too large: 2097152 bytes (limit 1048576)"})x",
  };
  const auto& lines = outcome.lines;
  EXPECT_TRUE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()) !=
              lines.end())
      << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace korvane::shell
