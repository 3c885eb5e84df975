// The quiet defaults of the host services and the installed host.
#include "toolbox/host_services.h"

#include <atomic>

namespace toolbox {
namespace {

HostServices g_quiet;
std::atomic<HostServices*> g_installed{nullptr};

}  // namespace

void HostServices::set_alert_texts(std::string_view, std::string_view, std::string_view,
                                   std::string_view) {}

const char* HostServices::alert_text() const {
    return "";
}

i16 HostServices::show_alert(i16) {
    return 0;
}

void set_host_services(HostServices* services) {
    g_installed.store(services);
}

HostServices& host_services() {
    HostServices* installed = g_installed.load();
    return installed ? *installed : g_quiet;
}

}  // namespace toolbox
