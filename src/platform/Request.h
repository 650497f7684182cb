#pragma once
// A plain HTTP client: GET, PUT of any verb with a body, and urlencoded POST forms, each on the
// task runner, with one-shot extra headers. Any HTTP status's body reaches the callback; a
// network failure is only logged.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace Larkspire {

class Request {
  public:
    using TextCallback = std::function<void(const std::string&)>;
    using Bytes = std::vector<uint8_t>;
    // In insertion order.
    using Form = std::vector<std::pair<std::string, std::string>>;

    // For the next request that starts; a name already pending raises std::invalid_argument.
    static void SetHeader(const std::string& name, const std::string& value);

    static void GET(const std::string& url, TextCallback callback);
    static void PUT(const std::string& url, const Bytes& data, TextCallback callback);
    static void PUT(const std::string& url, const std::string& method, const Bytes& data,
                    TextCallback callback);
    static void POST(const std::string& url, const Form& form, TextCallback callback);

    // The routines the operations run on the task runner.
    static engine::Routine WaitForRequestGet(std::string url, TextCallback callback);
    static engine::Routine WaitForRequestPut(std::string url, std::string method, Bytes data,
                                             TextCallback callback);
    static engine::Routine WaitForRequestPost(std::string url, Form form, TextCallback callback);

    // The pending headers (tests).
    static const std::vector<std::pair<std::string, std::string>>& PendingHeaders();
    static void Reset();
};

}  // namespace Larkspire
