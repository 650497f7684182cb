#pragma once
// General helpers of the tools module: the game's one reproducible random source, a visit of a
// range in random order, the device's stable bucket and flat line meshes for outlines.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Mesh.h"

namespace LSCommon {

// Where a line's width lies relative to its path, seen in the x-y plane with y up.
enum class LineOffset : int32_t {
    Centered = 0,  // half on each side
    Inner = 1,     // on the right-hand side of the direction of travel
    Outer = 2,     // on the left-hand side
};

class LSTool {
  public:
    // The generator state. Writing it switches the seeded generator on for the rest of the run.
    static int32_t Seed();
    static void Seed(int32_t value);
    static bool UseSeed();
    static void UseSeed(bool value);

    // [min, max). Seeded: one step of seed = seed * 214013 + 2531011 (32-bit, wrapping), then
    // min + ((seed >> 16) & 0x7FFF) mod (max - min); min == max answers max without a step.
    // Unseeded: the engine's uniform source.
    static int Rand(int min, int max);
    // One generator step on the caller's own seed; 0..32767.
    static int MS_Rand(int32_t& seed);

    // action(index) for beginIndex..endIndex, both included, each at most once in a random order
    // drawn from the engine's source (never the seeded one), until action answers false.
    static void ExecuteForEachRandomIndex(int beginIndex, int endIndex,
                                          const std::function<bool(int)>& action);

    // The sum of the advertising id's ASCII bytes modulo max (a character outside ASCII counts as
    // '?', 63); the same on every run of one device. 0 when max is 0 or negative.
    static int GetUniqueIndex(int max);
    static int GetUniqueIndex(std::string_view advertisingId, int max);

    // A strip of quads of constant width along the polyline (two or more points; fewer give an
    // empty mesh after the assertion). The texture repeats once per whole unit of path length
    // (times uvScale); closed joins the first point to the last segment.
    static engine::MeshPtr CreateLineMesh(const std::vector<engine::Vector3>& pos, float lineWidth,
                                          float uvScale, bool flipY, bool closed, LineOffset Loffset);
    // The outline of the rectangle with rounded corners.
    static engine::MeshPtr CreateBoundMeshFromRect(engine::Rect rc, float lineWidth, float radius,
                                                   float uvScale, LineOffset Loffset);

  private:
    // Each right-angled corner of the closed path becomes three points.
    static std::vector<engine::Vector3> MakeRound(const std::vector<engine::Vector3>& vec, float radius);
};

}  // namespace LSCommon
