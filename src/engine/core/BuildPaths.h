#pragma once
// The build's asset folders. The paths live in one source the build generates, not in every compile
// command, so checkouts in other folders share compiler-cache hits. The build includes this header
// in every file.

namespace floe_build {
const char* AssetsDir();
const char* GeneratedAssetsDir();
}  // namespace floe_build

#define FLOE_ASSETS_DIR (::floe_build::AssetsDir())
#define FLOE_GENERATED_ASSETS_DIR (::floe_build::GeneratedAssetsDir())
