// Until the egg picture stages are built no clutch changes its picture and no file's egg
// pictures are refreshed.
#include "presentation/presentation_seams.h"

void Set_Egg_Stage_From_Age(Egg_Record&) {}
void Copy_Egg_Pictures(i16, i16) {}
