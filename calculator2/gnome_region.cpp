#include "calculator2/gnome_region.h"

#include <cstdlib>
#include <cstring>

#if TOBRIN_HAS_GIO
#include <gio/gio.h>
#endif

namespace tobrin {

namespace {
const char* const kSchema = "org.gnome.system.locale";
const char* const kKey = "region";

// A GNOME-like session: elsewhere GIO would fall back to its memory
// backend and say so on standard error, for a setting nobody there sets.
bool GnomeDesktop() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return desktop && std::strstr(desktop, "GNOME");
}
}  // namespace

GnomeRegion::GnomeRegion(std::function<void(const std::string&)> changed)
    : changed_(std::move(changed)) {
#if TOBRIN_HAS_GIO
  if (!GnomeDesktop()) return;
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
  if (!schema) return;
  const bool hasKey = g_settings_schema_has_key(schema, kKey);
  g_settings_schema_unref(schema);
  if (!hasKey) return;
  GSettings* settings = g_settings_new(kSchema);
  settings_ = settings;
  handler_ = g_signal_connect(settings, "changed::region", G_CALLBACK(OnChanged), this);
#endif
}

GnomeRegion::~GnomeRegion() {
#if TOBRIN_HAS_GIO
  if (!settings_) return;
  g_signal_handler_disconnect(settings_, handler_);
  g_object_unref(settings_);
#endif
}

std::string GnomeRegion::Region() const {
#if TOBRIN_HAS_GIO
  if (!settings_) return {};
  gchar* region = g_settings_get_string(static_cast<GSettings*>(settings_), kKey);
  std::string text = region ? region : "";
  g_free(region);
  return text;
#else
  return {};
#endif
}

void GnomeRegion::OnChanged(void*, const char*, void* self) {
  auto* region = static_cast<GnomeRegion*>(self);
  region->changed_(region->Region());
}

}  // namespace tobrin
