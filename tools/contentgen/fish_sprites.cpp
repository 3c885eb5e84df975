// Rendering the poses of a species' frame sets.
#include "tools/contentgen/fish_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "tools/contentgen/fish_render.h"
#include "tools/contentgen/parallel.h"

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kMaxFrameSide = 200;

Indexed mirrored(const Indexed& p) {
    Indexed out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.at(x, y) = p.at(p.width - 1 - x, y);
    return out;
}

Sequence mirrored(const Sequence& s) {
    Sequence out;
    for (const Indexed& p : s) out.push_back(mirrored(p));
    return out;
}

class GroupPainter {
  public:
    GroupPainter(FishModel model, int width, int height, double swim_angle)
        : model_(std::move(model)), width_(width), height_(height), angle_(swim_angle) {
        // Turn about the middle of the side view, and fill the frame with it.
        FishPose side;
        side.swing = 0;
        const Bounds b = fish_bounds(model_, side);
        model_.pivot = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        place_.scale = std::min((width - 2) / (b.x1 - b.x0), (height - 2) / (b.y1 - b.y0));
    }

    Indexed frame(const FishPose& pose, int height) const {
        return quantise(render_fish(model_, pose, width_, height, place_));
    }

    // Idle: gently moving fins and tail, the fish turned by `orientation` eighths.
    Sequence idle(int orientation) const {
        Sequence s;
        for (int f = 0; f < kIdleFrames; ++f) {
            FishPose p;
            p.yaw = orientation * kPi / 4;
            p.tail = 2 * kPi * f / kIdleFrames;
            p.fins = p.tail;
            p.swing = 0.25;
            s.push_back(frame(p, height_));
        }
        return s;
    }

    // Swimming: a full tail beat, tilted by the heading's climb (+1), dive (-1) or neither.
    Sequence swim(int climb) const {
        FishPose p;
        p.pitch = climb * angle_ * kPi / 180;
        p.swing = 0;
        const Bounds b = fish_bounds(model_, p);
        const int height = std::min(
            kMaxFrameSide,
            std::max(height_, static_cast<int>(std::ceil((b.y1 - b.y0) * place_.scale)) + 4));
        Sequence s;
        for (int f = 0; f < kSwimFrames; ++f) {
            p.tail = 2 * kPi * f / kSwimFrames;
            p.fins = p.tail * 2;
            p.swing = 1;
            s.push_back(frame(p, height));
        }
        return s;
    }

    // The dead fish floating belly up, rocking a little.
    Sequence floating() const {
        Sequence s;
        for (int f = 0; f < kFloatFrames; ++f) {
            FishPose p;
            p.roll = kPi * (0.82 + 0.08 * f);
            p.pitch = 0.04 * (f == 0 ? 1 : -1);
            p.swing = 0;
            p.dead = true;
            s.push_back(frame(p, height_));
        }
        return s;
    }

  private:
    FishModel model_;
    int width_, height_;
    double angle_;
    Placement place_;
};

FishGroup paint_group(FishModel model, int width, int height, int swim_angle) {
    const GroupPainter painter(std::move(model), width, height, swim_angle);
    FishGroup g;
    // Set 1: idle by turn (orientation 0 faces right, 2 faces the viewer, 4 faces left).
    auto& idle = g.sets[0];
    idle.resize(8);
    for (int o : {0, 1, 2, 5, 6}) idle[o] = painter.idle(o);
    // Set 2: swimming by heading (0 level right, 1 climbing right, 5 diving right; 2-4 to the
    // left).
    auto& swim = g.sets[1];
    swim.resize(6);
    swim[0] = painter.swim(0);
    swim[1] = painter.swim(1);
    swim[5] = painter.swim(-1);
    auto& floating = g.sets[3];
    floating.resize(2);
    floating[0] = painter.floating();
    for (const MirrorPair& m : mirrored_sequences())
        g.sets[m.set][m.sequence] = mirrored(g.sets[m.set][m.mirror_of]);
    // Set 3: the two turns through the orientations; sequence 1 forward (frame k shows turn k),
    // sequence 0 backward (frame k shows turn 8 - k).
    auto& turn = g.sets[2];
    turn.resize(2);
    for (int k = 0; k < kTurnFrames; ++k) {
        turn[1].push_back(idle[k][k % kIdleFrames]);
        turn[0].push_back(idle[(kTurnFrames - k) % 8][k % kIdleFrames]);
    }
    for (int f = 0; f < kIdleFrames; ++f) g.move_cycles[0].push_back(f);
    for (int f = 0; f < kSwimFrames; ++f) g.move_cycles[1].push_back(f);
    g.side_view = idle[0][0];
    return g;
}

}  // namespace

Indexed fish_portrait(FishModel model, int width, int height) {
    const GroupPainter painter(std::move(model), width, height, 0);
    return painter.idle(0).front();
}

const std::vector<MirrorPair>& mirrored_sequences() {
    static const std::vector<MirrorPair> pairs = {{0, 4, 0}, {0, 3, 1}, {0, 7, 5}, {1, 3, 0},
                                                  {1, 2, 1}, {1, 4, 5}, {3, 1, 0}};
    return pairs;
}

const FishSprites& fish_sprites(const Json& recipe, int width, int height, int swim_angle) {
    // Both editions and repeated runs in one process draw a recipe once.
    static std::map<std::string, FishSprites> drawn;
    static std::mutex lock;
    const std::string key = recipe.dump() + "/" + std::to_string(width) + "x" +
                            std::to_string(height) + "/" + std::to_string(swim_angle);
    {
        std::lock_guard<std::mutex> hold(lock);
        if (auto it = drawn.find(key); it != drawn.end()) return it->second;
    }
    FishSprites s{paint_group(young_model(recipe), width, height, swim_angle),
                  paint_group(adult_model(recipe), width, height, swim_angle)};
    std::lock_guard<std::mutex> hold(lock);
    return drawn.emplace(key, std::move(s)).first->second;
}

}  // namespace contentgen

namespace contentgen {

std::vector<SpriteJob> species_sprite_jobs(const Content& content) {
    std::vector<SpriteJob> jobs;
    for (const Json& s : content.species) {
        const auto recipe = content.fish_recipes.find(s.at("species").get<int>());
        const Json& size = s.at("picture").at("adult_size");
        if (recipe == content.fish_recipes.end() || !size.is_array() || size.size() != 2 ||
            !size.at(0).is_number_integer() || !size.at(1).is_number_integer())
            continue;  // the species builder reports what is wrong
        jobs.push_back({recipe->second, size.at(0).get<int>(), size.at(1).get<int>(),
                        s.at("swim").value("angle_degrees", 0)});
    }
    return jobs;
}

std::size_t sprite_cost(const SpriteJob& job) {
    // Two groups, each drawing five idle turns, three swimming headings and the float.
    constexpr int kFrames = 2 * (5 * kIdleFrames + 3 * kSwimFrames + kFloatFrames);
    return static_cast<std::size_t>(kFrames) * std::max(0, job.width) * std::max(0, job.height);
}

void draw_sprites(const SpriteJob& job) {
    try {
        fish_sprites(job.recipe, job.width, job.height, job.swim_angle);
    } catch (const std::exception&) {
        // drawn again, and reported, where the sprites are used
    }
}

void draw_all_fish_sprites(const Content& content) {
    const std::vector<SpriteJob> jobs = species_sprite_jobs(content);
    run_in_parallel(jobs.size(), [&](std::size_t i) { draw_sprites(jobs[i]); });
}

}  // namespace contentgen
