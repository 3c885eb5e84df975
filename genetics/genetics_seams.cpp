// Until the colour genetics is built no genes are read: every fish and clutch loads as stored.
#include "genetics/genetics_seams.h"

i16 Check_Egg_Genes(i16, i16) {
    return 0;
}
i16 Apply_Fish_Genes(Fish_Record&) {
    return 0;
}
