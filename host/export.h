// Marks the routines the engine library exports to the user interface.
#pragma once

#define LM_EXPORT extern "C" __attribute__((visibility("default")))
