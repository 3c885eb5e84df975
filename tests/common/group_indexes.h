// A check over every group, brood and care record of the open tank: no index names a fish,
// clutch or brood that is not there, and what points both ways agrees. Removal tests call it
// after each removal and renumbering.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include "model/world.h"
#include "simulation/groups/group_tables.h"

namespace testing_groups {

// Empty when every index is sound; otherwise what is stale, one finding a line.
inline std::string Stale_Group_Indexes() {
    std::ostringstream out;
    const model::World& w = model::world();
    const i16 fish_count = w.fish.count();
    const sim::Social_Groups& s = sim::social_groups();
    // Collects the fish found in group tables, so that a second listing shows up at once and the
    // later pass over the fish can spot one that claims a group no table confirms.
    std::set<u16> grouped;
    for (i16 g = 0; g < sim::kGroupCount; ++g) {
        const sim::Social_Groups::Table& table = s.groups[g];
        for (i16 i = 0; i < table.count; ++i) {
            const i16 member = static_cast<i16>(table.members[i]);
            // Must come before the lookups below, which would read past the last fish; skipping
            // also keeps the stale number out of the grouped set.
            if (member >= fish_count) {
                out << "group " << g << " names fish " << member << " of " << fish_count << "\n";
                continue;
            }
            if (!grouped.insert(table.members[i]).second)
                out << "fish " << member << " is in two group places\n";
            if (w.fish[member].social_group != g)
                out << "fish " << member << " in group " << g << " says group "
                    << w.fish[member].social_group << "\n";
            if (w.fish[member].death_time != 0)
                out << "dead fish " << member << " stays in group " << g << "\n";
        }
    }
    for (i16 i = 0; i < s.chase_count; ++i) {
        const i16 leader = static_cast<i16>(s.chase[i]);
        // The range test stands first so that the short circuit keeps a stale index from reading a
        // fish.
        if (leader >= fish_count || !w.fish[leader].paired || !w.fish[leader].leader)
            out << "chase list names fish " << leader << " that leads no fight\n";
    }
    const std::vector<sim::Brood_Record>& broods = sim::brood_table();
    // Tallied from the fish's own brood fields, to be held against each brood's stored count once
    // all fish are seen.
    std::vector<i16> members(broods.size(), 0);
    for (i16 i = 0; i < fish_count; ++i) {
        const model::Fish_Record& f = w.fish[i];
        // A negative group means none. Only membership in some table is tested here: a fish that
        // says 2 but is listed in 1 was already reported by the table pass.
        if (f.social_group >= 0 && !grouped.contains(static_cast<u16>(i)))
            out << "fish " << i << " says group " << f.social_group << " but is in none\n";
        if (f.paired) {
            // Fights must be mutual: fish 3 with opponent 7 passes only if 7 is also paired and
            // names 3 back.
            if (f.opponent < 0 || f.opponent >= fish_count || !w.fish[f.opponent].paired ||
                w.fish[f.opponent].opponent != i)
                out << "fighting fish " << i << " has opponent " << f.opponent << "\n";
        }
        // A negative brood matches neither branch and counts as none; an index past the end must
        // not reach the tally.
        if (f.brood >= static_cast<i16>(broods.size())) {
            out << "fish " << i << " names brood " << f.brood << " of " << broods.size() << "\n";
        } else if (f.brood >= 0) {
            ++members[f.brood];
        }
        if (const sim::Care_Record* care = f.care_record.get()) {
            const bool clutch = care->kind == sim::kCareClutch;
            // The target indexes clutches or broods depending on the kind, so the bound follows
            // it; with an empty table every target is reported.
            const i16 limit = clutch ? w.eggs.count() : static_cast<i16>(broods.size());
            if (care->target < 0 || care->target >= limit)
                out << "fish " << i << " cares for " << (clutch ? "clutch " : "brood ")
                    << care->target << " of " << limit << "\n";
        }
    }
    for (size_t b = 0; b < broods.size(); ++b) {
        if (broods[b].area.members != members[b])
            out << "brood " << b << " counts " << broods[b].area.members << " members, "
                << members[b] << " fish name it\n";
        // Each brood needs exactly one process entry, so both a missing and a doubled one are
        // reported.
        i16 processes = 0;
        for (i16 i = 0; i < w.processes.count(); ++i) {
            const model::Process_Entry& e = w.processes[i];
            if (e.kind == model::kProcessBroodGroup && e.index == static_cast<i16>(b)) ++processes;
        }
        if (processes != 1) out << "brood " << b << " has " << processes << " processes\n";
    }
    // The count above only looks for existing broods, so an entry left behind by a removed last
    // brood would go unnoticed without this pass.
    for (i16 i = 0; i < w.processes.count(); ++i) {
        const model::Process_Entry& e = w.processes[i];
        if (e.kind == model::kProcessBroodGroup &&
            (e.index < 0 || e.index >= static_cast<i16>(broods.size())))
            out << "a brood process names brood " << e.index << "\n";
    }
    return out.str();
}

}  // namespace testing_groups
