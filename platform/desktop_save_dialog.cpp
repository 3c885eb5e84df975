// The Save As dialog of the desktop through the file-chooser portal
// (org.freedesktop.portal.FileChooser.SaveFile), spoken over GIO's D-Bus client.
#include "platform/desktop_save_dialog.h"

#include "platform/locale_language.h"

#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {
namespace {

// Gets a save path through one D-Bus call whose answer arrives later as a signal. desktop_save_as
// opens a private bus connection, works out the object path the answer will come from, subscribes
// to that path and to changes in the portal name's owner, and only then sends SaveFile. It then
// runs its own main context until a handler marks the shared Answer as done or the portal as gone.
// The outcome is a path, an empty result for a cancel, or a reason that becomes the caller's
// error.
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// The title the dialog has when the caller gives none: the system's own "Save As", in the
// language of the desktop's own labels around it.
constexpr const char* kDefaultTitleJapanese = "名前を付けて保存";
constexpr const char* kDefaultTitleEnglish = "Save As";

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Connection = std::unique_ptr<GDBusConnection, Unref>;

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};

// Takes over `e` and frees it on return, after its message has been copied into the result. A null
// `e` gives the fixed text.
std::string message_of(GError* e) {
    std::unique_ptr<GError, ErrorFree> owned(e);
    return e != nullptr ? e->message : "unknown error";
}

// A session bus to speak to; nothing (with the reason) when this process has no desktop session.
// The bus is only looked for where the session names one: never started on demand.
Connection session_bus(std::string& reason) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string bus;
    // An address in the environment wins, and an empty one counts as unset. Otherwise the socket
    // in the runtime directory is tried: /run/user/1000 gives unix:path=/run/user/1000/bus.
    if (address != nullptr && *address != '\0') {
        bus = address;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        std::error_code ec;
        const std::string socket = std::string(runtime) + "/bus";
        if (std::filesystem::exists(socket, ec)) bus = "unix:path=" + socket;
    }
    if (bus.empty()) {
        reason = "there is no desktop session (no D-Bus session bus)";
        return nullptr;
    }
    GError* error = nullptr;
    // This is not GIO's shared session connection, so closing it at the end disturbs no other user
    // of the bus. The message-bus flag makes GIO register with the bus, which yields the unique
    // name request_path needs.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        bus.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection == nullptr)
        reason = "the desktop session cannot be reached: " + message_of(error);
    return Connection(connection);
}

// "Fish Files (*.fsh)|*.fsh|..." as the portal's list of named patterns.
GVariant* portal_filters(std::string_view filter) {
    std::vector<std::string> parts;
    // `<=` keeps an empty last field as a part: "A|*.a|" gives "A", "*.a" and "". The pairing
    // below ignores a part that has no partner.
    for (size_t at = 0; at <= filter.size();) {
        const size_t bar = std::min(filter.find('|', at), filter.size());
        parts.emplace_back(filter.substr(at, bar - at));
        at = bar + 1;
    }
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i + 1].empty()) continue;
        GVariantBuilder patterns;
        g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
        std::string_view list = parts[i + 1];
        // "*.a;*.b" becomes two patterns of kind 0, the portal's glob kind. The last pattern has
        // no semicolon after it, so the removal is clamped to what is left and the loop ends.
        while (!list.empty()) {
            const size_t semi = std::min(list.find(';'), list.size());
            g_variant_builder_add(&patterns, "(us)", 0u, std::string(list.substr(0, semi)).c_str());
            list.remove_prefix(std::min(semi + 1, list.size()));
        }
        g_variant_builder_add(&filters, "(sa(us))", parts[i].c_str(), &patterns);
    }
    return g_variant_builder_end(&filters);
}

// What the portal answered, filled in by the signal handlers on this thread.
struct Answer {
    bool done = false;
    bool portal_gone = false;
    // Starts as a failure code, neither the 0 of a choice nor the 1 of a cancel.
    guint32 response = 2;
    std::optional<std::string> path;
};

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
    auto& answer = *static_cast<Answer*>(data);
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &answer.response, &results);
    // A copy: a looked-up value lives only as long as the lookup.
    gchar** uris = nullptr;
    if (answer.response == 0 && g_variant_lookup(results, "uris", "^as", &uris) &&
        uris != nullptr && uris[0] != nullptr) {
        if (gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
            answer.path = file;
            g_free(file);
        }
    }
    g_strfreev(uris);
    g_variant_unref(results);
    answer.done = true;
}

void on_owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* parameters, gpointer data) {
    const gchar* new_owner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &new_owner);
    // The signal carries the name, its old owner and its new owner. An empty new owner means the
    // portal left the bus, and waiting on for its response could block forever.
    if (new_owner == nullptr || *new_owner == '\0') static_cast<Answer*>(data)->portal_gone = true;
}

// The request object the portal answers on: derived from our unique bus name and the token.
std::string request_path(GDBusConnection* bus, const std::string& token) {
    // ":1.42" with token "lumarind0" gives /org/freedesktop/portal/desktop/request/1_42/lumarind0.
    // The portal builds the same path from handle_token, so it is known before the call.
    std::string sender = g_dbus_connection_get_unique_name(bus);
    if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

}  // namespace

std::optional<std::string> desktop_save_as(const SaveAsRequest& request,
                                           std::optional<DesktopDialogError>& error) {
    error.reset();
    std::string reason;
    // Signals are delivered to a context of our own, iterated only here, so that the caller's
    // main loop (if any) never runs our handlers or we its sources.
    GMainContext* context = g_main_context_new();
    // Must come before the subscriptions: GIO delivers a signal to the context that was the
    // thread's default when its handler was subscribed.
    g_main_context_push_thread_default(context);
    std::optional<std::string> chosen;
    {
        Connection bus = session_bus(reason);
        if (bus) {
            static std::atomic<unsigned> counter{0};
            const std::string token = "lumarind" + std::to_string(counter++);
            const std::string path = request_path(bus.get(), token);
            Answer answer;
            // Subscribed before the call is sent, because the portal may answer at once and a
            // signal without a subscriber would be lost.
            const guint response_watch = g_dbus_connection_signal_subscribe(
                bus.get(), nullptr, kRequest, "Response", path.c_str(), nullptr,
                G_DBUS_SIGNAL_FLAGS_NONE, on_response, &answer, nullptr);
            const guint owner_watch = g_dbus_connection_signal_subscribe(
                bus.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                "/org/freedesktop/DBus", kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, on_owner_changed,
                &answer, nullptr);

            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&options, "{sv}", "handle_token",
                                  g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
            if (!request.default_name.empty()) {
                g_variant_builder_add(&options, "{sv}", "current_name",
                                      g_variant_new_string(request.default_name.c_str()));
            }
            if (!request.folder.empty()) {
                // The portal takes the folder as a zero-terminated byte string, since a path need
                // not be UTF-8.
                g_variant_builder_add(&options, "{sv}", "current_folder",
                                      g_variant_new_bytestring(request.folder.c_str()));
            }
            GVariant* filters = portal_filters(request.filter);
            if (g_variant_n_children(filters) > 0) {
                g_variant_builder_add(&options, "{sv}", "filters", filters);
            } else {
                // An empty list is left out of the options. No container took over its floating
                // reference, so it is sunk and released here.
                g_variant_unref(g_variant_ref_sink(filters));
            }
            const std::string title = !request.title.empty()          ? request.title
                                      : messages_locale_is_japanese() ? kDefaultTitleJapanese
                                                                      : kDefaultTitleEnglish;
            GError* call_error = nullptr;
            // The reply only carries the request's handle; the user's choice comes later through
            // on_response. The call consumes the argument tuple, and building that tuple consumes
            // `options`.
            GVariant* handle = g_dbus_connection_call_sync(
                bus.get(), kPortalName, kPortalPath, kFileChooser, "SaveFile",
                g_variant_new("(ssa{sv})", "", title.c_str(), &options), G_VARIANT_TYPE("(o)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &call_error);
            if (handle == nullptr) {
                reason = "the desktop offers no file chooser: " + message_of(call_error);
            } else {
                g_variant_unref(handle);
                while (!answer.done && !answer.portal_gone) g_main_context_iteration(context, TRUE);
                // Response 0 with a path is a choice. Response 1 is the user's cancel and sets
                // neither a path nor a reason, while higher codes are failures.
                if (answer.done && answer.response == 0 && answer.path) {
                    chosen = answer.path;
                } else if (answer.portal_gone) {
                    reason = "the desktop's file chooser stopped before it answered";
                } else if (answer.done && answer.response > 1) {
                    reason = "the desktop's file chooser failed";
                }
            }
            // Both handlers hold a pointer to `answer`, which ends with this block, so they are
            // unsubscribed first.
            g_dbus_connection_signal_unsubscribe(bus.get(), response_watch);
            g_dbus_connection_signal_unsubscribe(bus.get(), owner_watch);
            g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
        }
    }
    // Handlers still queued for the context are dropped with it.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    // A cancel leaves `reason` empty, so `error` stays unset and the caller can tell it from a
    // failure.
    if (!reason.empty()) error = DesktopDialogError{reason};
    return chosen;
}

}  // namespace plat
