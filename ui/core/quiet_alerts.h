// The engine's alerts answered without being shown, while the program probes something whose
// failure it tells the keeper of in its own words (a file that may not be an aquarium).
#pragma once

namespace ui {

// While one lives, the engine's stop alerts and notes are answered OK and its questions Cancel,
// and nothing is shown.
class QuietEngineAlerts {
  public:
    QuietEngineAlerts();
    ~QuietEngineAlerts();
    QuietEngineAlerts(const QuietEngineAlerts&) = delete;
    QuietEngineAlerts& operator=(const QuietEngineAlerts&) = delete;
};

bool EngineAlertsQuiet();

}  // namespace ui
