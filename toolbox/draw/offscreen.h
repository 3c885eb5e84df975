// Offscreen surfaces: ports with 8-bit pixel maps of their own, and whole-surface operations.
#pragma once

#include <memory>
#include <string>

#include "toolbox/draw/draw_types.h"
#include "toolbox/res/picture.h"

namespace toolbox {

// A new offscreen of rect's size, 8 bits whatever `depth` says, made current; 0 or the mapped
// failure 60 (out pointer 0, nothing left behind).
OsErr New_Offscreen(Offscreen_Port** offscreen, i16 depth, const Rect16* rect);
void Init_Offscreen_Port(Offscreen_Port* offscreen, i16 left, i16 top, i16 right, i16 bottom);
void Dispose_Offscreen(Offscreen_Port* offscreen);
// Owns an offscreen until it is handed on (release()) or the owner ends.
struct OffscreenDisposer {
    void operator()(Offscreen_Port* offscreen) const { Dispose_Offscreen(offscreen); }
};
using OwnedOffscreen = std::unique_ptr<Offscreen_Port, OffscreenDisposer>;
void Get_Cur_Offscreen(Drawing_Port** port, u32* device);
void Set_Cur_Offscreen(Drawing_Port* port, u32 device);

// Remembers the current port (and, given one, makes `port` current) and makes the remembered
// port current again when the scope ends, on every return.
class CurrentPortScope {
  public:
    CurrentPortScope();
    explicit CurrentPortScope(Drawing_Port* port);
    ~CurrentPortScope();
    CurrentPortScope(const CurrentPortScope&) = delete;
    CurrentPortScope& operator=(const CurrentPortScope&) = delete;

  private:
    Drawing_Port* saved_ = nullptr;
};
inline bool Lock_Offscreen_Pixels(Mem_Handle) {
    return true;
}
inline void Unlock_Offscreen_Pixels(Mem_Handle) {}
inline void* Get_Offscreen_Pixels(Offscreen_Port*) {
    return nullptr;
}
void* New_Ptr_Or_Null(u32 size);
void Free_Ptr(void* ptr);

// The pixel map becomes the window's backing surface (kind 2); its DIB is freed.
void Attach_Port_To_Window(Drawing_Port* port, plat::SurfaceTarget* window);
// The pixel map becomes a top-down section (kind 1), every pixel 0. 0, or the mapped failure 60
// when memory runs out, the pixel map then left as it was. A port that is not a picture of its
// own (kind 0) is left alone: 0.
OsErr Attach_Port_To_Dib(Drawing_Port* port);
// A new offscreen of rect's size whose pixel map is a top-down section, every pixel 0, made
// current: New_Offscreen followed by Attach_Port_To_Dib, without the picture the first would fill
// and the second free. 0 or the mapped failure 60 (out pointer 0, nothing left behind).
OsErr New_Top_Down_Offscreen(Offscreen_Port** offscreen, const Rect16* rect);

void Clear_Offscreen_Black(Offscreen_Port* offscreen);
// The shade of an unlit tank over `region` (null: the whole port rect).
void Fill_Offscreen(Offscreen_Port* offscreen, Region region);

// Writes the port's pixels (kinds 0 and 1) with the engine colours as a PNG; false on failure.
bool Write_Port_Png(const Drawing_Port* port, const std::string& path);

}  // namespace toolbox
