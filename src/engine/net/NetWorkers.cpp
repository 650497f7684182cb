/*
 * Runs each job on its own thread and joins the threads afterwards. An ending thread records its
 * id and lowers the running count; the next Run joins the recorded threads, while WaitAll first
 * waits for the count to reach zero. One mutex guards the lists and the count.
 */
#include "engine/net/NetWorkers.h"

#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

struct Workers {
    std::mutex mutex;
    std::condition_variable ended;
    std::list<std::thread> threads;
    std::list<std::thread::id> finished;  // threads whose job ended, joined by the next Run or WaitAll
    int running = 0;

    Workers() { MainThreadQueue::Pending(); }  // the queue outlives the workers that post to it
    ~Workers() { JoinAll(); }

    // Called and left with the lock held, but joins with it released, so other threads can report
    // their end meanwhile.
    void Reap(std::unique_lock<std::mutex>& lock) {
        std::list<std::thread> done;
        for (auto id : finished)
            for (auto it = threads.begin(); it != threads.end(); ++it)
                if (it->get_id() == id) {
                    done.splice(done.end(), threads, it);
                    break;
                }
        finished.clear();
        lock.unlock();
        for (auto& t : done) t.join();
        lock.lock();
    }

    void JoinAll() {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return running == 0; });
        Reap(lock);
        std::list<std::thread> rest;
        rest.swap(threads);
        lock.unlock();
        for (auto& t : rest)
            if (t.joinable()) t.join();
    }
};

Workers& State() {
    static Workers workers;
    return workers;
}

}  // namespace

void NetWorkers::Run(std::function<void()> job) {
    Workers& w = State();
    std::unique_lock lock(w.mutex);
    w.Reap(lock);
    ++w.running;
    // The lock is held until the thread is in the list, so even a job that ends at once records
    // its id after that.
    w.threads.emplace_back([&w, job = std::move(job)] {
        std::string failure;
        // An exception leaving a thread's function would terminate the process.
        try {
            job();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        if (!failure.empty()) MainThreadQueue::Post([failure] { Log::Error("network worker: " + failure); });
        std::lock_guard done(w.mutex);
        w.finished.push_back(std::this_thread::get_id());
        --w.running;
        w.ended.notify_all();
    });
}

void NetWorkers::WaitAll() {
    State().JoinAll();
}

int NetWorkers::Running() {
    std::lock_guard lock(State().mutex);
    return State().running;
}

}  // namespace engine
