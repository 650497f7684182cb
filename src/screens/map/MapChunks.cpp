/*
 * Maps level indices to scroll chunks and back. For chunks from 0 up, ChunkOf(FirstLevel(chunk))
 * gives the chunk again, so the two must change together.
 */
#include "screens/map/MapChunks.h"

namespace MapChunks {

int Count(int totalLevels) {
    return (totalLevels - 20) / 15 + 3;
}

int FirstLevel(int chunk) {
    if (chunk <= 0) return 0;
    if (chunk == 1) return 10;
    return 15 * chunk - 10;
}

int ChunkOf(int level) {
    if (level < 10) return 0;
    if (level < 20) return 1;
    return (level - 20) / 15 + 2;
}

int LastChunkFirstLevel(int totalLevels) {
    return 15 * ((totalLevels - 20) / 15) + 20;
}

std::string Name(int chunk) {
    // Names repeat from 4 on: chunks 4 and 5 both become "4", 6 and 7 become "5".
    return std::to_string(chunk < 4 ? chunk : chunk / 2 + 2);
}

const char* TemplateName(int index, int totalCount) {
    if (index == 0) return "FirstLevel";
    if (index == 1) return "SecondLevel";
    if (index + 1 == totalCount) return "ComingSoon";
    return "OtherLevel";
}

}  // namespace MapChunks
