// The engine's cursors as pictures for the program: the tank's tapping hand ("CRSR500"), the busy
// cursor's eight frames ("CRSR1000"-"CRSR1007") and the three frames of a tap on the glass
// ("CRSR1100"-"CRSR1102"), each a 32 x 32 PNG with its hot spot listed beside them.
#pragma once

#include <filesystem>
#include <string>

#include "tools/contentgen/surface.h"

namespace contentgen {

constexpr int kCursorSide = 32;

struct CursorPicture {
    std::string name;  // "CRSR500"
    int hot_x = 0, hot_y = 0;
};

// The cursor of that name (one of the twelve above) and its hot spot.
Surface cursor_surface(const std::string& name, CursorPicture& hot_spot);

// Writes pictures/cursors/<name>.png for every cursor and pictures/cursors/hotspots.txt, one line
// "NAME X Y" per cursor, under `out_dir`.
void write_cursor_pictures(const std::filesystem::path& out_dir);

}  // namespace contentgen
