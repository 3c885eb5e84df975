// Until the fish removal's links are built nothing is unlinked or removed.
#include "model/fish_links.h"

void Undo_Fish_Links(i16, i16) {}
void Remove_Egg(i16) {}
