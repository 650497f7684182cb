#pragma once
// The control center's query value: the parameters joined as key=value&..., in their order and
// unescaped, encrypted, then escaped for a URL query.
#include <string>
#include <utility>
#include <vector>

namespace Larkspire {

class WWWLarkspire {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Raises EncryptorError without a usable protocol key.
    static std::string GetParametar(const Params& dic);
};

}  // namespace Larkspire
