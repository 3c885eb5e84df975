// The installed source of the open aquarium's resource file.
#include "model/aquarium_file_source.h"

namespace model {

namespace {

AquariumFileSource g_no_open_file;
AquariumFileSource* g_open_file = &g_no_open_file;

}  // namespace

void Set_Open_Aquarium_File_Source(AquariumFileSource* source) {
    g_open_file = source != nullptr ? source : &g_no_open_file;
}

i16 Open_Aquarium_File() {
    return g_open_file->open_file();
}

}  // namespace model
