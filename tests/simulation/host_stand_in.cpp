// Stand-ins for the engine host's services while the host is not part of the build: progress,
// events and the language answer from the installed recording host, errors go on.
#include "sim_fixture.h"
#include "simulation/sim_host.h"

namespace simtest {
namespace {
RecordingHost* g_host = nullptr;
}  // namespace

void install_host(RecordingHost* host) {
    g_host = host;
}

}  // namespace simtest

i16 Report_Progress(i16 stage) {
    if (!simtest::g_host) return 0;
    simtest::g_host->progress.push_back(stage);
    return simtest::g_host->cancel ? -1 : 0;
}

i16 Report_Simulation_Event(i16 index, i16 code, i16 extra) {
    if (simtest::g_host) simtest::g_host->events.push_back({index, code, extra});
    return code;
}

i32 Get_Language() {
    return simtest::g_host ? simtest::g_host->language : 0;
}

// Stop alerts give 4001, questions and notes go on, silent places give their code.
i16 Report_Error(i16 alert, i16 code, i16 /*flag*/) {
    if (alert >= 1000 && alert < 2000) return 4001;
    if (alert >= 4000 && alert < 5000) return code;
    return 0;
}
