// Binding the presentation to the simulation below it and to the aquarium file above it.
#include "tank/presentation_binding.h"

#include "model/disk/fish_records.h"
#include "model/files/res_scope.h"
#include "model/fish_links.h"
#include "model/item_removal.h"
#include "model/world.h"
#include "model/world_services.h"
#include "presentation/animation.h"
#include "presentation/egg_pictures.h"
#include "presentation/scene_objects.h"
#include "presentation/sprite_sets.h"
#include "presentation/tank_redraw.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/mating.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_swimming.h"
#include "simulation/food_pieces.h"
#include "simulation/groups/parental_care.h"
#include "simulation/staged/staged_swimming.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/fish_removal.h"
#include "tank/newborn_records.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "simulation/special/special_links.h"
#include "simulation/special/tank_objects.h"

using sim::Add_Tank_Object;
using sim::AquariumChange;
using sim::BreedingServices;
using sim::Drop_Egg_From_Guards;
using sim::Fish_Behaviour_Tick;
using sim::Fish_Behaviour_Tick_Staged;
using sim::Link_Pair;
using sim::Move_Food_Piece;
using sim::Release_Egg_Parents;
using sim::Set_Breeding_Services;
using sim::Set_Fish_Frames;
using sim::Step_Special_Object_Contact;

using model::Egg_Record;
using model::EggRemovalSteps;
using model::Fish_Record;
using model::Food_Piece;
using model::LinkRef;
using model::OffscreenRef;
using model::Remove_Egg_Resources;
using model::Remove_Fish_Resources;
using model::Scene_Object;
using model::Set_Egg_Removal_Steps;
using model::Set_Tank_Picture_Services;
using model::world;
using toolbox::CurrentResFile;
using toolbox::Get_Res_Error;
using toolbox::Map_Os_Error;
using toolbox::New_Res_Id;
using toolbox::Offscreen_Port;
using toolbox::OsErr;
using toolbox::Packed_Sprite;
using toolbox::Point16;
using toolbox::Rect16;
using toolbox::ResTransaction;

namespace tank {

using presentation::EggSaver;
using presentation::Egg_Picture_Rect;
using presentation::Find_Spawning_Accessory;
using presentation::Find_Spawning_Plant;
using presentation::Find_Spawning_Sprite_At;
using presentation::Install_Tank_Redraw_Services;
using presentation::Make_Egg_Picture;
using presentation::PairLinking;
using presentation::Point_In_Plant_Or_Accessory;
using presentation::Presentation_Fish_Frames;
using presentation::Set_Egg_Saver;
using presentation::Set_Pair_Linking;
using presentation::Set_Tank_Movers;
using presentation::TankMovers;

namespace {

// The simulation's swimming, food pieces and special objects move what the animation draws.
class SimulationMovers : public TankMovers {
  public:
    // The frame and the rectangle come in by reference, so the simulation's tick can change both
    // in place; nothing is returned, and the animation goes on with whatever they then hold.
    void fish_tick(Scene_Object& object, Packed_Sprite& frame, Rect16& rect, i16 index) override {
        Fish_Behaviour_Tick(object, frame, rect, index);
    }
    // The staged form differs from `fish_tick` in what it is given to change: a shared offscreen
    // picture instead of a packed sprite. Each form has its own simulation tick, so the two are
    // not interchangeable.
    void staged_fish_tick(Scene_Object& object, OffscreenRef& picture, Rect16& rect,
                          i16 index) override {
        Fish_Behaviour_Tick_Staged(object, picture, rect, index);
    }
    // The result of the simulation's step goes back to the caller unchanged, so its meaning is set
    // by `Move_Food_Piece` alone.
    i16 move_food_piece(Food_Piece& piece, OffscreenRef& picture, Rect16& rect,
                        i16 index) override {
        return Move_Food_Piece(piece, picture, rect, index);
    }
    void special_contact(Scene_Object& object) override { Step_Special_Object_Contact(object); }
    void add_tank_object(i16 object_id, Point16 point, i16 depth) override {
        Add_Tank_Object(object_id, point, depth);
    }
};
// The binding hands out this object's address, so it must live as long as anyone may call through
// it; static storage ensures that. The class declares no field of its own, so one object serves
// all callers.
SimulationMovers g_simulation_movers;

// A change of the aquarium file is one transaction of it.
class AquariumTransaction : public AquariumChange {
  public:
    // Turns the transaction's yes or no into a result code: 0 when stored, else the mapped
    // resource error. The error is read straight after the failed commit, before another resource
    // call can replace it.
    i16 commit() override { return stored_.commit() ? 0 : Map_Os_Error(Get_Res_Error()); }

  private:
    // Making the object opens the change on the aquarium file, and destroying it without a
    // successful commit drops the change. The object's lifetime is therefore the span of the
    // change.
    ResTransaction stored_{Aquarium_File()};
};

// The breeding finds spawning places and makes clutch pictures here, and writes new clutches
// into the aquarium file and the egg ledger.
class TankBreedingServices : public BreedingServices {
  public:
    i16 spawning_sprite_at(i16 kind, Point16 point) override {
        return Find_Spawning_Sprite_At(kind, point);
    }
    i16 find_spawning_plant(Rect16& rect) override { return Find_Spawning_Plant(rect); }
    i16 find_spawning_accessory(Rect16& rect) override { return Find_Spawning_Accessory(rect); }
    i16 make_egg_picture(i16 count, bool on_plant, Offscreen_Port* egg_sprite, Egg_Record& egg,
                         i16 species) override {
        return Make_Egg_Picture(count, on_plant, egg_sprite, egg, species);
    }
    // An empty result means that there is no rectangle, which a caller must check before using the
    // value; it is not the same as a rectangle of zero size.
    std::optional<Rect16> egg_picture_rect(bool on_plant, i16 species) override {
        return Egg_Picture_Rect(on_plant, species);
    }
    i16 export_egg_records(Egg_Record& egg, i16 mother, i16 father) override {
        return Export_Egg_Records(egg, mother, father);
    }
    // The aquarium file is asked for at each call instead of being kept in a field, so this object
    // never holds a reference to a file that has since been closed or replaced.
    i16 remove_egg_resources(u16 id) override {
        return Remove_Egg_Resources(id, Aquarium_File());
    }
    i16 register_egg(i16 egg) override { return Register_Egg(egg); }
    i16 save_egg_record(const Egg_Record& egg) override { return Save_Egg_Record(egg); }
    bool point_in_plant_or_accessory(Point16 point) override {
        return Point_In_Plant_Or_Accessory(point);
    }
    // `New_Res_Id` is given only a resource type, so the file it looks in is the current one; the
    // aquarium file must be made current first, or the id could collide with a fish already there.
    // The result is always 0 and the id comes back through `id`. No record is written here: that
    // is left to `export_fish_records`.
    i16 new_fish_id(i16& id) override {
        CurrentResFile current(Aquarium_File());
        id = New_Res_Id(disk::Fish_Info_Record::kType);
        return 0;
    }
    i16 export_fish_records(Fish_Record& fish, i16 egg, u16 id) override {
        return Export_Fish_Records(fish, egg, id);
    }
    // Works by resource id on the aquarium file's records, whereas `delete_fish` is given the fish
    // itself and takes another route.
    i16 remove_fish_resources(u16 id) override {
        return Remove_Fish_Resources(id, Aquarium_File());
    }
    i16 register_fish(i16 fish) override { return Register_Fish(fish); }
    OsErr delete_fish(i16 fish) override { return Delete_Fish_Everywhere(fish); }
    // The caller owns the returned change and must keep it alive over all the writes that belong
    // together, then call `commit()` and check for 0. Letting it go earlier gives those writes up.
    std::unique_ptr<AquariumChange> begin_change() override {
        return std::make_unique<AquariumTransaction>();
    }
};
TankBreedingServices g_breeding_services;

// The parents' care follows a clutch that leaves the tank.
class CareEggRemovalSteps : public EggRemovalSteps {
  public:
    // The two steps do different work and must not be swapped: this one releases the clutch's
    // parents, while `removed` takes the clutch out of its guards.
    void leaving(i16 egg) override { Release_Egg_Parents(egg); }
    void removed(i16 egg) override { Drop_Egg_From_Guards(egg); }
};
CareEggRemovalSteps g_care_egg_removal_steps;

// A changed clutch's picture is written into the aquarium file at once.
class TankEggSaver : public EggSaver {
  public:
    // `egg` is an index into the egg table and is not checked here, so it must name a present
    // clutch. The record is written as the table holds it at this moment, so changes have to be in
    // the table before the call.
    i16 save_egg(i16 egg) override { return Save_Egg_Record(world().eggs[egg]); }
};
TankEggSaver g_egg_saver;

// The breeding links the pairs the scene re-creates after loading.
class BreedingPairLinking : public PairLinking {
  public:
    // The optional is passed on as it is, since an empty result and a code of 0 are different
    // answers to the caller; the link itself comes back through `link`.
    std::optional<i16> link_pair(i16 female, i16 male, LinkRef& link) override {
        return Link_Pair(female, male, link);
    }
};
BreedingPairLinking g_pair_linking;

}  // namespace

// The setters receive plain pointers to static objects and no ownership. This has to run before
// the simulation, the presentation or the model needs one of these services.
void Bind_Tank_Presentation() {
    // This binding runs the other way from the movers: here the simulation is given something the
    // presentation owns, the fish frames.
    Set_Fish_Frames(&Presentation_Fish_Frames());
    Set_Egg_Saver(&g_egg_saver);
    Set_Tank_Movers(&g_simulation_movers);
    Install_Tank_Redraw_Services();
    Set_Breeding_Services(&g_breeding_services);
    Set_Pair_Linking(&g_pair_linking);
    Set_Egg_Removal_Steps(&g_care_egg_removal_steps);
}

// Only the pointers are cleared; the service objects are static and stay alive, so a later
// `Bind_Tank_Presentation` can hand out the same ones again. Breeding, pair linking and the movers
// must not be relied on in between.
void Unbind_Tank_Presentation() {
    Set_Tank_Movers(nullptr);
    Set_Breeding_Services(nullptr);
    Set_Pair_Linking(nullptr);
    Set_Egg_Removal_Steps(nullptr);
    Set_Tank_Picture_Services(nullptr);
}

}  // namespace tank
