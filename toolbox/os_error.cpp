// The table from toolbox error codes to message codes.
#include "toolbox/os_error.h"

namespace toolbox {

i16 Map_Os_Error(i16 code) {
    switch (code) {
        case 0:
        case -58:
            return 0;
        case -34:
            return 47;
        case -35:
            return 54;
        case -36:
        case -204:
            return 53;
        case -37:
            return 56;
        case -38:
            return 52;
        case -42:
            return 58;
        case -43:
            return 51;
        case -44:
            return 74;
        case -45:
            return 75;
        case -46:
            return 76;
        case -49:
            return 57;
        case -51:
            return 55;
        case -61:
            return 77;
        case -108:
            return 18;
        case -192:
            return 3;
        case -193:
            return 4;
        case -194:
            return 27;
        case -200:
            return 71;
        case -201:
            return 72;
        case -203:
            return 73;
        case -205:
            return 69;
        case -206:
            return 70;
        default:
            return code;
    }
}

}  // namespace toolbox
