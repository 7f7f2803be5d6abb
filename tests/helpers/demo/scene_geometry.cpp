/*
 * Builds the whole demo scene into one shared vertex array and one shared index array, mesh after
 * mesh. Builder appends vertices and quads, and begin() and end() turn what was appended between
 * them into a Mesh draw range, so each begin/end pair must enclose exactly the meshes meant to be
 * drawn together. A Placement divides x by a marker and can reflect y about waterLevel, so the
 * same add functions give plain, mirrored and marked copies. Vertex indices are cast to 16 bits,
 * so only vertices below 65536 can be addressed.
 */
#include "scene_geometry.h"

#include <cmath>

namespace demo {

namespace {

// Where a mesh's vertices go: pre-divided x for a marker, and mirrored in the water.
struct Placement {
    // Stored x is x / xDivisor, so 1 leaves positions as they are.
    float xDivisor = 1.0f;
    // When set, y is stored as 2 * waterLevel - y: y = 22 becomes -41.
    bool mirrored = false;
};

// Packs into 0xAARRGGBB; each argument must be 0 to 255, or it spills into the next channel.
std::uint32_t argb(int r, int g, int b, int a = 255) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

std::uint32_t shade(std::uint32_t color, float factor) {
    auto channel = [&](int shift) {
        float value = static_cast<float>(color >> shift & 0xFF) * factor;
        return static_cast<std::uint32_t>(value > 255.0f ? 255.0f : value) << shift;
    };
    return (color & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

class Builder {
public:
    explicit Builder(SceneGeometry& scene) : scene_(scene) {}

    // Marks where the next mesh's indices and vertices start.
    void begin() {
        firstIndex_ = static_cast<unsigned>(scene_.indices.size());
        firstVertex_ = static_cast<unsigned>(scene_.vertices.size());
    }
    // Counts what was appended since begin(): a box adds 24 vertices and 36 indices, giving 12
    // triangles with minIndex at the first new vertex.
    Mesh end() const {
        return {firstIndex_, static_cast<unsigned>(scene_.indices.size() - firstIndex_) / 3, firstVertex_,
                static_cast<unsigned>(scene_.vertices.size()) - firstVertex_};
    }

    // Returns the new vertex's index, for quad().
    std::uint16_t vertex(const Placement& place, float x, float y, float z, std::uint32_t color, float u = 0,
                         float v = 0) {
        float placedY = place.mirrored ? 2.0f * waterLevel - y : y;
        scene_.vertices.push_back({x / place.xDivisor, placedY, z, color, u, v});
        return static_cast<std::uint16_t>(scene_.vertices.size() - 1);
    }

    // Splits a quad into triangles a-b-c and a-c-d, so the corners must be given in order around
    // it.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        scene_.indices.insert(scene_.indices.end(), {a, b, c, a, c, d});
    }

    // An axis-aligned box from `low` to `high`, faces shaded as if lit from above.
    void box(const Placement& place, const float (&low)[3], const float (&high)[3], std::uint32_t color) {
        const float x[2] = {low[0], high[0]}, y[2] = {low[1], high[1]}, z[2] = {low[2], high[2]};
        struct Face {
            int axis, side;
            float light;
        };
        // Each face: the axis it is fixed on, side 0 for `low` or 1 for `high`, and its
        // brightness; the top (y high) is full, the bottom darkest.
        static const Face faces[6] = {{0, 0, 0.70f}, {0, 1, 0.60f}, {1, 0, 0.40f},
                                      {1, 1, 1.00f}, {2, 0, 0.85f}, {2, 1, 0.55f}};
        for (const Face& face : faces) {
            std::uint32_t faceColor = shade(color, face.light);
            std::uint16_t corner[4];
            for (int i = 0; i < 4; ++i) {
                // For i = 0 to 3, (a, b) runs (0,0), (1,0), (1,1), (0,1), going round the square.
                int a = i == 1 || i == 2, b = i >= 2;  // walk the face's square
                int p[3];
                // The fixed axis takes the face's side and the other two take a and b in cyclic
                // order, choosing low or high from x, y and z.
                p[face.axis] = face.side;
                p[(face.axis + 1) % 3] = a;
                p[(face.axis + 2) % 3] = b;
                corner[i] = vertex(place, x[p[0]], y[p[1]], z[p[2]], faceColor);
            }
            quad(corner[0], corner[1], corner[2], corner[3]);
        }
    }

    // A heightfield over x and z in `cells` x `cells` squares.
    template <typename Height, typename Color>
    void grid(const Placement& place, float x0, float x1, float z0, float z1, int cells, Height height, Color color) {
        // Remembered so that at() can find the grid's vertices after they are pushed.
        std::uint16_t first = static_cast<std::uint16_t>(scene_.vertices.size());
        for (int j = 0; j <= cells; ++j) {
            for (int i = 0; i <= cells; ++i) {
                // The grid has (cells + 1)² vertices: cells = 24 gives 625 vertices and 1152
                // triangles.
                float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(cells);
                float z = z0 + (z1 - z0) * static_cast<float>(j) / static_cast<float>(cells);
                float y = height(x, z);
                vertex(place, x, y, z, color(x, y, z));
            }
        }
        // Vertices are stored row by row in z, with cells + 1 per row.
        auto at = [&](int i, int j) { return static_cast<std::uint16_t>(first + j * (cells + 1) + i); };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }

private:
    SceneGeometry& scene_;
    unsigned firstIndex_ = 0;
    unsigned firstVertex_ = 0;
};

float bankHeight(float x, float z) {
    // z = 130 gives 0, z = 260 gives 1.
    float rise = (z - 130.0f) / 130.0f;  // 0 at the water's edge, 1 at the back
    float hills = 9.0f * std::sin(x * 0.021f + 0.7f) * std::sin(x * 0.013f) + 5.0f * std::sin(x * 0.047f + 2.0f);
    // At rise 0 the height is waterLevel whatever the hills; at the back with hills 0 it is -9.5 +
    // 18 = 8.5.
    return waterLevel + rise * (8.0f + hills + 10.0f * rise);
}

std::uint32_t bankColor(float, float y, float) {
    // y = waterLevel + 25 gives t = 1; t is clamped to 0 to 1.
    float t = (y - waterLevel) / 25.0f;  // sand at the water, grass and then rock higher up
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    auto mix = [&](float a, float b) { return static_cast<int>(a + (b - a) * t); };
    // Sand only within 3.75 units above the water (t < 0.15).
    return t < 0.15f ? argb(196, 178, 128) : argb(mix(70, 120), mix(120, 110), mix(50, 90));
}

void addBank(Builder& builder, const Placement& place) {
    builder.grid(place, -420.0f, 420.0f, 130.0f, 260.0f, 24, bankHeight, bankColor);
}

void addObjects(Builder& builder, const Placement& place) {
    // Each box's bottom is at waterLevel, so the mirrored copy meets it at the surface.
    builder.box(place, {-28, waterLevel, 50}, {-16, 2.5f, 62}, argb(215, 45, 40));   // red crate
    builder.box(place, {3, waterLevel, 82}, {10, 22, 89}, argb(45, 175, 70));        // green pillar
    builder.box(place, {22, waterLevel, 44}, {36, -3, 54}, argb(235, 200, 45));      // yellow float
}

void addLantern(Builder& builder, const Placement& place) {
    builder.box(place, {-6, -6.5f, 38}, {-2, -2.5f, 42}, argb(255, 170, 60));  // a buoy light just above the water
}

void addSky(Builder& builder, const float (&scale)[3]) {
    const float half = 800.0f;
    const Placement place{};
    // Side faces map v from the top edge (0) to the bottom edge (1), so the
    // horizon at the camera's height is v = 0.5; top and bottom are the ends.
    auto corner = [&](float x, float y, float z, float u) {
        // y = half gives v = 0, y = -half gives v = 1, and y = 0 gives 0.5.
        float v = 0.5f - y / (2 * half);
        // Dividing by `scale` lets the world scale carrying the water colour restore a cube.
        return builder.vertex(place, x / scale[0], y / scale[1], z / scale[2], argb(255, 255, 255), u, v);
    };
    const float s[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int side = 0; side < 4; ++side) {
        const float* a = s[side];
        const float* b = s[(side + 1) % 4];
        // Each side runs u from 0 to 1, so the texture's whole periods meet at the edges.
        builder.quad(corner(a[0], half, a[1], 0), corner(b[0], half, b[1], 1), corner(b[0], -half, b[1], 1),
                     corner(a[0], -half, a[1], 0));
    }
    // Top and bottom caps; their v is fixed at 0 or 1, the texture's ends.
    for (float y : {half, -half})
        builder.quad(corner(s[0][0], y, s[0][1], 0), corner(s[1][0], y, s[1][1], 1), corner(s[2][0], y, s[2][1], 1),
                     corner(s[3][0], y, s[3][1], 0));
}

void addWater(Builder& builder) {
    // Divided by waterMarker and never mirrored.
    const Placement place{waterMarker, false};
    builder.grid(
        place, -420.0f, 420.0f, -40.0f, 420.0f, 24, [](float, float) { return waterLevel; },
        [](float, float, float) { return argb(46, 92, 110); });
}

void addFlag(Builder& builder) {
    const Placement place{};
    // Alpha 150 makes the cloth translucent once blending is on.
    std::uint32_t cloth = argb(250, 250, 250, 150);
    // Starts at x = 10 and y = 22, the pillar's right edge and top.
    builder.quad(builder.vertex(place, 10, 22, 85.5f, cloth), builder.vertex(place, 22, 20, 85.5f, cloth),
                 builder.vertex(place, 22, 14, 85.5f, cloth), builder.vertex(place, 10, 16, 85.5f, cloth));
}

}  // namespace

SceneGeometry buildSceneGeometry(const float (&waterColor)[3]) {
    SceneGeometry scene;
    Builder builder(scene);
    // The default colour (0.16, 0.30, 0.34) gives a scale of (1.16, 1.30, 1.34).
    const float skyScale[3] = {1 + waterColor[0], 1 + waterColor[1], 1 + waterColor[2]};
    const Placement plain{}, reflected{redirectMarker, true}, mirroredLantern{mirrorMarker, true};

    builder.begin(); addSky(builder, skyScale); scene.sky = builder.end();
    builder.begin(); addBank(builder, plain); scene.bank = builder.end();
    builder.begin(); addObjects(builder, plain); scene.objects = builder.end();
    builder.begin(); addLantern(builder, plain); scene.lantern = builder.end();
    // Bank and objects share one range, so they are drawn in one call.
    builder.begin(); addBank(builder, reflected); addObjects(builder, reflected); scene.mirroredScene = builder.end();
    builder.begin(); addLantern(builder, mirroredLantern); scene.mirroredLantern = builder.end();
    builder.begin(); addWater(builder); scene.water = builder.end();
    builder.begin(); addFlag(builder); scene.flag = builder.end();
    return scene;
}

}  // namespace demo
