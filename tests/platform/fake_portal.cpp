// The stand-in portal: a dbus-daemon with a minimal configuration (no activatable services, so
// that no real portal can answer) and a GDBus server on a thread of its own.
#include "tests/platform/fake_portal.h"

#include "tests/common/temp_folder.h"

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace portal_test {

namespace {

// Runs a private dbus-daemon and, if asked, a file chooser on it that records each SaveFile call
// and replies with the answer set beforehand. FakePortal::start launches the daemon, connects,
// registers the object described by this XML and claims the portal's name, then hands the main
// loop to a thread. Calls are handled on that thread while the test sets answers and reads
// requests on its own, so both go through the mutex. Teardown stops the thread first, then closes
// the connection, ends the daemon and deletes the folder.
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='SaveFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

}  // namespace

// GDBus holds this object's address as the callback's data, so it must not move while the object
// is registered; moving the unique_ptr that owns it leaves it in place.
struct FakePortal::Server {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* bus = nullptr;
    std::thread thread;
    // Guards answer and requests only; the pointers above are set before the thread starts.
    mutable std::mutex mutex;
    std::optional<std::string> answer;
    std::vector<SaveRequest> requests;

    // Answers in the portal's two steps: the method returns the path of a request object, and a
    // Response signal from that path then carries the outcome. The method name is not looked at,
    // because the XML declares only SaveFile.
    static void on_call(GDBusConnection* connection, const gchar* sender, const gchar*,
                        const gchar*, const gchar*, GVariant* parameters,
                        GDBusMethodInvocation* invocation, gpointer data) {
        auto& server = *static_cast<Server*>(data);
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The "&s" strings are borrowed from parameters, while "@a{sv}" yields a reference of its
        // own, released below.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        SaveRequest request;
        request.title = title;
        // Copies: a looked-up value lives only as long as the lookup.
        gchar* text = nullptr;
        if (g_variant_lookup(options, "current_name", "s", &text)) {
            request.current_name = text;
            g_free(text);
        }
        // The folder travels as a byte string, since a path need not be valid UTF-8.
        if (g_variant_lookup(options, "current_folder", "^ay", &text)) {
            request.current_folder = text;
            g_free(text);
        }
        GVariantIter* filters = nullptr;
        if (g_variant_lookup(options, "filters", "a(sa(us))", &filters)) {
            const gchar* name = nullptr;
            GVariantIter* patterns = nullptr;
            // g_variant_iter_loop frees the previous round's patterns itself, so leaving this loop
            // early would leak them.
            while (g_variant_iter_loop(filters, "(&sa(us))", &name, &patterns)) {
                guint32 kind = 0;
                const gchar* pattern = nullptr;
                while (g_variant_iter_loop(patterns, "(u&s)", &kind, &pattern))
                    request.filters.push_back(std::string(name) + ": " + pattern);
            }
            g_variant_iter_free(filters);
        }
        gchar* token_text = nullptr;
        // If the lookup fails, token_text stays null, the token is "t", and g_free does nothing.
        const std::string token =
            g_variant_lookup(options, "handle_token", "s", &token_text) ? token_text : "t";
        g_free(token_text);
        // The path is built from the caller's unique name without its colon and with dots made
        // underscores: ":1.42" with token "t" ends in "/1_42/t". A caller can work this out
        // beforehand and subscribe before it calls.
        std::string handle = std::string(sender + 1);
        for (char& c : handle) {
            if (c == '.') c = '_';
        }
        handle = "/org/freedesktop/portal/desktop/request/" + handle + "/" + token;
        std::optional<std::string> answer;
        {
            // Held only for the copying, so no bus traffic happens under the lock. The request is
            // stored before the reply, so a test that has its answer also finds its request.
            std::lock_guard lock(server.mutex);
            server.requests.push_back(request);
            answer = server.answer;
        }
        g_variant_unref(options);
        // Sent before the signal; messages on one connection keep their order, so the caller
        // learns the path before the outcome.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
        if (answer) {
            gchar* uri = g_filename_to_uri(answer->c_str(), nullptr, nullptr);
            const gchar* uris[] = {uri, nullptr};
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
            g_free(uri);
        }
        g_dbus_connection_emit_signal(
            connection, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
            g_variant_new("(ua{sv})", answer ? 0u : 1u, &results), nullptr);
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    }
};

// On failure it fills error and returns null, and the destructor of the half-built portal releases
// whatever was already set. With serve false there is no server_, so answer_with and requests must
// not be called on the result.
std::unique_ptr<FakePortal> FakePortal::start(bool serve, std::string& error) {
    std::unique_ptr<FakePortal> portal(new FakePortal);
    const std::string pattern = test_support::make_temp_folder("lumarind-portal-");
    if (pattern.empty()) {
        error = "no scratch folder";
        return nullptr;
    }
    portal->folder_ = pattern;
    const std::string config = portal->folder_ + "/bus.conf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the daemon reads it. The "unix:dir=" address puts the socket in the scratch folder.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir="
                          << portal->folder_
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    // With --fork the started process exits once the daemon is in the background, so pclose below
    // does not wait for the daemon's end. The address and then the process id are read from its
    // output, one line each.
    const std::string command =
        "dbus-daemon --config-file=" + config + " --fork --print-address=1 --print-pid=1";
    FILE* out = popen(command.c_str(), "r");
    char line[512];
    if (out == nullptr || fgets(line, sizeof line, out) == nullptr) {
        if (out != nullptr) pclose(out);
        error = "dbus-daemon did not start";
        return nullptr;
    }
    portal->address_ = line;
    while (!portal->address_.empty() && portal->address_.back() == '\n')
        portal->address_.pop_back();
    if (fgets(line, sizeof line, out) != nullptr) portal->daemon_pid_ = std::atoi(line);
    pclose(out);
    // atoi gives 0 for text that is no number. Zero or a negative id would make kill signal a
    // whole process group.
    if (portal->daemon_pid_ <= 0) {
        error = "dbus-daemon gave no process id";
        return nullptr;
    }
    if (!serve) return portal;

    auto server = std::make_unique<Server>();
    server->context = g_main_context_new();
    server->loop = g_main_loop_new(server->context, FALSE);
    // GDBus delivers an object's calls in the context that is the thread's default at
    // registration, so this one is in place before the object is registered. Calls that come
    // before the loop runs wait in it.
    g_main_context_push_thread_default(server->context);
    GError* failure = nullptr;
    server->bus = g_dbus_connection_new_for_address_sync(
        portal->address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    bool ok = server->bus != nullptr;
    if (ok) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {&Server::on_call, nullptr, nullptr, {}};
        ok = g_dbus_connection_register_object(server->bus, "/org/freedesktop/portal/desktop",
                                               node->interfaces[0], &vtable, server.get(), nullptr,
                                               &failure) != 0;
        g_dbus_node_info_unref(node);
    }
    if (ok) {
        // The name is claimed after the object is registered, so a client that sees the name also
        // finds the chooser.
        GVariant* reply = g_dbus_connection_call_sync(
            server->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &failure);
        ok = reply != nullptr;
        if (reply != nullptr) g_variant_unref(reply);
    }
    g_main_context_pop_thread_default(server->context);
    if (!ok) {
        error = failure != nullptr ? failure->message : "the portal could not be served";
        if (failure != nullptr) g_error_free(failure);
        // Handed over so that the destructor frees the connection, loop and context; with no
        // thread started, it skips the quit and join.
        portal->server_ = std::move(server);
        return nullptr;
    }
    // Taken before the move below empties server. It stays valid in the thread because the
    // destructor joins before the Server is freed.
    Server* s = server.get();
    server->thread = std::thread([s] {
        g_main_context_push_thread_default(s->context);
        g_main_loop_run(s->loop);
        g_main_context_pop_thread_default(s->context);
    });
    portal->server_ = std::move(server);
    return portal;
}

FakePortal::~FakePortal() {
    if (server_) {
        if (server_->thread.joinable()) {
            // Asked through the loop's own context, so that a quit before the loop ran is not lost.
            g_main_context_invoke(
                server_->context,
                [](gpointer loop) {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                server_->loop);
            server_->thread.join();
        }
        if (server_->bus != nullptr) {
            g_dbus_connection_close_sync(server_->bus, nullptr, nullptr);
            g_object_unref(server_->bus);
        }
        g_main_loop_unref(server_->loop);
        g_main_context_unref(server_->context);
    }
    // The daemon forked away and is not a child of this process, so there is nothing to wait for.
    if (daemon_pid_ > 0) kill(daemon_pid_, SIGTERM);
    // The error_code form does not report file system errors by throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

// The answer is not used up: it serves each later call until another is set, and nullopt means the
// user cancels.
void FakePortal::answer_with(std::optional<std::string> path) {
    std::lock_guard lock(server_->mutex);
    server_->answer = std::move(path);
}

// Returns a copy made under the lock, so the caller can read it while the portal's thread adds
// more.
std::vector<SaveRequest> FakePortal::requests() const {
    std::lock_guard lock(server_->mutex);
    return server_->requests;
}

SessionBusAddress::SessionBusAddress(const char* address) {
    // Copied before the variable changes, as getenv's pointer may not outlast that. An empty
    // saved_ means the variable was not set, and the destructor then unsets it.
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = old;
    if (address != nullptr) {
        setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

SessionBusAddress::~SessionBusAddress() {
    if (saved_) {
        setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

}  // namespace portal_test
