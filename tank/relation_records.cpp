#include "tank/relation_records.h"

i16 Read_FsI3(Fish_Record&) {
    return 0;
}
i16 Save_Fish_Record_3(const Fish_Record&) {
    return 0;
}
i16 Rewrite_Egg_Picture(const Egg_Record&) {
    return 0;
}
