// Species swimming zones and the group-area rectangle rule.
#include "simulation/swim_zones.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/disk/item_records.h"
#include "model/disk/layout_io.h"
#include "model/files/res_scope.h"
#include "model/item_access.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/swim_bounds.h"
#include "toolbox/errors.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/result_codes.h"

using toolbox::kCodeOutOfMemory;
using toolbox::Load_Res_By_Id;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;

namespace sim {

using model::Fish_Record;
using model::Get_Species_Adult_Swim_Area;
using model::Get_Species_Zone_Handle;
using model::Group_Area;
using model::Species_Record;
using model::SpeciesTable;
using model::SwimArea;
using model::World;
using model::world;
using toolbox::Point16;

namespace {

// Gives species their swimming zones and keeps the rectangles in step with membership. Read_FsT3
// fills a zone's proportions from the resource or a built-in row while the species record is
// built. Choose_Species_Zone later picks a centre and passes it through Set_Species_Zone and
// Size_Species_Zone to Update_Group_Area_Rect, which derives the rectangle from the other fields.
// Whoever changes a member count, centre, size mode or shape must run the matching part of that
// chain, or the rectangle goes stale.
constexpr i16 kNoZoneStatus = 51;
// The load status of a zone resource too short to hold its fields.
constexpr i16 kShortZoneStatus = 3;
constexpr i16 kAlertNoZoneMemory = 1092;
constexpr u16 kSpecies200 = 200;

// Shares its field names with the unpacked 'FsT3', which is what lets zone_from take either. The
// two band fields are parts of `band_scale`: 25 and 80 of 100 put the band edges at a quarter and
// four fifths of the height.
struct DefaultZone {
    u16 species;
    i16 spacing, width_percent, height_percent, band_upper, band_lower, band_scale;
    i16 adult_swim_percent;
};

constexpr std::array<DefaultZone, 5> kDefaultZones{{
    {200, 30, 100, 85, 25, 80, 100, 80},
    {800, 20, 100, 100, 25, 90, 100, 200},
    {1000, 25, 100, 100, 15, 90, 100, 160},
    {1200, 30, 110, 90, 25, 90, 100, 160},
    {1600, 25, 100, 80, 25, 90, 100, 100},
}};

const DefaultZone* default_zone(i16 id) {
    for (const DefaultZone& zone : kDefaultZones) {
        if (zone.species == static_cast<u16>(id)) return &zone;
    }
    return nullptr;
}

// A zone of the fields of 'FsT3' or of a built-in row, without members yet.
template <class Fields>
Group_Area zone_from(const Fields& d) {
    Group_Area a;
    a.spacing = d.spacing;
    a.width_percent = d.width_percent;
    a.height_percent = d.height_percent;
    a.band_upper = d.band_upper;
    a.band_lower = d.band_lower;
    a.band_scale = d.band_scale;
    return a;
}

// Mode 0 and unlisted modes leave the size as it is.
double size_factor(i16 size_mode) {
    switch (size_mode) {
        case -2:
            return 0.6;
        case -1:
            return 0.8;
        case 1:
            return 1.2;
        case 2:
            return 1.4;
        default:
            return 1.0;
    }
}

}  // namespace

i16 Read_FsT3(i16 resource_id, Species_Record& species) {
    i16 status = 0;
    // Drops an earlier zone first, because a resource that says it has no zone leaves this field
    // untouched below.
    species.zone.reset();
    files::LoadedRes res;
    status = Load_Res_By_Id(res.out(), disk::SwimZoneDisk::kType, resource_id);
    std::optional<disk::SwimZoneDisk> found;
    if (status == 0) {
        found = disk::unpack<disk::SwimZoneDisk>(res.bytes());
        // A block too short to hold a zone counts as missing.
        if (!found) status = kShortZoneStatus;
    }
    if (found) {
        species.zone_flag = disk::bool_word_to_flag(found->has_zone);
        // A resource without a zone is still a successful read: the status stays 0, and the
        // built-in row is not consulted.
        if (species.zone_flag) species.zone = zone_from(*found);
    } else if (const DefaultZone* d = default_zone(resource_id)) {
        // The status keeps the load failure here, which tells the caller that the built-in row was
        // used.
        species.zone_flag = 1;
        species.zone = zone_from(*d);
        species.sprites.adultSwimPerc = d->adult_swim_percent;
        if (d->species == kSpecies200) species.sprites.adult_swim_area = {20, 60, 20};
    } else {
        species.zone_flag = 0;
        // Overwrites the load failure, so the caller sees 51 whatever the reason the resource
        // could not be read.
        status = kNoZoneStatus;
    }
    // Stands outside the branches so that it also holds when the resource was found.
    if (resource_id == kSpecies200) species.sprites.adultSwimPerc = 80;
    return status;
}

void Read_Fish_Type_Zones(Species_Record& species) {
    if (Read_FsT3(static_cast<i16>(species.id), species) == kCodeOutOfMemory) {
        Report_Error(kAlertNoZoneMemory, kCodeOutOfMemory, 0);
    }
}

// A base width of 200 at 110 percent with size mode 1 and shape 0 gives 200 * 1.1 * 1.2 = 264, so
// the rectangle reaches 132 pixels to each side of the centre. Halves are whole numbers, so an odd
// size loses a pixel: 25 becomes 12 and 12. The result is not cut to the tank.
void Update_Group_Area_Rect(Group_Area& a) {
    float fw = static_cast<float>(size_factor(a.size_mode));
    float fh = fw;
    if (a.shape == 1) {
        fw = static_cast<float>(fw * 1.4);
        fh = static_cast<float>(fh * 0.95);
    } else if (a.shape == 2) {
        fw = static_cast<float>(fw * 1.8);
        fh = static_cast<float>(fh * 0.9);
    }
    const i16 width =
        sim::trunc_i16(a.width_percent * static_cast<double>(a.base_width) * fw / 100);
    const i16 height =
        sim::trunc_i16(a.base_height * static_cast<double>(a.height_percent) * fh / 100);
    a.rect = {static_cast<i16>(a.centre.v - height / 2), static_cast<i16>(a.centre.h - width / 2),
              static_cast<i16>(a.centre.v + height / 2), static_cast<i16>(a.centre.h + width / 2)};
}

void Size_Species_Zone(i16 species, Group_Area& zone) {
    i16 w = 0, h = 0;
    Fish_Type_Frame_Size(species, w, h);
    // The root makes the area, not the side, grow in proportion to the members. With spacing 30
    // and a frame 50 wide, four members give 2 * 70 * 50 / 50 = 140 and nine give 210. No members
    // give a zone of no size at its centre; a negative count is treated as none.
    const double root = std::sqrt(static_cast<double>(std::max<i16>(zone.members, 0)));
    zone.base_width = sim::trunc_i16(root * (100 - zone.spacing) * w / 50);
    zone.base_height = sim::trunc_i16(root * (100 - zone.spacing) * h / 50);
    Update_Group_Area_Rect(zone);
}

void Set_Species_Zone(i16 species, Point16 centre, i16 size_mode, i16 shape) {
    Group_Area* zone = Get_Species_Zone_Handle(species);
    if (zone == nullptr) return;
    // These three go in before the sizing, since the rectangle is computed from them.
    zone->centre = centre;
    zone->size_mode = size_mode;
    zone->shape = shape;
    Size_Species_Zone(species, *zone);
}

void Choose_Species_Zone(i16 species) {
    const Rect16 r = Inset_Tank_Rect(200, 60);
    const i16 h = Ranged_Random(r.left, std::max(r.left, r.right));
    const double height = r.bottom - r.top;
    i16 q1 = 0, q2 = 0;
    if (const Group_Area* zone = Get_Species_Zone_Handle(species)) {
        // A band scale of 0 from data takes the defaults' 100.
        const double scale = zone->band_scale != 0 ? zone->band_scale : 100.0;
        // For a band of 25 and 90 on a scale of 100, a top of 60 and a height of 400 give edges at
        // 160 and 420.
        q1 = sim::trunc_i16(zone->band_upper * height / scale + r.top);
        q2 = sim::trunc_i16(zone->band_lower * height / scale + r.top);
    } else {
        q1 = sim::trunc_i16(0.25 * height + r.top);
        q2 = sim::trunc_i16(0.9 * height + r.top);
    }
    SwimArea weights{};
    Get_Species_Adult_Swim_Area(species, weights);
    const auto [u, m, l] = weights;
    // The floor of 1 keeps the range valid when the weights are all zero; the roll of 1 then
    // passes both tests and lands in the lowest band.
    const i16 roll = Ranged_Random(1, static_cast<i16>(std::max(1, u + m + l)));
    auto between = [](i16 a, i16 b) { return Ranged_Random(a, std::max(a, b)); };
    // Each weight is compared with the roll on its own, not as a running sum.
    i16 v = 0;
    // Weights 20, 60, 20 give the upper band for 1-20, the middle for 21-60 and the lowest for
    // 61-100. A middle weight no larger than the upper one is never chosen.
    if (roll <= u) {
        v = between(r.top, q1);
    } else if (roll <= m) {
        v = between(q1, q2);
    } else {
        v = between(q2, r.bottom);
    }
    Set_Species_Zone(species, {v, h}, 0, 0);
}

i16 Rezone_All_Species() {
    const SpeciesTable& species = world().species;
    for (i16 s = 0; s < species.count(); ++s) {
        const Species_Record* record = species.get(s);
        if (record == nullptr || !record->zone_flag || !record->zone) continue;
        Choose_Species_Zone(s);
        // A failure leaves this species with its new zone and the later ones not yet chosen.
        if (const i16 e = Add_Zone_Process(s); e != 0) return e;
    }
    return 0;
}

void Adjust_Species_Zone(i16 species, i16 delta) {
    if (world().species.get(species) == nullptr) return;
    Group_Area* zone = Get_Species_Zone_Handle(species);
    if (zone == nullptr) return;
    // The sum is formed in int and floored at 0 before narrowing. Centre, size mode and shape
    // stay, so the zone grows or shrinks in place.
    zone->members = static_cast<i16>(std::max(0, zone->members + delta));
    Size_Species_Zone(species, *zone);
}

void Join_Loaded_Fish(i16 fish) {
    const World& w = world();
    const Fish_Record* f = w.fish.get(fish);
    if (f == nullptr || f->death_time != 0) return;
    // Only counts, without resizing. Rezone_All_Species sizes the zones from these counts, so
    // loaded fish have to join before it runs.
    if (Group_Area* zone =
            w.species.get(f->species) ? Get_Species_Zone_Handle(f->species) : nullptr)
        zone->members = static_cast<i16>(zone->members + 1);
}

}  // namespace sim
