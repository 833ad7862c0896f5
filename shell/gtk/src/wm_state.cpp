#include "wm_state.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <string>

namespace korvane::shell::gtk {

bool has_wm_state(GdkWindow* window) {
  return window != nullptr && GDK_IS_X11_DISPLAY(gdk_window_get_display(window));
}

Result<bool> wm_state_has(GdkWindow* window, std::string_view state) {
  if (window == nullptr)
    return false;
  GdkDisplay* display = gdk_window_get_display(window);
  if (!GDK_IS_X11_DISPLAY(display))
    return fail("the window-manager state needs an X11 display");
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const Atom property = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE");
  const Atom wanted = gdk_x11_get_xatom_by_name_for_display(display, std::string(state).c_str());

  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  gdk_x11_display_error_trap_push(display);
  const int status = XGetWindowProperty(xdisplay, GDK_WINDOW_XID(window), property, 0, 1024, False,
                                        XA_ATOM, &type, &format, &count, &remaining, &data);
  const int error = gdk_x11_display_error_trap_pop(display);
  if (status != Success || error != 0) {
    if (data != nullptr)
      XFree(data);
    return fail("cannot read the window's _NET_WM_STATE property");
  }
  bool found = false;
  if (data != nullptr && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i)
      found = atoms[i] == wanted;
  }
  if (data != nullptr)
    XFree(data);
  return found;
}

}  // namespace korvane::shell::gtk
