#include "tools/contentgen/growth_stage_files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "simulation/staged/stage_frame_plan.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/fish_render.h"
#include "tools/contentgen/parallel.h"
#include "tools/contentgen/picture_codec.h"

using sim::kStageFrameFiles;
using sim::Stage_List_Plan;
using sim::StageListPlan;

using toolbox::Four_CC;

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kStagedSpecies = 3400;

// The stage's frame size (the engine's stage rectangles) and its swim angle.
struct StageSize {
    int width, height, angle;
};
constexpr StageSize kSizes[7] = {{21, 25, 0},   {40, 27, 20},   {75, 40, 20},  {100, 40, 20},
                                 {300, 97, 10}, {470, 150, 10}, {520, 150, 10}};

// One picture to draw: its pose and whether it is the mirror image of the pose.
struct Shot {
    FishPose pose;
    bool mirror = false;
};

Indexed mirrored(const Indexed& p) {
    Indexed out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.at(x, y) = p.at(p.width - 1 - x, y);
    return out;
}

FishPose idle_pose(double yaw, int phase, int phases) {
    FishPose p;
    p.yaw = yaw;
    p.tail = 2 * kPi * phase / phases;
    p.fins = p.tail;
    p.swing = 0.25;
    return p;
}

FishPose swim_pose(int climb, int angle, int phase, int phases) {
    FishPose p;
    p.pitch = climb * angle * kPi / 180;
    p.tail = 2 * kPi * phase / phases;
    p.fins = p.tail * 2;
    p.swing = 1;
    return p;
}

FishPose float_pose(int frame) {
    FishPose p;
    p.roll = kPi * (0.8 + 0.05 * frame);
    p.pitch = 0.03 * (frame % 2 == 0 ? 1 : -1);
    p.swing = 0;
    p.dead = true;
    return p;
}

// The right-facing list and its left-facing twin: the twin mirrors each shot.
void add_pair(std::vector<std::vector<Shot>>& lists, const std::vector<Shot>& right) {
    lists.push_back(right);
    std::vector<Shot> left = right;
    for (Shot& s : left) s.mirror = !s.mirror;
    lists.push_back(left);
}

// A turn through the full circle in `steps` frames: frame k of the backward list shows step
// (steps - k) mod steps, of the forward list step k.
void add_turn(std::vector<std::vector<Shot>>& lists, int steps, int phases) {
    std::vector<Shot> backward, forward;
    for (int k = 0; k < steps; ++k) {
        backward.push_back(
            {idle_pose(2 * kPi * ((steps - k) % steps) / steps, k % phases, phases)});
        forward.push_back({idle_pose(2 * kPi * k / steps, k % phases, phases)});
    }
    lists.push_back(backward);
    lists.push_back(forward);
}

// The fourteen lists of a stage in the order of the engine's plan (lists a stage does not have
// are empty).
std::vector<std::vector<Shot>> stage_shots(int stage) {
    const int angle = kSizes[stage].angle;
    std::vector<std::vector<Shot>> lists;
    if (stage <= 3) {
        // Pause: four rows of eight by orientation, right-facing 0, 1, 6, 7 and left 4, 5, 2, 3.
        std::vector<Shot> right, left;
        for (int o : {0, 1, 6, 7})
            for (int f = 0; f < 8; ++f) right.push_back({idle_pose(o * kPi / 4, f, 8)});
        for (int o : {4, 5, 2, 3})
            for (int f = 0; f < 8; ++f) left.push_back({idle_pose(o * kPi / 4, f, 8)});
        lists.push_back(right);
        lists.push_back(left);
        // Swim: rows level, climbing and diving.
        std::vector<Shot> swim;
        for (int climb : {0, 1, -1})
            for (int f = 0; f < 8; ++f) swim.push_back({swim_pose(climb, angle, f, 8)});
        add_pair(lists, swim);
        add_turn(lists, 8, 8);
        std::vector<Shot> floating;
        for (int f = 0; f < 4; ++f) floating.push_back({float_pose(f)});
        add_pair(lists, floating);
        lists.resize(14);
        return lists;
    }
    std::vector<Shot> pause, swim, floating, pose_one, mouth;
    for (int f = 0; f < 8; ++f) pause.push_back({idle_pose(0, f, 8)});
    for (int f = 0; f < 16; ++f) swim.push_back({swim_pose(0, angle, f, 16)});
    for (int f = 0; f < 4; ++f) floating.push_back({float_pose(f)});
    add_pair(lists, pause);
    add_pair(lists, swim);
    add_turn(lists, 32, 8);
    add_pair(lists, floating);
    if (stage == 6) {
        // Pose 1: pausing with the head raised and the mouth held open.
        for (int f = 0; f < 8; ++f) {
            FishPose p = idle_pose(0, f, 8);
            p.pitch = 0.08;
            pose_one.push_back({p});
        }
        add_pair(lists, pose_one);
    } else {
        lists.resize(lists.size() + 2);
    }
    // Mouth frames: 0-1 the open mouth of a chase, 2-5 a swallow, then (stage 6) the shake of
    // the young in the mouth.
    for (int f = 0; f < 2; ++f) {
        FishPose p = swim_pose(0, angle, f * 4, 16);
        p.pitch = 0.06;
        mouth.push_back({p});
    }
    for (int f = 0; f < 4; ++f) {
        FishPose p = swim_pose(0, angle, f * 2, 16);
        p.pitch = 0.05 * std::sin(kPi * f / 2);
        mouth.push_back({p});
    }
    if (stage == 6) {
        for (int f = 0; f < 16; ++f) {
            FishPose p = swim_pose(0, angle, f, 16);
            p.yaw = 0.12 * std::sin(2 * kPi * f / 8);
            mouth.push_back({p});
        }
    }
    add_pair(lists, mouth);
    add_turn(lists, 32, 8);
    return lists;
}

// Which of a grown stage's files holds entry `entry` of list `list` (a resource file's data must
// stay within 8 MB): 0 the pause and swim lists, 1 the turns and the float, 2 the mouth frames of
// a chase and a swallow and the hunting turns, 3 the poses of stage 6 (pausing mouth open,
// shaking the young).
int frame_part(int list, int entry) {
    if (list < 4) return 0;
    if (list < 8) return 1;
    if (list == 8 || list == 9) return 3;
    if (list == 10 || list == 11) return entry < 6 ? 2 : 3;
    return 2;
}

// A stage's model, its placement in the frame, its lists of shots and the distinct poses they show.
struct StageJob {
    int stage;
    FishModel model;
    Placement place;
    std::vector<std::vector<Shot>> lists;
    std::vector<FishPose> poses;
    std::vector<std::vector<std::size_t>> shot_poses;  // by list and shot: the index of its pose
};

// The index of a pose among the job's distinct poses, added when new.
std::size_t pose_index(StageJob& job, const FishPose& pose) {
    const auto at = std::find(job.poses.begin(), job.poses.end(), pose);
    if (at != job.poses.end()) return static_cast<std::size_t>(at - job.poses.begin());
    job.poses.push_back(pose);
    return job.poses.size() - 1;
}

StageJob make_job(const Json& recipe, int stage) {
    StageJob job{stage, stage <= 3 ? young_model(recipe) : adult_model(recipe),
                 {},    stage_shots(stage),
                 {},    {}};
    FishPose side;
    side.swing = 0;
    const Bounds b = fish_bounds(job.model, side);
    job.model.pivot = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    const StageSize size = kSizes[stage];
    job.place.scale = std::min((size.width - 2) / (b.x1 - b.x0), (size.height - 2) / (b.y1 - b.y0));
    // A pose that recurs (the left-facing twin of a list, the repeated turns) is drawn once.
    for (const auto& list : job.lists) {
        job.shot_poses.emplace_back();
        for (const Shot& shot : list) job.shot_poses.back().push_back(pose_index(job, shot.pose));
    }
    return job;
}

// A recipe's stages with every distinct pose drawn.
struct DrawnStages {
    std::vector<StageJob> jobs;
    std::vector<std::vector<Indexed>> pictures;  // by job and pose
};

// The stages of a recipe, drawn one picture at a time on several threads (drawing uses no shared
// state). Repeated runs in one process draw a recipe's stages once.
const DrawnStages& drawn_stages(const Json& recipe) {
    static std::map<std::string, DrawnStages> drawn;
    static std::mutex lock;
    const std::string key = recipe.dump();
    {
        std::lock_guard<std::mutex> hold(lock);
        if (auto it = drawn.find(key); it != drawn.end()) return it->second;
    }
    DrawnStages d;
    struct Piece {
        std::size_t job, pose;
    };
    std::vector<Piece> pieces;
    for (int stage = 1; stage <= 6; ++stage) {
        d.jobs.push_back(make_job(recipe, stage));
        d.pictures.emplace_back(d.jobs.back().poses.size());
        for (std::size_t p = 0; p < d.jobs.back().poses.size(); ++p)
            pieces.push_back({d.jobs.size() - 1, p});
    }
    // The largest pictures first, so that the threads finish together.
    std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) {
        return d.jobs[a.job].stage > d.jobs[b.job].stage;
    });
    run_in_parallel(pieces.size(), [&](std::size_t i) {
        const auto [j, p] = pieces[i];
        const StageJob& job = d.jobs[j];
        const StageSize size = kSizes[job.stage];
        d.pictures[j][p] =
            quantise(render_fish(job.model, job.poses[p], size.width, size.height, job.place));
    });
    std::lock_guard<std::mutex> hold(lock);
    return drawn.emplace(key, std::move(d)).first->second;
}

}  // namespace

const char* growth_stage_file_of(int stage, int part) {
    // Young stages: aw1, aw2, aw3a; grown stages from aw3b, aw4aa and aw4ba on, a file a part.
    static constexpr int kFirstFile[7] = {0, 0, 1, 2, 3, 6, 10};
    const int s = std::clamp(stage, 1, 6);
    const int p = s <= 3 ? 0 : std::clamp(part, 0, s == 4 ? 2 : 3);
    return kStageFrameFiles[static_cast<std::size_t>(kFirstFile[s] + p)];
}

std::vector<ItemFile> growth_stage_files(const Content& content) {
    const auto recipe = content.fish_recipes.find(kStagedSpecies);
    if (recipe == content.fish_recipes.end())
        throw ContentError("pictures/fish: no recipe of species 3400 for its growth stages");
    const DrawnStages& stages = drawn_stages(recipe->second);
    std::vector<ItemFile> files;
    for (const char* name : kStageFrameFiles) files.push_back({name, {}});
    for (std::size_t j = 0; j < stages.jobs.size(); ++j) {
        const StageJob& job = stages.jobs[j];
        auto file_of = [&](int part) -> ItemFile& {
            const char* name = growth_stage_file_of(job.stage, part);
            return *std::find_if(files.begin(), files.end(),
                                 [&](const ItemFile& f) { return f.path == name; });
        };
        for (std::size_t l = 0; l < job.lists.size(); ++l) {
            const StageListPlan plan =
                Stage_List_Plan(static_cast<i16>(job.stage), static_cast<int>(l));
            if (plan.count != static_cast<i16>(job.lists[l].size()))
                throw ContentError("growth stage " + std::to_string(job.stage) + " list " +
                                   std::to_string(l) + ": the frame plan asks for " +
                                   std::to_string(plan.count) + " pictures");
            for (std::size_t k = 0; k < job.lists[l].size(); ++k) {
                const Indexed& picture = stages.pictures[j][job.shot_poses[l][k]];
                file_of(frame_part(static_cast<int>(l), static_cast<int>(k)))
                    .entries.push_back(make_entry(
                        Four_CC("FAPC"), plan.first_id + static_cast<int>(k),
                        bmp_image(job.lists[l][k].mirror ? mirrored(picture) : picture)));
            }
        }
    }
    return files;
}

}  // namespace contentgen
