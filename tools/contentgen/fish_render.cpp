// Posing, rasterising and shading fish models.
#include "tools/contentgen/fish_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contentgen {

namespace {

// Turns a fish model and a pose into an antialiased picture by software rasterising. A mesh of
// body rings and fin fans is built directly in view space, with each vertex also carrying the
// unposed body or fin coordinates that the painter reads. Triangles are first drawn into a depth
// buffer that stores only depth and triangle index; a second pass recomputes the weights per
// sample, paints the pattern, lights it and averages samples into pixels. Vertices, projected
// positions, areas and buffer entries are tied together by index, so the mesh must not change once
// it is projected. View space has x right, y up and z toward the viewer, in body lengths.
constexpr double kPi = 3.14159265358979;
// Nine samples make a pixel, so coverage, and with it alpha, comes in steps of 1/9. Drawing and
// shading work grows with the square of this number.
constexpr int kSuper = 3;             // samples per pixel in each direction
constexpr int kStations = 44;         // body cross-sections along the spine
constexpr int kAround = 28;           // points around a cross-section
constexpr double kRigidFront = 0.62;  // the body bends behind this point only
constexpr double kWaveNumber = 4.0;   // tail wave: radians per body length
const Rgba kWater{0.16, 0.36, 0.42, 1};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A vector too short to have a direction becomes one facing the viewer, so collapsed triangles
// yield a usable normal instead of a division by zero.
Vec3 unit(Vec3 a) {
    const double l = std::sqrt(dot(a, a));
    return l > 1e-12 ? a * (1 / l) : Vec3{0, 0, 1};
}

const Vec3 kLight = unit({-0.25, 1.0, 0.55});
// Halfway between the light and the viewer: where the highlight lies.
const Vec3 kHalf = unit(kLight + Vec3{0, 0, 1});

// A mesh vertex: posed position (view space), normal, and the coordinates the painter reads.
struct Vertex {
    // Positions are already posed while the values in `a` are not, which is why the pattern stays
    // fixed to the skin as the fish bends and turns.
    Vec3 p;
    Vec3 n;
    double a[4] = {0, 0, 0, 0};  // body: x, y, v, side; fin: x, y, rho (0 base .. 1 edge), sigma
};

struct Triangle {
    int v[3];
    int material;  // 0 the body, 1 + i fin i
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
};

// Smooth interpolation of the profile's values (column `k`) at x, with slopes from the
// neighbouring stations.
double profile_at(const FishModel& m, double x, int k) {
    // The profile must not be empty, and its x values must rise strictly, because the slopes
    // divide by their differences. Outside the first and last stations the end value is held
    // rather than extrapolated. Column 1 is the top contour and column 2 the bottom.
    const auto& p = m.profile;
    if (x <= p.front()[0]) return p.front()[k];
    if (x >= p.back()[0]) return p.back()[k];
    // Finds the segment holding x. Stopping at the second to last station keeps i + 1 a valid
    // index.
    std::size_t i = 0;
    while (i + 2 < p.size() && p[i + 1][0] < x) ++i;
    // An inner station averages the slopes of its two segments, and an end station uses its only
    // one. Both segments meeting at a station therefore share a slope there, which leaves no
    // crease in the outline.
    auto slope = [&](std::size_t j) {
        if (j == 0) return (p[1][k] - p[0][k]) / (p[1][0] - p[0][0]);
        if (j + 1 == p.size()) return (p[j][k] - p[j - 1][k]) / (p[j][0] - p[j - 1][0]);
        return ((p[j + 1][k] - p[j][k]) / (p[j + 1][0] - p[j][0]) +
                (p[j][k] - p[j - 1][k]) / (p[j][0] - p[j - 1][0])) /
               2;
    };
    const double h = p[i + 1][0] - p[i][0], t = (x - p[i][0]) / h;
    const double t2 = t * t, t3 = t2 * t;
    // The cubic Hermite form: at t = 0 only the first station's value remains, at t = 1 only the
    // second's. The slopes are per unit of x, so h converts them to the segment's own parameter.
    return (2 * t3 - 3 * t2 + 1) * p[i][k] + (t3 - 2 * t2 + t) * h * slope(i) +
           (-2 * t3 + 3 * t2) * p[i + 1][k] + (t3 - t2) * h * slope(i + 1);
}

// Lateral bend of the spine at x for the pose's tail phase.
double bend(const FishModel& m, const FishPose& pose, double x) {
    if (x >= kRigidFront) return 0;
    // Reach is 0 at the rigid front and 1 at x = 0, and is squared so that the bend starts without
    // a kink: halfway, at x = 0.31, the amplitude is a quarter of the full one. Fin points behind
    // the tail base have x below 0 and swing further still, at x = -0.2 by (0.82 / 0.62)^2, about
    // 1.75 times. The phase lags more toward the tail, so the wave runs backwards as the tail
    // phase grows.
    const double reach = (kRigidFront - x) / kRigidFront;
    return m.tail_swing * pose.swing * reach * reach *
           std::sin(pose.tail - kWaveNumber * (kRigidFront - x));
}

// Model space to view space: roll about the body axis, pitch, then the turn, about the pivot.
class View {
  public:
    View(const FishModel& m, const FishPose& pose)
        : pivot_(m.pivot),
          cr_(std::cos(pose.roll)),
          sr_(std::sin(pose.roll)),
          cp_(std::cos(pose.pitch)),
          sp_(std::sin(pose.pitch)),
          cy_(std::cos(pose.yaw)),
          sy_(std::sin(pose.yaw)) {}

    // The result is relative to the pivot, which lands on the origin and is not added back. The
    // order of the turns matters: roll and pitch act in the fish's own frame before yaw swings it
    // round. With no turn the snout points right; a yaw of a quarter turn carries +x into +z, so
    // the snout faces the viewer.
    Vec3 operator()(Vec3 p) const {
        p = {p.x - pivot_.x, p.y - pivot_.y, p.z};
        p = {p.x, p.y * cr_ - p.z * sr_, p.y * sr_ + p.z * cr_};
        p = {p.x * cp_ - p.y * sp_, p.x * sp_ + p.y * cp_, p.z};
        return {p.x * cy_ - p.z * sy_, p.y, p.x * sy_ + p.z * cy_};
    }

  private:
    Vec2 pivot_;
    double cr_, sr_, cp_, sp_, cy_, sy_;
};

// Catmull-Rom subdivision of an open chain, keeping its ends.
std::vector<Vec2> smooth_chain(const std::vector<Vec2>& c, int steps) {
    // The chain must have at least one point. The curve passes through every given point, since at
    // t = 0 the formula reduces to p1, and n points become (n - 1) * steps + 1: 4 points with 5
    // steps give 16. At the ends the missing neighbour is replaced by the end point itself.
    std::vector<Vec2> out;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        const Vec2 p0 = c[i == 0 ? 0 : i - 1], p1 = c[i], p2 = c[i + 1],
                   p3 = c[std::min(i + 2, c.size() - 1)];
        for (int s = 0; s < steps; ++s) {
            const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
            auto f = [&](double a, double b, double cc, double d) {
                return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 +
                              (-a + 3 * b - 3 * cc + d) * t3);
            };
            out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(c.back());
    return out;
}

void add_body(const FishModel& m, const FishPose& pose, const View& to_view, Mesh& mesh) {
    const double x_start = m.profile.front()[0], x_end = m.profile.back()[0];
    // Indices are offset by the vertices already in the mesh, so the function does not depend on
    // starting with an empty one.
    const int first = static_cast<int>(mesh.vertices.size());
    // The cross-section's shape: round above, flattened below by the belly's flatness.
    const double e_low = 1 - 0.6 * m.flat_belly;
    double around_y[kAround], around_z[kAround];
    for (int j = 0; j < kAround; ++j) {
        const double th = 2 * kPi * j / kAround;
        double sy = std::sin(th), sz = std::cos(th);
        // An exponent below 1 pushes the lower points outward toward a box shape. With a flatness
        // of 1 the exponent is 0.4, and a point at height -0.5 drops to about -0.76; a flatness of
        // 0 leaves the circle as it is. The power is taken of the magnitude and the sign restored
        // afterwards, because a fractional power of a negative number is NaN.
        if (sy < 0) {
            sy = -std::pow(-sy, e_low);
            sz = std::copysign(std::pow(std::abs(sz), e_low), sz);
        }
        around_y[j] = sy;
        around_z[j] = sz;
    }
    for (int i = 0; i <= kStations; ++i) {
        // Stations crowd toward the snout, where the outline turns fastest.
        const double s = static_cast<double>(i) / kStations;
        // The fraction runs from 0 to 1, but at s = 0.5 it is already 0.625: the step between
        // stations shrinks from 1.5 times the average at the tail to half of it at the snout.
        const double x =
            x_start + (x_end - x_start) * (1 - (1 - s) * (1 - s) * 0.5 - 0.5 * (1 - s));
        const double top = profile_at(m, x, 1), bottom = profile_at(m, x, 2);
        // The floor on the half height keeps a ring from collapsing where the contours meet, which
        // would leave its triangles and normals without a direction.
        const double yc = (top + bottom) / 2, hh = std::max(1e-4, (top - bottom) / 2);
        const double hw = hh * m.thickness;
        const double dz = bend(m, pose, x);
        for (int j = 0; j < kAround; ++j) {
            const double sy = around_y[j], sz = around_z[j];
            Vertex v;
            v.p = to_view({x, yc + hh * sy, hw * sz + dz});
            v.a[0] = x;
            v.a[1] = yc + hh * sy;
            // The painter gets the height on the unit cross-section, so v = 1 is the back at every
            // station however deep the body is there. The side value is 1 on the middle of either
            // flank and 0 along the midline of back and belly; being absolute, it gives both
            // flanks the same markings.
            v.a[2] = sy;
            v.a[3] = std::abs(sz);
            mesh.vertices.push_back(v);
        }
    }
    // The modulo closes the ring: the point after the last is point 0. For the point before j,
    // callers pass j + kAround - 1, so the index does not go negative.
    auto at = [&](int i, int j) { return first + i * kAround + (j % kAround); };
    for (int i = 0; i < kStations; ++i) {
        for (int j = 0; j < kAround; ++j) {
            mesh.triangles.push_back({{at(i, j), at(i + 1, j), at(i + 1, j + 1)}, 0});
            mesh.triangles.push_back({{at(i, j), at(i + 1, j + 1), at(i, j + 1)}, 0});
        }
    }
    // Normals from the surface around each vertex.
    for (int i = 0; i <= kStations; ++i) {
        for (int j = 0; j < kAround; ++j) {
            // These differences use the posed positions, so the normals already include bend and
            // turn. At the ends the missing neighbour is replaced by the station itself. The order
            // of the cross product makes the normal point outward: on the near flank, along is +x,
            // round is +y, and the result is +z.
            const Vec3 along = mesh.vertices[at(std::min(i + 1, kStations), j)].p -
                               mesh.vertices[at(std::max(i - 1, 0), j)].p;
            const Vec3 round =
                mesh.vertices[at(i, j + 1)].p - mesh.vertices[at(i, j + kAround - 1)].p;
            Vec3 n = unit(cross(along, round));
            // The ends of the body close to a point; their normals point along the spine.
            if (i == 0 || i == kStations)
                n = unit(to_view({m.pivot.x + (i == 0 ? -1.0 : 1.0), m.pivot.y, 0}));
            mesh.vertices[at(i, j)].n = n;
        }
    }
    // A cap over the tail end.
    Vertex c = mesh.vertices[at(0, 0)];
    double cx = 0, cy = 0, cz = 0;
    for (int j = 0; j < kAround; ++j) {
        cx += mesh.vertices[at(0, j)].p.x;
        cy += mesh.vertices[at(0, j)].p.y;
        cz += mesh.vertices[at(0, j)].p.z;
    }
    c.p = {cx / kAround, cy / kAround, cz / kAround};
    c.a[2] = 0;
    const int centre = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back(c);
    for (int j = 0; j < kAround; ++j)
        mesh.triangles.push_back({{centre, at(0, j + 1), at(0, j)}, 0});
}

// The body's half width at a point of its flank (where a paired fin is rooted).
double body_surface_z(const FishModel& m, Vec2 p) {
    const double top = profile_at(m, p.x, 1), bottom = profile_at(m, p.x, 2);
    const double yc = (top + bottom) / 2, hh = std::max(1e-4, (top - bottom) / 2);
    // The clamp puts a root above or below the outline on the midline, with width 0, instead of
    // taking the root of a negative number. A root 0.6 of the way up from the centre gets 0.8 of
    // the full half width.
    const double q = std::clamp((p.y - yc) / hh, -1.0, 1.0);
    return hh * m.thickness * std::sqrt(1 - q * q);
}

void add_fin(const FishModel& m, const FishPose& pose, const View& to_view, std::size_t index,
             double side, Mesh& mesh) {
    // The fin becomes a fan of triangles from the middle of its base to the smoothed edge. Its
    // chain needs at least two points, since sigma divides by the number of segments.
    const Fin& fin = m.fins[index];
    const std::vector<Vec2> chain = smooth_chain(fin.chain, 5);
    const Vec2 a = fin.chain.front(), b = fin.chain.back();
    const Vec2 root{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const bool paired = fin.kind == Fin::Kind::kPectoral || fin.kind == Fin::Kind::kPelvic;
    // The comparison adds 1 radian for pelvic fins, so they beat out of step with the pectorals.
    // The beat swings the angle by up to 0.35: a spread of 0.6 moves between 0.25 and 0.95.
    const double beat = paired ? 0.35 * std::sin(pose.fins + (fin.kind == Fin::Kind::kPelvic)) : 0;
    const double angle = fin.spread + beat;
    // Rooting the fin at 0.85 of the half width sinks its base into the body, so the depth test
    // hides the join and no gap opens as the fin beats.
    const double root_z = paired ? body_surface_z(m, root) * 0.85 : 0;
    auto place = [&](Vec2 q) {
        const double dx = q.x - root.x, dy = q.y - root.y;
        Vec3 p{q.x, q.y, 0};
        // A pectoral fin turns about a vertical line through its root, so points behind the root
        // (dx < 0) move outward. A pelvic fin turns about a line along the body, and there it is
        // the points below the root that move outward.
        if (fin.kind == Fin::Kind::kPectoral) {
            p = {root.x + dx * std::cos(angle), q.y, root_z - dx * std::sin(angle)};
        } else if (fin.kind == Fin::Kind::kPelvic) {
            p = {q.x, root.y + dy * std::cos(angle), root_z - dy * std::sin(angle)};
        } else if (pose.dead == false) {
            // Median fins ripple a little along their edge.
            p.z = 0.012 * std::sin(pose.fins * 1.3 + q.x * 9) * std::min(1.0, std::abs(dy) * 6);
        }
        // Mirroring must come before the bend is added: the two fins of a pair lie on opposite
        // sides, but both follow the spine the same way.
        p.z = p.z * side + bend(m, pose, q.x);
        return to_view(p);
    };
    const int first = static_cast<int>(mesh.vertices.size());
    Vertex centre;
    centre.p = place(root);
    centre.a[0] = root.x;
    centre.a[1] = root.y;
    centre.a[2] = 0;
    centre.a[3] = 0.5;
    mesh.vertices.push_back(centre);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        Vertex v;
        v.p = place(chain[i]);
        v.a[0] = chain[i].x;
        v.a[1] = chain[i].y;
        // Rho is 0 at the root and at both ends of the chain, and 1 at every point between them,
        // so after interpolation it tells how far a sample lies from the base. Sigma runs from 0
        // to 1 along the edge.
        v.a[2] = (i == 0 || i + 1 == chain.size()) ? 0 : 1;
        v.a[3] = static_cast<double>(i) / (chain.size() - 1);
        mesh.vertices.push_back(v);
    }
    const int material = 1 + static_cast<int>(index);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const int p = first + 1 + static_cast<int>(i);
        mesh.triangles.push_back({{first, p, p + 1}, material});
        const Vec3 n = unit(cross(mesh.vertices[p].p - mesh.vertices[first].p,
                                  mesh.vertices[p + 1].p - mesh.vertices[first].p));
        // Neighbouring triangles overwrite each other's normals, so an edge vertex keeps that of
        // the triangle starting at it, and the centre that of the last triangle. The sign depends
        // on the chain's direction and the side; shading turns it toward the viewer.
        mesh.vertices[p].n = n;
        mesh.vertices[p + 1].n = n;
        mesh.vertices[first].n = n;
    }
}

Mesh posed_mesh(const FishModel& m, const FishPose& pose) {
    Mesh mesh;
    const View to_view(m, pose);
    add_body(m, pose, to_view, mesh);
    // Both fins of a pair share the material number of their one model entry, so they are painted
    // alike.
    for (std::size_t i = 0; i < m.fins.size(); ++i) {
        const Fin::Kind k = m.fins[i].kind;
        const bool paired = k == Fin::Kind::kPectoral || k == Fin::Kind::kPelvic;
        add_fin(m, pose, to_view, i, 1, mesh);
        if (paired) add_fin(m, pose, to_view, i, -1, mesh);
    }
    return mesh;
}

// The step is centred on the edge. With a softness of 0.1 it is 1 up to d = -0.05, 0.5 at d = 0
// and 0 from d = 0.05.
double smooth_edge(double d, double soft) {
    // 1 inside (d <= 0), 0 outside, a soft step of width `soft` around the edge.
    if (soft <= 1e-6) return d <= 0 ? 1 : 0;
    const double t = std::clamp(0.5 - d / soft, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A repeatable number in [0, 1) from 24 bits of the mixed hash. The same seed, index and k give
// the same value, so spots stay in place from picture to picture. The arithmetic relies on
// unsigned wraparound.
double hash01(unsigned seed, int i, int k) {
    unsigned h = seed * 2654435761u ^ static_cast<unsigned>(i) * 40503u ^
                 static_cast<unsigned>(k) * 2246822519u;
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

bool inside_polygon(const std::vector<Vec2>& poly, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Counts the edges crossed to the right of the point; an odd count is inside. Comparing
        // both ends with the same strict test counts a shared corner once and skips level edges,
        // so the division cannot be by zero. An empty polygon contains nothing.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// A spot of a spots layer: its centre on the body and radius.
struct Spot {
    double x, y, r;
};
using LayerSpots = std::vector<std::vector<Spot>>;

// The spots of every layer (empty for other layers), placed once per picture.
LayerSpots place_spots(const FishModel& m) {
    // There is one entry per layer, even if empty, because the painter looks spots up by the
    // layer's position in the same model.
    LayerSpots out(m.layers.size());
    for (std::size_t k = 0; k < m.layers.size(); ++k) {
        const BodyLayer& l = m.layers[k];
        if (l.kind != BodyLayer::Kind::kSpots) continue;
        for (int i = 0; i < l.count; ++i) {
            const double sx = l.x0 + (l.x1 - l.x0) * hash01(l.seed, i, 0);
            const double sv = l.v0 + (l.v1 - l.v0) * hash01(l.seed, i, 1);
            // Converts the flank height to y between the contours, with v = -1 at the bottom and 1
            // at the top. Distances are then measured in body lengths, which keeps spots round on
            // deep and slim bodies alike.
            const double sy =
                profile_at(m, sx, 2) + (profile_at(m, sx, 1) - profile_at(m, sx, 2)) * (sv + 1) / 2;
            out[k].push_back({sx, sy, l.radius * (0.7 + 0.6 * hash01(l.seed, i, 2))});
        }
    }
    return out;
}

// The painted colour of the body at body point (x, y), flank height v, and how much it faces the
// viewer (`facing`, for iridescence).
Rgba body_colour(const FishModel& m, const LayerSpots& spots, const double* a, double facing,
                 bool& is_eye) {
    const double x = a[0], y = a[1], v = a[2], side = a[3];
    Rgba c =
        v >= 0 ? mix(m.flank, m.back, std::pow(v, 1.3)) : mix(m.flank, m.belly, std::pow(-v, 0.9));
    // Layers are painted in list order, each blended over the result so far, so reordering them
    // changes the picture.
    for (const BodyLayer& l : m.layers) {
        double cover = 0;
        const double along = smooth_edge(l.x0 - x, 0.03) * smooth_edge(x - l.x1, 0.03);
        switch (l.kind) {
            case BodyLayer::Kind::kBand:
                // The edge softness is relative to the band: a half width of 0.2 and softness of
                // 0.3 fade from 0.14 to 0.26 away from the centre line.
                cover = along * smooth_edge(std::abs(v - l.v) - l.width, l.soft * l.width * 2);
                break;
            case BodyLayer::Kind::kBars:
                for (double b : l.at) {
                    const double d = std::abs(x - (b + l.slant * v)) - l.radius;
                    // Taking the largest cover, not the sum, keeps overlapping bars from painting
                    // their overlap twice as strongly.
                    cover = std::max(cover, smooth_edge(d, l.soft * l.radius * 2));
                }
                cover *= smooth_edge(l.v0 - v, 0.1) * smooth_edge(v - l.v1, 0.1);
                break;
            case BodyLayer::Kind::kSpots:
                for (const Spot& s : spots[static_cast<std::size_t>(&l - m.layers.data())]) {
                    const double d = std::hypot(x - s.x, y - s.y) - s.r;
                    cover = std::max(cover, smooth_edge(d, s.r * l.soft));
                }
                break;
            case BodyLayer::Kind::kPatch: {
                const double cx = (l.x0 + l.x1) / 2, rx = std::max(1e-4, (l.x1 - l.x0) / 2);
                // Distance is measured in units of the patch's own half axes, so it is -1 at the
                // centre and 0 on the outline, and the softness is a fraction of the patch's size.
                const double d = std::hypot((x - cx) / rx, (v - l.v) / l.rv) - 1;
                cover = smooth_edge(d, l.soft);
                break;
            }
            case BodyLayer::Kind::kScales: {
                // Two families of diagonal lines form a lattice of diamonds. `line` is the
                // distance to the nearest one, from 0 to 0.5 of a cell, and the cover fades out
                // between 0.02 and 0.14. Using floor keeps the pattern regular across negative y.
                const double u = x / l.radius, w = y / l.radius * 1.15;
                const double fu = u + w - std::floor(u + w), fw = u - w - std::floor(u - w);
                const double line = std::min(std::min(fu, 1 - fu), std::min(fw, 1 - fw));
                cover = along * smooth_edge(line - 0.08, 0.12);
                break;
            }
            case BodyLayer::Kind::kPolygon:
                cover = inside_polygon(l.polygon, x, v) ? 1 : 0;
                break;
        }
        cover *= l.opacity;
        if (cover <= 0) continue;
        Rgba mark = l.colour;
        if (l.sheen.a > 0) mark = mix(l.sheen, l.colour, std::clamp(facing, 0.0, 1.0));
        // A layer without a colour of its own darkens whatever lies beneath it.
        if (mark.a <= 0) mark = scaled(c, 0.75);
        c = mix(c, mark, cover);
    }
    // Gill cover: a faint darker arc behind the eye.
    const double gill = m.eye.x - m.eye_radius * 2.4 + 0.05 * v * v;
    if (side > 0.3 && std::abs(x - gill) < 0.006 && std::abs(v) < 0.75) c = scaled(c, 0.82);
    // The eye, on the flanks only.
    is_eye = false;
    if (side > 0.35) {
        // The eye is painted after the layers, so no marking covers it. In units of its radius,
        // the inner half is pupil and the rest is iris, darkening outward; a small glint sits up
        // and toward the snout.
        const double r = std::hypot(x - m.eye.x, y - m.eye.y) / m.eye_radius;
        if (r < 1) {
            is_eye = true;
            const Rgba pupil{0.05, 0.05, 0.07, 1};
            c = r < 0.5 ? pupil : mix(m.iris, scaled(m.iris, 0.55), (r - 0.5) / 0.5);
            if (std::hypot(x - (m.eye.x + 0.2 * m.eye_radius),
                           y - (m.eye.y + 0.25 * m.eye_radius)) < 0.2 * m.eye_radius)
                c = {0.93, 0.95, 0.95, 1};
        }
    }
    return c;
}

Rgba fin_colour(const Fin& f, const double* a) {
    const double rho = a[2], sigma = a[3];
    Rgba c = f.colour;
    if (f.base.a > 0) c = mix(f.base, f.colour, std::clamp(rho * 1.3, 0.0, 1.0));
    for (const Vec2& s : f.spots) {
        if (std::hypot(a[0] - s.x, a[1] - s.y) < f.spot_radius) c = f.spot_colour;
    }
    // Sigma times the ray count is whole on a ray, and samples within 0.12 of a whole number are
    // darkened, about a quarter of the spacing. Near the base, where rays would crowd together,
    // they are left out.
    if (f.rays > 0) {
        const double r = sigma * f.rays, d = std::abs(r - std::round(r));
        if (d < 0.12 && rho > 0.15) c = scaled(c, 0.8);
    }
    if (f.edge.a > 0 && rho > 1 - f.edge_width) c = mix(c, f.edge, f.edge.a);
    // Thin fins let the water through, more so toward their edge.
    return mix(c, kWater, f.clear * (0.4 + 0.6 * rho));
}

// A sample of the depth buffer: the nearest triangle's depth and index (-1 none yet).
struct Sample {
    float depth;
    int triangle;
};

// The projected mesh: every vertex's position in samples.
struct Projection {
    std::vector<double> x, y;
};

// The barycentric weights of sample centre (px, py) in triangle t of signed doubled area `area`.
// Drawing and shading both take them from here, so that the shading sees exactly the weights that
// won the depth test.
struct Weights {
    double w0, w1, w2;
};
Weights weights_at(const Projection& s, const Triangle& t, double area, double px, double py) {
    const int i0 = t.v[0], i1 = t.v[1], i2 = t.v[2];
    // Dividing by the signed area makes the weights positive inside for either winding, so
    // triangles facing away are drawn too. The area must not be 0.
    const double w0 = ((s.x[i1] - px) * (s.y[i2] - py) - (s.x[i2] - px) * (s.y[i1] - py)) / area;
    const double w1 = ((s.x[i2] - px) * (s.y[i0] - py) - (s.x[i0] - px) * (s.y[i2] - py)) / area;
    return {w0, w1, 1 - w0 - w1};
}

double doubled_area(const Projection& s, const Triangle& t) {
    const int i0 = t.v[0], i1 = t.v[1], i2 = t.v[2];
    return (s.x[i1] - s.x[i0]) * (s.y[i2] - s.y[i0]) - (s.x[i2] - s.x[i0]) * (s.y[i1] - s.y[i0]);
}

// The columns [lo, hi] of row centre `py` that may hold samples of the triangle: each edge that is
// not nearly level bounds the row on one side. The bounds keep a sample's margin, far beyond any
// rounding, so that the exact test of the weights alone decides which samples are inside.
void row_span(const Projection& s, const Triangle& t, double area, double py, double& lo,
              double& hi) {
    for (int e = 0; e < 3; ++e) {
        const int a = t.v[(e + 1) % 3], b = t.v[(e + 2) % 3];
        // The weight of the corner opposite the edge, times the area: slope * px + offset.
        const double slope = s.y[a] - s.y[b];
        if (std::abs(slope) < 1e-3) continue;
        const double offset = s.x[a] * (s.y[b] - py) - s.x[b] * (s.y[a] - py);
        const double cross = -offset / slope - 0.5;  // the column whose centre lies on the edge
        // The weight must have the sign of the area inside the triangle. If it grows that way with
        // px the edge bounds the row on the left, otherwise on the right. With slope 2, offset -9
        // and a positive area, the edge passes through the centre of column 4, and lo becomes at
        // least 3.
        if ((slope > 0) == (area > 0))
            lo = std::max(lo, cross - 1);
        else
            hi = std::min(hi, cross + 1);
    }
}

// The depth buffer of one drawing thread, kept between pictures so that its memory is reused.
std::vector<Sample>& depth_buffer(std::size_t size) {
    thread_local std::vector<Sample> buffer;
    // The buffer only grows and keeps samples from earlier pictures, so a caller must clear the
    // part it is going to read.
    if (buffer.size() < size) buffer.resize(size);
    return buffer;
}

}  // namespace

Bounds fish_bounds(const FishModel& model, const FishPose& pose) {
    Bounds b;
    for (const Vertex& v : posed_mesh(model, pose).vertices) {
        b.x0 = std::min(b.x0, v.p.x);
        b.x1 = std::max(b.x1, v.p.x);
        b.y0 = std::min(b.y0, v.p.y);
        b.y1 = std::max(b.y1, v.p.y);
    }
    return b;
}

Surface render_fish(const FishModel& model, const FishPose& pose, int width, int height,
                    const Placement& at) {
    const Mesh mesh = posed_mesh(model, pose);
    const int sw = width * kSuper, sh = height * kSuper;
    const double k = at.scale * kSuper;
    Projection proj;
    proj.x.resize(mesh.vertices.size());
    proj.y.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // The placement's centre lands in the middle of the picture. The y axis is flipped because
        // rows count downward.
        proj.x[i] = (mesh.vertices[i].p.x - at.centre.x) * k + sw / 2.0;
        proj.y[i] = -(mesh.vertices[i].p.y - at.centre.y) * k + sh / 2.0;
    }
    std::vector<double> areas(mesh.triangles.size());
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
        areas[i] = doubled_area(proj, mesh.triangles[i]);

    // Only the samples under the mesh's box are cleared, drawn and shaded.
    const auto [min_x, max_x] = std::minmax_element(proj.x.begin(), proj.x.end());
    const auto [min_y, max_y] = std::minmax_element(proj.y.begin(), proj.y.end());
    const int bx0 = std::max(0, static_cast<int>(std::floor(*min_x)));
    const int bx1 = std::min(sw - 1, static_cast<int>(std::ceil(*max_x)));
    const int by0 = std::max(0, static_cast<int>(std::floor(*min_y)));
    const int by1 = std::min(sh - 1, static_cast<int>(std::ceil(*max_y)));
    std::vector<Sample>& buffer = depth_buffer(static_cast<std::size_t>(sw) * sh);
    for (int y = by0; y <= by1; ++y)
        std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(y) * sw + bx0,
                    std::max(0, bx1 - bx0 + 1),
                    Sample{-std::numeric_limits<float>::infinity(), -1});

    for (std::size_t ti = 0; ti < mesh.triangles.size(); ++ti) {
        const Triangle& t = mesh.triangles[ti];
        const double area = areas[ti];
        // Triangles seen edge-on cover no sample and would make the weights divide by zero.
        if (std::abs(area) < 1e-9) continue;
        const int i0 = t.v[0], i1 = t.v[1], i2 = t.v[2];
        const auto& sx = proj.x;
        const auto& sy = proj.y;
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({sx[i0], sx[i1], sx[i2]}))));
        const int x1 =
            std::min(sw - 1, static_cast<int>(std::ceil(std::max({sx[i0], sx[i1], sx[i2]}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({sy[i0], sy[i1], sy[i2]}))));
        const int y1 =
            std::min(sh - 1, static_cast<int>(std::ceil(std::max({sy[i0], sy[i1], sy[i2]}))));
        const double z0 = mesh.vertices[i0].p.z, z1 = mesh.vertices[i1].p.z,
                     z2 = mesh.vertices[i2].p.z;
        // Fins lose a tie with the body, so a fin's base stays under the body.
        const double bias = t.material == 0 ? 1e-4 : 0;
        for (int y = y0; y <= y1; ++y) {
            const double py = y + 0.5;
            double lo = x0, hi = x1;
            row_span(proj, t, area, py, lo, hi);
            if (lo > hi) continue;
            Sample* row = buffer.data() + static_cast<std::size_t>(y) * sw;
            for (int x = static_cast<int>(std::ceil(lo)); x <= static_cast<int>(hi); ++x) {
                const Weights w = weights_at(proj, t, area, x + 0.5, py);
                // A sample exactly on a shared edge passes for both triangles, which leaves no
                // cracks; the depth test then picks one.
                if (w.w0 < 0 || w.w1 < 0 || w.w2 < 0) continue;
                const double z = w.w0 * z0 + w.w1 * z1 + w.w2 * z2;
                Sample& s = row[x];
                if (z + bias <= s.depth) continue;
                s.depth = static_cast<float>(z + bias);
                s.triangle = static_cast<int>(ti);
            }
        }
    }

    const LayerSpots spots = place_spots(model);
    Surface out(width, height);
    for (int y = by0 / kSuper; y <= by1 / kSuper; ++y) {
        for (int x = bx0 / kSuper; x <= bx1 / kSuper; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int j = 0; j < kSuper; ++j) {
                for (int i = 0; i < kSuper; ++i) {
                    const int qx = x * kSuper + i, qy = y * kSuper + j;
                    // Samples outside the cleared box may hold triangle indices of an earlier
                    // picture, so they must not be read.
                    if (qx < bx0 || qx > bx1 || qy < by0 || qy > by1) continue;
                    const int ti = buffer[static_cast<std::size_t>(qy) * sw + qx].triangle;
                    if (ti < 0) continue;
                    const Triangle& t = mesh.triangles[static_cast<std::size_t>(ti)];
                    const Vertex &v0 = mesh.vertices[t.v[0]], &v1 = mesh.vertices[t.v[1]],
                                 &v2 = mesh.vertices[t.v[2]];
                    const Weights w = weights_at(proj, t, areas[static_cast<std::size_t>(ti)],
                                                 qx + 0.5, qy + 0.5);
                    // The projection has no perspective, so the flat weights interpolate the
                    // coordinates correctly. Painting each sample from them allows markings finer
                    // than the mesh.
                    double a[4];
                    for (int c = 0; c < 4; ++c)
                        a[c] = w.w0 * v0.a[c] + w.w1 * v1.a[c] + w.w2 * v2.a[c];
                    Vec3 n = unit(v0.n * w.w0 + v1.n * w.w1 + v2.n * w.w2);
                    Rgba c;
                    if (t.material == 0) {
                        bool eye = false;
                        c = body_colour(model, spots, a, std::abs(n.z), eye);
                        // The eye keeps its painted colours and takes no light or highlight.
                        if (!eye) {
                            const double diffuse = std::max(0.0, dot(n, kLight));
                            const double rim = 0.78 + 0.22 * std::abs(n.z);
                            c = scaled(c, (0.5 + 0.62 * diffuse) * rim);
                            const double toward_half = dot(n, kHalf);
                            // The high power keeps the highlight small: at a cosine of 0.9 only
                            // about 8 % of the shine is left.
                            const double highlight =
                                toward_half > 0 ? model.shine * std::pow(toward_half, 24) : 0;
                            c = {c.r + highlight, c.g + highlight, c.b + highlight * 1.05, 1};
                        }
                    } else {
                        // A fin is a single sheet that can be seen from either side, so its normal
                        // is turned toward the viewer.
                        if (n.z < 0) n = n * -1;
                        const Fin& fin = model.fins[static_cast<std::size_t>(t.material - 1)];
                        c = fin_colour(fin, a);
                        c = scaled(c, 0.72 + 0.4 * std::abs(dot(n, kLight)));
                    }
                    if (pose.dead) c = mix(c, Rgba{0.75, 0.74, 0.70, 1}, 0.35);
                    // Limiting each sample before averaging keeps an overbright highlight from
                    // spreading over its whole pixel.
                    r += std::min(1.0, c.r);
                    g += std::min(1.0, c.g);
                    b += std::min(1.0, c.b);
                    ++covered;
                }
            }
            if (covered == 0) continue;
            // Colour is averaged over the covered samples only, and coverage goes into alpha. A
            // pixel with 3 of 9 samples covered keeps the fish's full colour at an alpha of 1/3.
            out.set(x, y,
                    {r / covered, g / covered, b / covered,
                     static_cast<double>(covered) / (kSuper * kSuper)});
        }
    }
    darken_rim(out, 0.42);
    return out;
}

// The model is taken by value because its pivot is changed here; the caller's copy keeps its own.
Surface fitted_fish(FishModel model, const FishPose& pose, int width, int height) {
    const Bounds b = fish_bounds(model, pose);
    model.pivot = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    Placement at;
    // The tighter direction decides the scale. For a 200 by 100 picture and a fish 1.2 by 0.4, the
    // ratios are 165 and 245, so 165 is used and the fish is 198 pixels wide and 66 high.
    at.scale = std::min((width - 2) / (b.x1 - b.x0), (height - 2) / (b.y1 - b.y0));
    return render_fish(model, pose, width, height, at);
}

}  // namespace contentgen
