/*
 * Turns a captured exception into a log entry by rethrowing it to reach its text; types outside
 * std::exception get a fixed message.
 */
#include "engine/core/Guard.h"

namespace engine {

void LogException(std::string_view where, std::exception_ptr error) {
    std::string what;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown exception";
    }
    std::string message = std::string(where) + ": " + what;
    Log::Write(LogType::Exception, message, Log::CurrentStackTrace(2));
}

}  // namespace engine
