#pragma once
// Turns a set of board cells into one outline mesh: a band along the outer border of every group of
// touching cells (corners count) and along the border of every hole inside them, with rounded
// right-angle corners. The board's dashed outline is its caller.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Mesh.h"
#include "modules/tools/Point.h"

namespace Utils {

enum class LineOffset : int32_t { Centered = 0, Inner = 1, Outer = 2 };

class MeshTool {
  public:
    // Cells are (column, row) from 0; border is accepted and not used. The outer borders take
    // outsideLineOffset, the holes' borders insideLineOffset (and flipped texture rows).
    static engine::MeshPtr CreateBoundMeshFromBlocks(const std::vector<Point>& blks, float blockSizeX,
                                                     float blockSizeY, float border, float round,
                                                     float lineWidth, float lineUVScale,
                                                     LineOffset outsideLineOffset,
                                                     LineOffset insideLineOffset);
    static engine::MeshPtr CreateBoundMeshFromBlocks(const std::vector<Point>& blks, float blockSize,
                                                     float border, float round, float lineWidth,
                                                     float lineUVScale, LineOffset outsideLineOffset,
                                                     LineOffset insideLineOffset) {
        return CreateBoundMeshFromBlocks(blks, blockSize, blockSize, border, round, lineWidth, lineUVScale,
                                         outsideLineOffset, insideLineOffset);
    }

    // A band along the polyline whose edge on the path keeps the sharp corner that the last
    // rounding recorded.
    static engine::MeshPtr CreateLineMeshNeg(const std::vector<engine::Vector3>& pos, float lineWidth,
                                             float uvScale, bool flipY, bool closed, LineOffset Loffset);
    // The same without the corner replacement.
    static engine::MeshPtr CreateLineMesh(const std::vector<engine::Vector3>& pos, float lineWidth,
                                          float uvScale, bool flipY, bool closed, LineOffset Loffset);
    static engine::MeshPtr CreateBoundMeshFromRect(engine::Rect rc, float lineWidth, float radius,
                                                   float uvScale, LineOffset Loffset);

    // A byte grid indexed [x, y]; reads outside it give 0.
    class Grid {
      public:
        Grid(int width, int height) : width_(width), height_(height), cells_(size_t(width) * height, 0) {}
        int width() const { return width_; }
        int height() const { return height_; }
        int at(int x, int y) const { return Inside(x, y) ? cells_[size_t(y) * width_ + x] : 0; }
        void set(int x, int y, int v) {
            if (Inside(x, y)) cells_[size_t(y) * width_ + x] = v;
        }

      private:
        bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
        int width_, height_;
        std::vector<int> cells_;
    };

    // A debug dump of the grid: one line a row, the top row first, each cell's value followed by a
    // blank. The text is logged and answered.
    static std::string Print(const Grid& grid);

  private:
    static Grid CreateBitMapFromBlocks(const std::vector<Point>& blks, int xmax, int ymax);
    static int ConnectedComponentLabeling(const Grid& data, Grid& labels, bool use8Way);
    static std::vector<int> Get5Neighbors(const Grid& labels, int x, int y);
    static std::vector<int> Get3Neighbors(const Grid& labels, int x, int y);
    static std::vector<Point> CreateEdgePointsForLabel(const Grid& labels, int label);
    static bool FindFirstOccurance(const Grid& labels, int label, Point& at);
    static int MarchingSquareVal(const Grid& labels, int label, Point p);
    static std::vector<engine::Vector3> MakeRound(const std::vector<engine::Vector3>& points, float radius);
    static engine::MeshPtr LineMesh(const std::vector<engine::Vector3>& pos, float lineWidth, float uvScale,
                                    bool flipY, bool closed, LineOffset Loffset, bool replaceCorners);

    // The unrounded corners of the last rounding and the output indices they stand for; shared by
    // every call (main thread, one outline at a time).
    static inline std::vector<engine::Vector3> originVecList;
    static inline std::vector<int> originIndexList;
};

}  // namespace Utils
