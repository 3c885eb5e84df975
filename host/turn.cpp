// One turn of the worker: animation, simulation, periodic write-back.
#include <algorithm>

#include "host/engine.h"
#include "host/turn_steps.h"

namespace host {

// Without engine steps or an open aquarium the default Turn is returned and nothing runs.
Turn run_turn(Engine& engine) {
    Turn turn;
    TurnSteps* steps = engine.turn_steps();
    if (steps == nullptr || !steps->aquarium_open()) return turn;
    steps->finish_write_back();
    const StepResult animation = steps->animate();
    turn.status = animation.status;
    bool worked = animation.worked;
    auto idle_for = animation.until_due;
    // A failed animation skips the simulation, so its status is the one returned.
    if (turn.status == 0) {
        const StepResult simulation = steps->simulation_tick();
        turn.status = simulation.status;
        worked = worked || simulation.worked;
        // The earlier deadline wins: 400 and 900 microseconds give 400.
        idle_for = std::min(idle_for, simulation.until_due);
    }
    if (engine.write_back_due()) {
        steps->write_back();
        worked = true;
    }
    turn.idle = !worked;
    // An overdue step may give a negative wait, which becomes 0; long waits are capped.
    turn.idle_for = std::clamp(idle_for, std::chrono::microseconds(0), kMaxIdleSleepOpen);
    return turn;
}

Turn Engine::turn() {
    return run_turn(*this);
}

}  // namespace host

i16 ApplLoop_LM() {
    host::Engine* engine = host::current_engine();
    return engine ? host::run_turn(*engine).status : 0;
}
