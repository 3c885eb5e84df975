// The real engine installed for a test of the program: each test runs in its own system root, the
// engine copied there with a small engine resource file into the folder the "Path" setting names,
// and its tanks are made by the host tool.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/host/stored_tank.h"
#include "tests/ui/temp_system_root.h"
#include "toolbox/clock.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "ui/core/list_access.h"
#include "ui/widgets/program_pictures.h"

// A new temporary system root for the test, named by LUMARIND_SYSTEM_ROOT, with the build's
// pictures as the program's. False when no folder could be made.
inline bool UseTestSystemRoot(std::unique_ptr<QTemporaryDir>& root) {
    if (!UseTempSystemRoot(root)) return false;
    ui::SetProgramPicturesFolder(LUMARIND_PICTURES_DIR);
    return true;
}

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

// Makes the empty tank `tank` of `width` x `height` with the engine in `engine` and its English
// starters: the host tool's exit status, 0 when the tank was made.
inline int NewTank(const std::filesystem::path& engine, const QString& tank, int width,
                   int height) {
    return QProcess::execute(LUMARIND_HOST_TOOL,
                             {"--engine", QString::fromStdString(engine / "Lumarind.so"), "--lang",
                              "en", "new", tank, QString::number(width), QString::number(height)});
}

// Stocks a closed tank with three adult fish (Bob, Ann, Kai) and foods, its clock set to now: the
// first failure, empty when all went in.
inline std::string StockTank(const QString& tank) {
    using namespace host_test;
    const std::string path = tank.toStdString();
    const u32 adult = 30 * 1440;
    std::string failure =
        put_fish(path,
                 {stored_fish("Bob", 'M', 1, adult), stored_fish("Ann", 'F', 2, adult),
                  stored_fish("Kai", 'M', 3, adult)},
                 1000 * 1440);
    if (failure.empty()) failure = set_foods(path, 1, 1000, 40, 4);
    if (failure.empty()) failure = set_clock_and_speed(path, toolbox::Get_Current_Seconds(), 1.0);
    return failure;
}

// The engine's write lock, asked for until a turn of the worker gives it up (each ask waits
// 1 ms); not held after a minute of asking. A test command run under it is carried out at once,
// never refused because a turn was running, so that one which changes nothing really ran.
inline std::unique_ptr<ui::EngineWriteLock> HoldEngine() {
    const QDeadlineTimer limit(60000);
    auto lock = std::make_unique<ui::EngineWriteLock>();
    while (!lock->held() && !limit.hasExpired()) {
        lock.reset();
        lock = std::make_unique<ui::EngineWriteLock>();
    }
    return lock;
}
