#pragma once
// Facts about the game as a product.
#include <string>

namespace engine {

class Application {
  public:
    // "floe": names the data folder and the secure preferences file.
    static std::string ProductName() { return "floe"; }
};

}  // namespace engine
