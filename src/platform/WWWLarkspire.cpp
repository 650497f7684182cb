/*
 * Turns an ordered parameter list into one encrypted query value.
 */
#include "platform/WWWLarkspire.h"

#include "engine/core/UrlEncoding.h"
#include "platform/Encryptor.h"

namespace Larkspire {

std::string WWWLarkspire::GetParametar(const Params& dic) {
    std::string joined;
    for (const auto& [key, value] : dic) {
        // No separator before the first pair: {a, 1}, {b, 2} gives a=1&b=2.
        if (!joined.empty()) joined += '&';
        joined += key;
        joined += '=';
        joined += value;
    }
    return engine::UrlEncoding::Escape(Encryptor::Encrypt(joined));
}

}  // namespace Larkspire
