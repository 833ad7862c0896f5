#include "theme.h"

#include <gtk/gtk.h>

namespace korvane::shell::gtk {

namespace {

constexpr const char* PREFER_DARK = "gtk-application-prefer-dark-theme";

// GtkSettings parse their theme as soon as they are made, and again on each
// change of the dark preference; a parse takes as long as a window does to
// come up. A preference set while the settings are being made (when they do
// not yet act on changes) is in place for that first parse, so that the
// variant asked for is the only one parsed.
gboolean dark_at_construction = FALSE;
void (*settings_constructed)(GObject*) = nullptr;

void construct_with_preference(GObject* settings) {
  if (settings_constructed != nullptr)
    settings_constructed(settings);
  g_object_set(settings, PREFER_DARK, dark_at_construction, nullptr);
}

// The default settings, made with `dark` as their preference if they do not
// exist yet.
GtkSettings* settings_preferring(gboolean dark) {
  auto* settings_class = G_OBJECT_CLASS(g_type_class_ref(GTK_TYPE_SETTINGS));
  settings_constructed = settings_class->constructed;
  dark_at_construction = dark;
  settings_class->constructed = construct_with_preference;
  GtkSettings* settings = gtk_settings_get_default();
  settings_class->constructed = settings_constructed;
  g_type_class_unref(settings_class);
  return settings;
}

}  // namespace

void apply_theme(Theme theme) {
  const gboolean dark = theme == Theme::Dark ? TRUE : FALSE;
  GtkSettings* settings = settings_preferring(dark);
  gboolean current = FALSE;
  g_object_get(settings, PREFER_DARK, &current, nullptr);
  // Setting the same value parses the theme again.
  if (current != dark)
    g_object_set(settings, PREFER_DARK, dark, nullptr);
}

}  // namespace korvane::shell::gtk
