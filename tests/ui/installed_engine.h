// The real engine installed for a test of the program: copied with a small engine resource file
// into its own folder of the test's system root, which the "Path" setting names.
#pragma once

#include <QTest>
#include <filesystem>
#include <string>

#include "tools/fixtures/engine_rez_fixture.h"

// Returns the engine's folder (empty after a failed check).
inline std::filesystem::path InstallEngine(const std::filesystem::path& root) {
    const std::filesystem::path engine = root / "engine";
    std::filesystem::create_directories(engine);
    std::filesystem::copy_file(LUMARIND_ENGINE_LIBRARY, engine / "Lumarind.so");
    fixtures::write_engine_rez((engine / "lumarind.rez").string());
    const std::string failure = fixtures::set_up_system(engine.string());
    if (!failure.empty()) {
        QTest::qFail(failure.c_str(), __FILE__, __LINE__);
        return {};
    }
    return engine;
}
