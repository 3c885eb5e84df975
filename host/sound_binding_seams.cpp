// Until the sound binding is built no library is bound: nothing plays.
#include "host/sound_binding_seams.h"

void Init_Play_Sound() {}
void Disable_Sounds() {}
void Close_Sound() {}
