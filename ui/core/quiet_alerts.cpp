/*
 * Counts the living guards so nested ones keep alerts quiet until the last is destroyed.
 */
#include "ui/core/quiet_alerts.h"

namespace ui {
namespace {
int g_quiet_depth = 0;
}  // namespace

QuietEngineAlerts::QuietEngineAlerts() {
    ++g_quiet_depth;
}

QuietEngineAlerts::~QuietEngineAlerts() {
    --g_quiet_depth;
}

bool EngineAlertsQuiet() {
    return g_quiet_depth > 0;
}

}  // namespace ui
