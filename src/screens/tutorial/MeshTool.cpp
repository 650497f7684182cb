/*
 * Builds flat outline bands around groups of board cells or around a rectangle. For cells, a grid
 * is filled, its connected regions are labelled, each region's border is walked as a closed list
 * of corners, right angles are rounded, and a strip of quads along the path is appended to one
 * mesh. Holes take the same steps on the inverted grid. MakeRound leaves the sharp corners in
 * static lists that LineMesh reads, so each rounding must be turned into its mesh before the next
 * one starts.
 */
#include "screens/tutorial/MeshTool.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "modules/locator/Facades.h"

namespace Utils {
namespace {

using engine::Vector3;

Vector3 Normalise(Vector3 v) {
    float length = v.Length();
    return length < 0.00001f ? Vector3{} : v * (1.0f / length);
}

// Gives the unit normal on the left of travel: going right yields (0, 1), going up yields (-1, 0).
// The side a band falls on depends on this sign.
Vector3 SegmentNormal(Vector3 a, Vector3 b) {
    Vector3 d = b - a;
    return Normalise({-d.y, d.x, 0});  // cross(d, (0, 0, -1))
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Append(engine::Mesh& into, const engine::Mesh& band) {
    // Taken before the insert: with 10 vertices already there, the band's index 3 becomes 13.
    const int offset = static_cast<int>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), band.vertices.begin(), band.vertices.end());
    into.uv.insert(into.uv.end(), band.uv.begin(), band.uv.end());
    std::vector<int> triangles = into.GetTriangles(0);
    for (int t : band.GetTriangles(0)) triangles.push_back(t + offset);
    into.SetTriangles(std::move(triangles), 0);
}

}  // namespace

engine::MeshPtr MeshTool::CreateBoundMeshFromBlocks(const std::vector<Point>& blks, float blockSizeX,
                                                    float blockSizeY, float /*border*/, float round,
                                                    float lineWidth, float lineUVScale,
                                                    LineOffset outsideLineOffset,
                                                    LineOffset insideLineOffset) {
    auto combined = std::make_shared<engine::Mesh>("BoundMesh");
    int xmax = 0, ymax = 0;
    for (const Point& p : blks) {
        // Cells off the board's grid (negative) cannot be drawn; they are left out.
        if (p.x < 0 || p.y < 0) continue;
        xmax = std::max(xmax, p.x + 1);
        ymax = std::max(ymax, p.y + 1);
    }
    if (xmax == 0) return combined;

    auto band = [&](const std::vector<Point>& points, bool flipY, LineOffset offset) {
        // A label that was merged into a smaller one has no cells left and so no border.
        if (points.empty()) return;
        std::vector<Vector3> vertices;
        // A walked point names the upper right corner of its cell, and cells are centred on
        // multiples of the block size. With size 1, point (-1, -1) lands at (-0.5, -0.5), the
        // lower left corner of cell (0, 0).
        for (const Point& p : points)
            vertices.push_back({p.x * blockSizeX + blockSizeX / 2, p.y * blockSizeY + blockSizeY / 2, 0});
        // The corner lists MakeRound fills are consumed within this statement, before the next
        // border clears them.
        Append(*combined,
               *CreateLineMeshNeg(MakeRound(vertices, round), lineWidth, lineUVScale, flipY, true, offset));
    };

    Grid data = CreateBitMapFromBlocks(blks, xmax, ymax);
    Grid labels(xmax, ymax);
    // Filled cells join across corners, while the empty cells below join only across sides. If
    // both joined across corners, a hole could leak out between two filled cells that touch
    // diagonally.
    int count = ConnectedComponentLabeling(data, labels, true);
    for (int label = 1; label <= count; ++label)
        band(CreateEdgePointsForLabel(labels, label), false, outsideLineOffset);

    Grid holes(xmax, ymax);
    for (int y = 0; y < ymax; ++y)
        for (int x = 0; x < xmax; ++x) holes.set(x, y, data.at(x, y) ? 0 : 1);
    Grid holeLabels(xmax, ymax);
    int holeCount = ConnectedComponentLabeling(holes, holeLabels, false);
    std::set<int> candidates;
    for (int label = 1; label <= holeCount; ++label) candidates.insert(label);
    // Empty regions that reach the grid's edge are outside, not holes.
    for (int x = 0; x < xmax; ++x) {
        // A filled cell reads 0 here, which is not among the candidates, so erasing it changes
        // nothing.
        candidates.erase(holeLabels.at(x, 0));
        candidates.erase(holeLabels.at(x, ymax - 1));
    }
    for (int y = 0; y < ymax; ++y) {
        candidates.erase(holeLabels.at(0, y));
        candidates.erase(holeLabels.at(xmax - 1, y));
    }
    for (int label : candidates) band(CreateEdgePointsForLabel(holeLabels, label), true, insideLineOffset);

    combined->RecalculateBounds();
    return combined;
}

MeshTool::Grid MeshTool::CreateBitMapFromBlocks(const std::vector<Point>& blks, int xmax, int ymax) {
    Grid grid(xmax, ymax);
    for (const Point& p : blks) grid.set(p.x, p.y, 1);
    return grid;
}

// Looks left and at the three cells above, which the scan has already labelled. Unlabelled ones
// are dropped, duplicates stay.
std::vector<int> MeshTool::Get5Neighbors(const Grid& labels, int x, int y) {
    std::vector<int> out;
    for (auto [dx, dy] : {std::pair{-1, 0}, {-1, 1}, {0, 1}, {1, 1}})
        if (int l = labels.at(x + dx, y + dy)) out.push_back(l);
    return out;
}

std::vector<int> MeshTool::Get3Neighbors(const Grid& labels, int x, int y) {
    std::vector<int> out;
    for (auto [dx, dy] : {std::pair{-1, 0}, {0, 1}})
        if (int l = labels.at(x + dx, y + dy)) out.push_back(l);
    return out;
}

// Needs labels to be all 0 on entry. The first pass gives a cell its smallest neighbouring label
// and notes which labels met; the second writes the smallest label of the merged group. For rows 1
// 0 1 over 1 1 1, the arms start as 1 and 2, the lower row links them, and all filled cells end as
// 1. The result is the largest final label, not a count: merged numbers leave gaps.
int MeshTool::ConnectedComponentLabeling(const Grid& data, Grid& labels, bool use8Way) {
    const int xmax = data.width(), ymax = data.height();
    int next = 1;
    std::map<int, std::set<int>> linked;
    // First pass, rows from the top down: the neighbours read are those already visited.
    for (int y = ymax - 1; y >= 0; --y)
        for (int x = 0; x < xmax; ++x) {
            if (!data.at(x, y)) continue;
            std::vector<int> neighbours = use8Way ? Get5Neighbors(labels, x, y) : Get3Neighbors(labels, x, y);
            if (neighbours.empty()) {
                labels.set(x, y, next);
                linked[next] = {next};
                ++next;
                continue;
            }
            labels.set(x, y, *std::min_element(neighbours.begin(), neighbours.end()));
            for (int l : neighbours) linked[l].insert(neighbours.begin(), neighbours.end());
        }
    // One sweep is enough because the links are symmetric, which makes this a transitive closure.
    // With 1-3 and 2-3 linked, key 3 hands {1, 2, 3} to both 1 and 2.
    for (auto& [key, set] : linked) {
        std::set<int> keySet = set;
        for (int other : keySet)
            if (other != key) linked[other].insert(keySet.begin(), keySet.end());
    }
    int largest = 0;
    for (int y = ymax - 1; y >= 0; --y)
        for (int x = 0; x < xmax; ++x) {
            if (!data.at(x, y)) continue;
            int final = *linked[labels.at(x, y)].begin();
            labels.set(x, y, final);
            largest = std::max(largest, final);
        }
    return largest;
}

bool MeshTool::FindFirstOccurance(const Grid& labels, int label, Point& at) {
    for (int y = 0; y < labels.height(); ++y)
        for (int x = 0; x < labels.width(); ++x)
            if (labels.at(x, y) == label) {
                at = {x, y};
                return true;
            }
    return false;
}

// Adds one bit for each cell around the corner at p's upper right: 1 lower left, 2 lower right, 4
// upper right, 8 upper left. Cells outside the grid read 0, so label must not be 0.
int MeshTool::MarchingSquareVal(const Grid& labels, int label, Point p) {
    int v = 0;
    if (labels.at(p.x, p.y) == label) v += 1;
    if (labels.at(p.x + 1, p.y) == label) v += 2;
    if (labels.at(p.x + 1, p.y + 1) == label) v += 4;
    if (labels.at(p.x, p.y + 1) == label) v += 8;
    return v;
}

// Walks counterclockwise with the labelled cells on the left; the last point repeats the first.
// The lone cell (0, 0) reads 4, 8, 1, 2 and gives (-1, -1), (0, -1), (0, 0), (-1, 0), (-1, -1). An
// absent label or a failed walk gives an empty list.
std::vector<Point> MeshTool::CreateEdgePointsForLabel(const Grid& labels, int label) {
    Point start;
    if (!FindFirstOccurance(labels, label, start)) return {};
    // The start cell is the leftmost of the label's lowest row, so this corner reads 4 and is
    // passed once. Reaching it again therefore means the border is complete.
    const Point first{start.x - 1, start.y - 1};
    int value = MarchingSquareVal(labels, label, first);
    if (value == 0 || value == 15) {
        engine::Log::Error("CreateBoundMeshFromBlocks initialVal(" + std::to_string(value) +
                           ") is out of range " + first.ToString());
        return {};
    }
    enum class Move { None, Left, Down, Right, Up };
    std::vector<Point> points{first};
    Point current = first;
    Move previous = Move::None;
    // A border never passes more points than the grid has corners; more means a broken walk.
    const size_t limit = size_t(labels.width() + 2) * (labels.height() + 2) * 2 + 4;
    while (points.size() <= limit) {
        value = MarchingSquareVal(labels, label, current);
        Move move;
        switch (value) {
            case 1:
            case 3:
            case 7:
                move = Move::Left;
                break;
            case 2:
            case 6:
            case 14:
                move = Move::Down;
                break;
            case 4:
            case 12:
            case 13:
                move = Move::Right;
                break;
            case 8:
            case 9:
            case 11:
                move = Move::Up;
                break;
            // Two labelled cells touch only at this corner, and the border passes it twice, so the
            // last move decides. Coming up beside the lower left cell, it turns right under the
            // upper right one, keeping both in one border.
            case 5:
                move = previous == Move::Up ? Move::Right : Move::Left;
                break;
            case 10:
                move = previous == Move::Left ? Move::Up : Move::Down;
                break;
            default:
                engine::Log::Error("CreateBoundMeshFromBlocks MarchingSquareVal for " + current.ToString() +
                                   " is " + std::to_string(value));
                return {};
        }
        switch (move) {
            case Move::Left:
                --current.x;
                break;
            case Move::Down:
                --current.y;
                break;
            case Move::Right:
                ++current.x;
                break;
            case Move::Up:
                ++current.y;
                break;
            case Move::None:
                break;
        }
        points.push_back(current);
        previous = move;
        if (current == first) return points;
    }
    engine::Log::Error("CreateBoundMeshFromBlocks border of label " + std::to_string(label) +
                       " does not close");
    return {};
}

// Replaces each right angle by five arc points and copies the other points. The path must be
// closed, its last point equal to its first. The radius is not limited here: corners one cell
// apart need at most half a cell, or their arcs overlap.
std::vector<Vector3> MeshTool::MakeRound(const std::vector<Vector3>& points, float radius) {
    originVecList.clear();
    originIndexList.clear();
    std::vector<Vector3> out;
    const size_t count = points.size();
    if (count < 2) return points;
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p = points[i];
        const Vector3 previous = i == 0 ? points[count - 2] : points[i - 1];
        const Vector3 next = i == count - 1 ? points[1] : points[i + 1];
        const Vector3 a = Normalise(previous - p);
        const Vector3 b = Normalise(next - p);
        // The unit vectors to both neighbours give -1 on a straight run and 0 at a right angle;
        // only values near 0 are rounded.
        if (std::fabs(Dot(a, b)) >= 0.1f) {
            out.push_back(p);
            continue;
        }
        const int before = static_cast<int>(out.size());
        for (int k = 1; k <= 3; ++k) {
            originVecList.push_back(p);
            originIndexList.push_back(before + k);
        }
        const Vector3 s = a + b;
        // This is the arc's centre. With p = (0, 0), a = (1, 0), b = (0, 1) and radius 1 it is (1,
        // 1), and the points run (1, 0), (0.62, 0.08), (0.29, 0.29), (0.08, 0.62), (0, 1).
        const Vector3 c = p + s * radius;
        constexpr float kCos22 = 0.9238795f, kSin22 = 0.38268346f, kCos45 = 0.70710677f;
        Vector3 p1{c.x - radius * kSin22 * s.x, c.y - radius * kCos22 * s.y, c.z};
        Vector3 p3{c.x - radius * kCos22 * s.x, c.y - radius * kSin22 * s.y, c.z};
        // As computed, p1 lies nearer the horizontal edge, so the two swap when the path arrives
        // along the vertical one.
        if (std::fabs(a.x) <= 0.1f) std::swap(p1, p3);
        out.push_back(p + a * radius);
        out.push_back(p1);
        out.push_back({c.x - radius * kCos45 * s.x, c.y - radius * kCos45 * s.y, c.z});
        out.push_back(p3);
        out.push_back(p + b * radius);
    }
    return out;
}

// pos must be the output of the latest MakeRound, because the recorded corner indices refer to it.
engine::MeshPtr MeshTool::CreateLineMeshNeg(const std::vector<Vector3>& pos, float lineWidth, float uvScale,
                                            bool flipY, bool closed, LineOffset Loffset) {
    return LineMesh(pos, lineWidth, uvScale, flipY, closed, Loffset, true);
}

engine::MeshPtr MeshTool::CreateLineMesh(const std::vector<Vector3>& pos, float lineWidth, float uvScale,
                                         bool flipY, bool closed, LineOffset Loffset) {
    return LineMesh(pos, lineWidth, uvScale, flipY, closed, Loffset, false);
}

engine::MeshPtr MeshTool::LineMesh(const std::vector<Vector3>& pos, float w, float uvScale, bool flipY,
                                   bool closed, LineOffset Loffset, bool replaceCorners) {
    const int n = static_cast<int>(pos.size());
    OrvModule::DependencyResolver::Debugger::Assert(
        n > 1, "LSTool.CreateLineMesh pos lenth fail : " + std::to_string(n));
    auto mesh = std::make_shared<engine::Mesh>("LineMesh");
    if (n < 2) return mesh;

    std::vector<int> triangles;
    for (int k = 0; k < n - 1; ++k)
        for (int t : {2 * k, 2 * k + 3, 2 * k + 2, 2 * k, 2 * k + 1, 2 * k + 3}) triangles.push_back(t);

    std::vector<float> u(n, 0.f);
    for (int k = 1; k < n; ++k) u[k] = u[k - 1] + (pos[k] - pos[k - 1]).Length();
    const float length = u[n - 1];
    // Rounds to whole repeats so that, with uvScale 1, the texture ends where it began: a length
    // of 3.6 gives 4 repeats, and its midpoint gets u = 2.
    const float repeats = static_cast<float>(static_cast<int>(length + 0.5f));
    for (float& uk : u) uk = length > 0 ? repeats * uvScale * uk / length : 0.f;

    std::vector<Vector3> vertices(2 * n);
    std::vector<engine::Vector2> uv(2 * n);
    size_t corner = 0;
    auto place = [&](int k, Vector3 m) {
        const Vector3 p = pos[k];
        // Inner lies right of travel and Outer left, each with one edge on the path; Centered puts
        // half the width on either side.
        switch (Loffset) {
            case LineOffset::Inner:
                vertices[2 * k] = p - m * w;
                vertices[2 * k + 1] = p;
                break;
            case LineOffset::Outer:
                vertices[2 * k] = p;
                vertices[2 * k + 1] = p + m * w;
                break;
            case LineOffset::Centered:
                vertices[2 * k] = p - m * (w / 2);
                vertices[2 * k + 1] = p + m * (w / 2);
                break;
        }
        uv[2 * k] = {u[k], flipY ? 1.f : 0.f};
        uv[2 * k + 1] = {u[k], flipY ? 0.f : 1.f};
    };

    Vector3 previous = closed ? SegmentNormal(pos[n - 2], pos[n - 1]) : Vector3{};
    for (int k = 0; k < n - 1; ++k) {
        const Vector3 current = SegmentNormal(pos[k], pos[k + 1]);
        // The offset at a bend follows the bisector of both segment normals, at full width. If the
        // path turns straight back, they cancel and both vertices fall on the point.
        place(k, Normalise(previous + current));
        // The band's edge on the path keeps the sharp cell corner inside each rounded corner.
        if (replaceCorners && Loffset != LineOffset::Centered && corner < originIndexList.size() &&
            originIndexList[corner] == k) {
            // Indices were recorded in ascending order, so one cursor keeps pace with k.
            vertices[Loffset == LineOffset::Inner ? 2 * k + 1 : 2 * k] = originVecList[corner];
            ++corner;
        }
        if (k == n - 2) place(n - 1, current);
        previous = current;
    }

    mesh->vertices = std::move(vertices);
    mesh->uv = std::move(uv);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateBounds();
    return mesh;
}

// The path runs clockwise with y up, starting along the left side, so the left normal points out
// of the rectangle and Outer grows outward.
engine::MeshPtr MeshTool::CreateBoundMeshFromRect(engine::Rect rc, float lineWidth, float radius,
                                                  float uvScale, LineOffset Loffset) {
    const float xMin = rc.x, yMin = rc.y, xMax = rc.x + rc.width, yMax = rc.y + rc.height;
    std::vector<Vector3> path = {
        {xMin, yMin, 0}, {xMin, yMax, 0}, {xMax, yMax, 0}, {xMax, yMin, 0}, {xMin, yMin, 0}};
    return CreateLineMesh(MakeRound(path, radius), lineWidth, uvScale, false, true, Loffset);
}

std::string MeshTool::Print(const Grid& grid) {
    std::string out;
    for (int y = grid.height() - 1; y >= 0; --y) {
        for (int x = 0; x < grid.width(); ++x) out += std::to_string(grid.at(x, y)) + " ";
        out += "\n";
    }
    engine::Log::Info(out);
    return out;
}

}  // namespace Utils
