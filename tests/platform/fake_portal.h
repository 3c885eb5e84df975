// A private D-Bus session bus with a stand-in for the desktop's file-chooser portal, for tests of
// the desktop Save As dialog.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace portal_test {

// What one SaveFile call asked for.
struct SaveRequest {
    std::string title;
    std::string current_name;
    std::string current_folder;
    std::vector<std::string> filters;  // "name: pattern", in order
};

class FakePortal {
  public:
    // Starts the bus (a dbus-daemon of our own, which we stop again) and, when `serve` is true,
    // the portal on it. Nothing, with the reason in `error`, when either cannot be started.
    static std::unique_ptr<FakePortal> start(bool serve, std::string& error);
    ~FakePortal();

    // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return address_; }
    // How the next SaveFile calls are answered: the path chosen, or nothing for a cancel.
    void answer_with(std::optional<std::string> path);
    std::vector<SaveRequest> requests() const;

    struct Server;

  private:
    FakePortal() = default;
    std::string address_;
    int daemon_pid_ = 0;
    std::string folder_;
    std::unique_ptr<Server> server_;
};

// Sets DBUS_SESSION_BUS_ADDRESS for the life of the object, and puts back what was there.
class SessionBusAddress {
  public:
    explicit SessionBusAddress(const char* address);
    ~SessionBusAddress();

  private:
    std::optional<std::string> saved_;
};

}  // namespace portal_test
