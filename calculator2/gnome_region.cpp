#include "calculator2/gnome_region.h"

#include <cstdlib>
#include <cstring>

#if TOBRIN_HAS_GIO
#include <dlfcn.h>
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

#if TOBRIN_HAS_GIO
// GIO is opened only on GNOME, where it is asked: linked, its libraries'
// relocations cost every start some 4.5 million instructions (a tenth of
// the whole start) for a setting that no other desktop has.
struct Gio {
  decltype(&g_settings_schema_source_get_default) schema_source_get_default;
  decltype(&g_settings_schema_source_lookup) schema_source_lookup;
  decltype(&g_settings_schema_has_key) schema_has_key;
  decltype(&g_settings_schema_unref) schema_unref;
  decltype(&g_settings_new) settings_new;
  decltype(&g_settings_get_string) settings_get_string;
  decltype(&g_free) free;
  decltype(&g_object_unref) object_unref;
  decltype(&g_signal_connect_data) signal_connect_data;
  decltype(&g_signal_handler_disconnect) signal_handler_disconnect;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// nullptr where GIO cannot be opened. Never closed: GLib's types stay
// registered for the life of the process.
const Gio* OpenGio() {
  static const Gio* const gio = []() -> const Gio* {
    void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Gio g;
    const bool all =
        Resolve(library, "g_settings_schema_source_get_default", g.schema_source_get_default) &&
        Resolve(library, "g_settings_schema_source_lookup", g.schema_source_lookup) &&
        Resolve(library, "g_settings_schema_has_key", g.schema_has_key) &&
        Resolve(library, "g_settings_schema_unref", g.schema_unref) &&
        Resolve(library, "g_settings_new", g.settings_new) &&
        Resolve(library, "g_settings_get_string", g.settings_get_string) &&
        Resolve(library, "g_free", g.free) && Resolve(library, "g_object_unref", g.object_unref) &&
        Resolve(library, "g_signal_connect_data", g.signal_connect_data) &&
        Resolve(library, "g_signal_handler_disconnect", g.signal_handler_disconnect);
    return all ? &g : nullptr;
  }();
  return gio;
}
#endif
}  // namespace

GnomeRegion::GnomeRegion(std::function<void(const std::string&)> changed)
    : changed_(std::move(changed)) {
#if TOBRIN_HAS_GIO
  if (!GnomeDesktop()) return;
  const Gio* gio = OpenGio();
  if (!gio) return;
  GSettingsSchemaSource* source = gio->schema_source_get_default();
  GSettingsSchema* schema = source ? gio->schema_source_lookup(source, kSchema, TRUE) : nullptr;
  if (!schema) return;
  const bool hasKey = gio->schema_has_key(schema, kKey);
  gio->schema_unref(schema);
  if (!hasKey) return;
  GSettings* settings = gio->settings_new(kSchema);
  settings_ = settings;
  handler_ = gio->signal_connect_data(settings, "changed::region", G_CALLBACK(OnChanged), this,
                                      nullptr, GConnectFlags{});
#endif
}

GnomeRegion::~GnomeRegion() {
#if TOBRIN_HAS_GIO
  if (!settings_) return;
  OpenGio()->signal_handler_disconnect(settings_, handler_);
  OpenGio()->object_unref(settings_);
#endif
}

std::string GnomeRegion::Region() const {
#if TOBRIN_HAS_GIO
  if (!settings_) return {};
  gchar* region = OpenGio()->settings_get_string(static_cast<GSettings*>(settings_), kKey);
  std::string text = region ? region : "";
  OpenGio()->free(region);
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
