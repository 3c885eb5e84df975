// Reading fish recipes into models, and the young form of a recipe.
#include "tools/contentgen/fish_model.h"

#include <cstdio>

namespace contentgen {

namespace {

// Reads a fish recipe from JSON into a FishModel and derives the young and sick forms from it.
// adult_model is the base of both: it reads the profile, colours, layers, fins and eye, and the
// other two then alter the finished copy through deepen and shorten_fins, so the recipe itself is
// never changed. Required keys are read with at and fail when absent, while optional ones fall
// back to the defaults given here.
Vec2 vec2(const Json& v) {
    return {v.at(0).get<double>(), v.at(1).get<double>()};
}

std::vector<Vec2> points(const Json& list) {
    std::vector<Vec2> out;
    for (const Json& p : list) out.push_back(vec2(p));
    return out;
}

// An absent colour becomes fully transparent, so alpha 0 marks "not given".
Rgba optional_colour(const Json& j, const char* key) {
    return j.contains(key) ? colour_of(j.at(key)) : Rgba{0, 0, 0, 0};
}

// The kind named by `j`'s "kind" among `kinds`; ContentError naming `what` otherwise.
template <class Kind, std::size_t N>
Kind kind_of(const Json& j, const std::pair<const char*, Kind> (&kinds)[N], const char* what) {
    const std::string kind = j.at("kind").get<std::string>();
    for (const auto& [name, k] : kinds) {
        if (kind == name) return k;
    }
    throw ContentError(std::string("unknown ") + what + " \"" + kind + "\"");
}

BodyLayer body_layer(const Json& j) {
    static const std::pair<const char*, BodyLayer::Kind> kKinds[] = {
        {"band", BodyLayer::Kind::kBand},     {"bars", BodyLayer::Kind::kBars},
        {"spots", BodyLayer::Kind::kSpots},   {"patch", BodyLayer::Kind::kPatch},
        {"scales", BodyLayer::Kind::kScales}, {"polygon", BodyLayer::Kind::kPolygon}};
    BodyLayer l;
    l.kind = kind_of(j, kKinds, "fish layer kind");
    l.colour = optional_colour(j, "colour");
    l.sheen = optional_colour(j, "sheen");
    // The defaults span the whole body: x from 0 to 1 and, further down, v from -1 to 1. A recipe
    // states only what differs.
    l.x0 = j.value("x0", 0.0);
    l.x1 = j.value("x1", 1.0);
    l.v = j.value("v", 0.0);
    l.width = j.value("width", 0.2);
    l.soft = j.value("soft", 0.3);
    if (j.contains("at")) l.at = j.at("at").get<std::vector<double>>();
    l.slant = j.value("slant", 0.0);
    l.count = j.value("count", 0);
    l.radius = j.value("radius", 0.03);
    l.rv = j.value("rv", 0.2);
    // The default is unsigned so that value() also reads the seed as unsigned.
    l.seed = j.value("seed", 1u);
    l.v0 = j.value("v0", -1.0);
    l.v1 = j.value("v1", 1.0);
    if (j.contains("polygon")) l.polygon = points(j.at("polygon"));
    l.opacity = j.value("opacity", 1.0);
    return l;
}

Fin fin(const Json& j) {
    static const std::pair<const char*, Fin::Kind> kKinds[] = {{"median", Fin::Kind::kMedian},
                                                               {"caudal", Fin::Kind::kCaudal},
                                                               {"pectoral", Fin::Kind::kPectoral},
                                                               {"pelvic", Fin::Kind::kPelvic}};
    Fin f;
    f.kind = kind_of(j, kKinds, "fin kind");
    f.chain = points(j.at("chain"));
    // The first and last points are the fin's base and stay put in shorten_fins; at least one more
    // is needed to give the fin an edge.
    if (f.chain.size() < 3) throw ContentError("a fin needs at least three points");
    f.colour = colour_of(j.at("colour"));
    f.edge = optional_colour(j, "edge");
    f.edge_width = j.value("edge_width", 0.15);
    f.base = optional_colour(j, "base");
    f.rays = j.value("rays", 0.0);
    f.clear = j.value("clear", 0.3);
    if (j.contains("spots")) f.spots = points(j.at("spots"));
    f.spot_radius = j.value("spot_radius", 0.02);
    f.spot_colour = optional_colour(j, "spot_colour");
    f.spread = j.value("spread", 0.6);
    return f;
}

}  // namespace

// Accepts "#RRGGBB" or a list of three numbers on a 0-255 scale, and always returns an opaque
// colour. "#FF8000" gives 1, about 0.502 and 0.
Rgba colour_of(const Json& value) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        unsigned r = 0, g = 0, b = 0;
        // The length test is needed besides the count: "#12345" would still give three conversions
        // (12, 34 and 5).
        if (s.size() != 7 || std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
            throw ContentError("colour \"" + s + "\" is not #RRGGBB");
        return {r / 255.0, g / 255.0, b / 255.0, 1};
    }
    return {value.at(0).get<double>() / 255, value.at(1).get<double>() / 255,
            value.at(2).get<double>() / 255, 1};
}

FishModel adult_model(const Json& recipe) {
    FishModel m;
    const Json& body = recipe.at("body");
    // A station is a position followed by the body's two edges there; deepen relies on the edges
    // being the second and third numbers.
    for (const Json& s : body.at("profile"))
        m.profile.push_back({s.at(0).get<double>(), s.at(1).get<double>(), s.at(2).get<double>()});
    if (m.profile.size() < 3) throw ContentError("a fish profile needs at least three stations");
    m.thickness = body.value("thickness", 0.45);
    m.flat_belly = body.value("flat_belly", 0.0);
    const Json& colours = recipe.at("colours");
    m.back = colour_of(colours.at("back"));
    m.flank = colour_of(colours.at("flank"));
    m.belly = colour_of(colours.at("belly"));
    m.iris = colour_of(colours.at("iris"));
    // Layers may be missing altogether, but "fins" must be present, even if empty.
    for (const Json& l : recipe.value("layers", Json::array())) m.layers.push_back(body_layer(l));
    for (const Json& f : recipe.at("fins")) m.fins.push_back(fin(f));
    const Json& eye = recipe.at("eye");
    m.eye = {eye.at(0).get<double>(), eye.at(1).get<double>()};
    m.eye_radius = eye.at(2).get<double>();
    m.shine = recipe.value("shine", 0.35);
    m.tail_swing = recipe.value("tail_swing", 0.10);
    return m;
}

namespace {

// Deeper (or shallower) body by `depth`, about each station's middle.
void deepen(FishModel& m, double depth) {
    for (auto& s : m.profile) {
        // Edges 0.3 and -0.1 with depth 0.5 have their middle at 0.1 and a half height of 0.2 *
        // 0.5 = 0.1, so they become 0.2 and 0.0. A depth of 1 changes nothing.
        const double mid = (s[1] + s[2]) / 2, half = (s[1] - s[2]) / 2 * depth;
        s[1] = mid + half;
        s[2] = mid - half;
    }
}

// Shorter fins: every edge point drawn toward the middle of the fin's base by `factor`.
void shorten_fins(FishModel& m, double factor) {
    for (Fin& f : m.fins) {
        const Vec2 a = f.chain.front(), b = f.chain.back();
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Skips the first and last points, so the fin stays attached to the body where it was.
        // With the middle at x 0.5 and a factor of 0.75, a point at 0.9 moves to 0.8.
        for (std::size_t i = 1; i + 1 < f.chain.size(); ++i) {
            f.chain[i] = {mid.x + (f.chain[i].x - mid.x) * factor,
                          mid.y + (f.chain[i].y - mid.y) * factor};
        }
    }
}

}  // namespace

FishModel young_model(const Json& recipe) {
    FishModel m = adult_model(recipe);
    // Without a "young" section the object is empty and every default below applies, so the young
    // still differ from the adult.
    const Json young = recipe.value("young", Json::object());
    m.eye_radius *= young.value("eye", 1.25);
    deepen(m, young.value("depth", 0.92));
    shorten_fins(m, young.value("fins", 0.75));
    if (young.contains("layers")) {
        // The young's own layers replace the adult's, whereas the signs in sick_model are added to
        // them. An empty list gives young without markings.
        m.layers.clear();
        for (const Json& l : young.at("layers")) m.layers.push_back(body_layer(l));
    }
    // Paler colours: the young have not coloured up yet.
    const double pale = young.value("pale", 0.3);
    const Rgba silver{0.78, 0.78, 0.74, 1};
    for (Rgba* c : {&m.back, &m.flank, &m.belly}) *c = mix(*c, silver, pale);
    // Runs after the layers are settled, so it fades the young's own layers as well: by default an
    // opacity of 1 becomes 0.7.
    for (BodyLayer& l : m.layers) l.opacity *= 1 - pale;
    // Only the edge's alpha is scaled, so a fin without an edge colour keeps alpha 0.
    for (Fin& f : m.fins) f.colour = mix(f.colour, silver, pale), f.edge.a *= 1 - pale;
    return m;
}

// Applies the signs of an illness to the adult form. Every sign is optional and its default is
// neutral for depth, fin length and added clearness.
FishModel sick_model(const Json& recipe, const Json& signs) {
    FishModel m = adult_model(recipe);
    deepen(m, signs.value("depth", 1.0));
    // Thickness shrinks by the same factor as the depth, so the body keeps its proportions in
    // cross-section.
    m.thickness *= signs.value("depth", 1.0);
    shorten_fins(m, signs.value("fins", 1.0));
    // The cap keeps the fins from vanishing: 0.3 with 0.7 added gives 0.9, not 1.0.
    for (Fin& f : m.fins) f.clear = std::min(0.9, f.clear + signs.value("fin_clear", 0.0));
    if (signs.contains("tint")) {
        const Rgba tint = colour_of(signs.at("tint"));
        for (Rgba* c : {&m.back, &m.flank, &m.belly}) *c = mix(*c, tint, 0.45);
    }
    // Added behind the adult's layers, and after the tint, which touches only the three body
    // colours.
    for (const Json& l : signs.value("layers", Json::array())) m.layers.push_back(body_layer(l));
    return m;
}

}  // namespace contentgen
