// lumarind-host: stands in for the Lumarind program around the engine library, without a display.
//   lumarind-host [--answer yes|no] [--engine PATH] new FILE.lmn WIDTH HEIGHT
//   lumarind-host [--answer yes|no] [--engine PATH] run FILE.lmn SECONDS
//   lumarind-host [--answer yes|no] [--engine PATH] snapshot FILE.lmn OUT.png [SECONDS]
//   lumarind-host info FILE.lmn
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/gfx/png_writer.h"
#include "platform/module.h"
#include "platform/window/headless_host.h"
#include "tools/lumarind_host/engine_binding.h"
#include "tools/lumarind_host/tank_info.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: lumarind-host [--answer yes|no] [--engine PATH] new FILE.lmn WIDTH HEIGHT\n"
        "       lumarind-host [--answer yes|no] [--engine PATH] run FILE.lmn SECONDS\n"
        "       lumarind-host [--answer yes|no] [--engine PATH] snapshot FILE.lmn OUT.png "
        "[SECONDS]\n"
        "       lumarind-host info FILE.lmn\n");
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
    if ((args.size() == 3 || args.size() == 4) && args[0] == "snapshot") {
        long seconds = 1;
        if (args.size() == 4 && !parse_int(args[3].c_str(), 0, 86400, seconds)) return usage();
        const auto info = driver::read_tank_info(args[1]);
        if (!info || !info->aquarium) {
            std::fprintf(stderr, "lumarind-host: %s is not an aquarium file\n", args[1].c_str());
            return 1;
        }
        return with_engine(
            engine_path, yes,
            [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost& host,
                driver::HostPictures& pictures) {
                // The picture is as large as the tank, so the window shows all of it.
                const auto& tank = info->aquarium->tank;
                plat::set_bounds(pictures.tank_picture(),
                                 {0, 0, tank.right - tank.left, tank.bottom - tank.top});
                if (api.Open(aquarium, args[1].c_str()) == 0) {
                    std::fprintf(stderr, "lumarind-host: Open refused\n");
                    return 1;
                }
                api.ShowNormalTank(aquarium, 1);
                host.pump_until([&] { return pictures.take_close_request(); },
                                std::chrono::seconds(seconds));
                host.pump_until([] { return false; }, std::chrono::milliseconds(50));
                bool written = false;
                plat::read_surface(static_cast<plat::Window>(aquarium),
                                   [&](const plat::Surface& surface, const plat::Palette& palette) {
                                       written = plat::write_png(args[2], surface, palette);
                                   });
                api.Close(aquarium);
                std::fprintf(stderr, "lumarind-host: snapshot %s %s\n", args[2].c_str(),
                             written ? "written" : "NOT written");
                return written ? 0 : 1;
            });
    }
    return usage();
}
