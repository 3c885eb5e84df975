// The application icon: a small planted aquarium with a fish, drawn at each size desktops ask
// for (hicolor PNGs).
#pragma once

#include <filesystem>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

// The sizes of the icon theme's "apps" folders the generator fills.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at `size` x `size` pixels, transparent around the tank.
Surface app_icon_surface(const Content& content, int size);

// Writes icons/hicolor/NxN/apps/lumarind.png for every size under `out_dir`.
void write_app_icons(const Content& content, const std::filesystem::path& out_dir);

}  // namespace contentgen
