#pragma once
// The level map's chunk arithmetic (integer divisions throughout). Chunks 0 and 1 hold 10 levels
// each, every later chunk 15; the last chunk is the "ComingSoon" one, whose buttons past the last
// level show numbers that do not exist.
#include <string>

namespace MapChunks {

// The scroll view's totalCount for a level count: (levels - 20) / 15 + 3.
int Count(int totalLevels);
// The first level index of chunk k: 0, 10, then 15 k - 10.
int FirstLevel(int chunk);
// The chunk that shows level x.
int ChunkOf(int level);
// The first level of the last chunk: 15 ((levels - 20) / 15) + 20.
int LastChunkFirstLevel(int totalLevels);
// The name a filled chunk takes: the index itself below 4, else index / 2 + 2 (the background
// switch reads it back).
std::string Name(int chunk);
// The pool template of chunk `index` in a map of `totalCount` chunks.
const char* TemplateName(int index, int totalCount);

}  // namespace MapChunks
