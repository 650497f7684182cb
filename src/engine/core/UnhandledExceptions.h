#pragma once
// The process's unhandled-exception notice. Game code runs inside the exception boundary, so what
// reaches here escaped everything else (a throw on a worker thread, a destructor); handlers are
// told before the process ends.
#include <exception>
#include <functional>

namespace engine {

class UnhandledExceptions {
  public:
    using Handler = std::function<void(std::exception_ptr)>;

    // The first handler installs the process's terminate hook. Returns an id for RemoveHandler.
    static int AddHandler(Handler handler);
    static void RemoveHandler(int id);
    // Tells every handler, each inside a catch-all (the terminate hook calls it; so can tests).
    static void Notify(std::exception_ptr error);
};

}  // namespace engine
