// Built by the sound binding: the sound library bound from the engine folder.
#pragma once

#include "engine/lumarind_api.h"

// Init_Play_Sound (the export) binds the library; no library is no failure.
void Disable_Sounds();
void Close_Sound();
