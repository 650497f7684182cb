#pragma once
// Small extension helpers of the utility module: text-mesh sorting, trimming a texture to its
// visible pixels, a readable time span and an object's full path.
#include <chrono>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace OrvModule::Utility {

class TextMeshExtension {
  public:
    // Without a text mesh an error is logged (and 0 answered).
    static void SetSortingOrder(engine::TextMesh* textMesh, int order);
    static int GetSortingOrder(engine::TextMesh* textMesh, int order = 0);
};

class Texture2DExtension {
  public:
    // Replaces the texture by the block between its outermost pixels with alpha above 0, both
    // edges included. A fully transparent texture is left as it is.
    static void Trim(engine::TexturePtr& texture);
};

class TimeSpanExtension {
  public:
    // "{days} days" for more than a day (whole days), else "HH:MM:SS" with whole hours.
    static std::string ToPrettyString(std::chrono::milliseconds timeSpan);
};

class TransformExtension {
  public:
    // The names from the root down to this object, joined by "/".
    static std::string GetFullName(const engine::Transform& trans) { return trans.Path(); }
};

}  // namespace OrvModule::Utility
