// What the tank layer hands the layers below it when the engine starts: the presentation's fish
// frames to the simulation and the clutch writer to the presentation (the open aquarium file
// reaches it through Set_Open_Aquarium_File_Source).
#pragma once

namespace tank {

// Also the simulation's movers to the animation and the tank redraw to the model.
void Bind_Tank_Presentation();
void Unbind_Tank_Presentation();

}  // namespace tank
