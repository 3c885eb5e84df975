// lumarind-host: stands in for the Lumarind program around the engine library, without a display.
//   lumarind-host [--answer yes|no] [--engine PATH] new FILE.lmn WIDTH HEIGHT
//   lumarind-host [--answer yes|no] [--engine PATH] run FILE.lmn SECONDS
//   lumarind-host info FILE.lmn
//   lumarind-host [--engine PATH] list FILE.lmn KIND [DETAIL]
//   lumarind-host [--engine PATH] set FILE.lmn KIND INDEX DETAIL VALUE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/module.h"
#include "platform/window/headless_host.h"
#include "tools/lumarind_host/engine_binding.h"
#include "tools/lumarind_host/list_commands.h"
#include "tools/lumarind_host/tank_info.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: lumarind-host [--answer yes|no] [--engine PATH] new FILE.lmn WIDTH HEIGHT\n"
        "       lumarind-host [--answer yes|no] [--engine PATH] run FILE.lmn SECONDS\n"
        "       lumarind-host info FILE.lmn\n"
        "       lumarind-host [--engine PATH] list FILE.lmn KIND [DETAIL]\n"
        "       lumarind-host [--engine PATH] set FILE.lmn KIND INDEX DETAIL VALUE\n");
    return 2;
}

bool parse_int(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Registers with the engine, runs `body` and unregisters; the exit status.
template <class Body>
int with_engine(const std::string& engine_path, bool yes, Body body) {
    plat::HeadlessHost host;
    plat::Module engine = plat::Module::open(engine_path);
    if (!engine.is_open()) {
        std::fprintf(stderr, "lumarind-host: cannot load %s: %s\n", engine_path.c_str(),
                     engine.error().c_str());
        return 1;
    }
    std::string error;
    const auto api = driver::EngineApi::bind(engine, error);
    if (!api) {
        std::fprintf(stderr, "lumarind-host: %s\n", error.c_str());
        return 1;
    }
    driver::AnswerPolicy policy;
    policy.yes = yes;
    driver::HostPictures pictures(policy, stderr);
    if (!pictures.ok()) return 1;
    const int32_t aquarium =
        api->Register(pictures.tank_picture(), pictures.full_screen_picture(), "1.1", 32, 0);
    if (aquarium == 0) {
        std::fprintf(stderr, "lumarind-host: Register refused\n");
        return 1;
    }
    const int status = body(*api, aquarium, host, pictures);
    api->UnRegister(aquarium);
    return status;
}

// Opens the aquarium, runs `body` on it and closes it (saving what changed).
template <class Body>
int with_open_tank(const std::string& engine_path, bool yes, const std::string& path, Body body) {
    return with_engine(engine_path, yes,
                       [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost&,
                           driver::HostPictures&) {
                           if (api.Open(aquarium, path.c_str()) == 0) {
                               std::fprintf(stderr, "lumarind-host: Open refused\n");
                               return 1;
                           }
                           const int status = body(api, aquarium);
                           api.Close(aquarium);
                           return status;
                       });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool yes = true;
    std::string engine_path = driver::default_engine_path().string();
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        if (args.size() < 2) return usage();
        if (args[0] == "--answer" && (args[1] == "yes" || args[1] == "no")) {
            yes = args[1] == "yes";
        } else if (args[0] == "--engine") {
            engine_path = args[1];
        } else {
            return usage();
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && args[0] == "info") return driver::print_tank_info(args[1], stdout);
    if (args.size() == 4 && args[0] == "new") {
        long width = 0;
        long height = 0;
        if (!parse_int(args[2].c_str(), 1, 32767, width) ||
            !parse_int(args[3].c_str(), 1, 32767, height)) {
            return usage();
        }
        return with_engine(
            engine_path, yes,
            [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost&,
                driver::HostPictures&) {
                const int32_t made = api.New(aquarium, args[1].c_str(), width, height);
                if (made != 0) api.Close(aquarium);
                std::fprintf(stderr, "lumarind-host: New %s\n", made ? "done" : "refused");
                return made ? 0 : 1;
            });
    }
    if (args.size() == 3 && args[0] == "run") {
        long seconds = 0;
        if (!parse_int(args[2].c_str(), 0, 86400, seconds)) return usage();
        return with_engine(
            engine_path, yes,
            [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost& host,
                driver::HostPictures& pictures) {
                if (api.Open(aquarium, args[1].c_str()) == 0) {
                    std::fprintf(stderr, "lumarind-host: Open refused\n");
                    return 1;
                }
                // The worker runs the tank meanwhile; its messages are answered here.
                const bool asked = host.pump_until([&] { return pictures.take_close_request(); },
                                                   std::chrono::seconds(seconds));
                if (asked) std::fprintf(stderr, "lumarind-host: the engine asked to close\n");
                api.Close(aquarium);
                return 0;
            });
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "list") {
        long kind = 0;
        long detail = 0;
        if (!parse_int(args[2].c_str(), 1, 18, kind) ||
            (args.size() == 4 && !parse_int(args[3].c_str(), 100, 1009, detail))) {
            return usage();
        }
        return with_open_tank(
            engine_path, yes, args[1], [&](const driver::EngineApi& api, int32_t aquarium) {
                return driver::print_list(
                    api, aquarium, kind,
                    args.size() == 4 ? std::optional<int32_t>(detail) : std::nullopt, stdout);
            });
    }
    if (args.size() == 6 && args[0] == "set") {
        long kind = 0;
        long index = 0;
        long detail = 0;
        if (!parse_int(args[2].c_str(), 1, 18, kind) ||
            !parse_int(args[3].c_str(), 0, 32767, index) ||
            !parse_int(args[4].c_str(), 100, 1009, detail)) {
            return usage();
        }
        return with_open_tank(
            engine_path, yes, args[1], [&](const driver::EngineApi& api, int32_t aquarium) {
                const int status =
                    driver::set_list_detail(api, aquarium, kind, index, detail, args[5]);
                std::fprintf(stderr, "lumarind-host: set %s\n", status == 0 ? "done" : "refused");
                return status;
            });
    }
    return usage();
}
