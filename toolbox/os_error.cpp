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
        case -47:
            return 41;
        case -49:
            return 57;
        case -51:
            return 55;
        case -53:
            return 48;
        case -54:
            return 42;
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

bool Is_Write_Refusal(i16 message_code) {
    switch (message_code) {
        case 27:  // the data could not be written
        case 41:  // hard links
        case 42:  // the folder may not be written
        case 47:  // the disk is full
        case 74:  // the volume is read-only
        case 75:  // the file is locked
        case 77:  // the file may not be written
            return true;
        default:
            return false;
    }
}

}  // namespace toolbox
