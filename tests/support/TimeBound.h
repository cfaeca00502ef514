#pragma once

#include "platform/FreshMemory.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace lv::test {

// A case that must end. When it has not ended within its time, or the process
// holds more memory than at its start by the growth given (a read that never
// ends takes about a gigabyte a second), the test program says which case and
// exits failing: a hang fails the suite instead of stalling it, or the
// machine.
class TimeBound {
public:
    explicit TimeBound(std::string what, std::chrono::seconds limit = std::chrono::seconds(60),
                       std::size_t growth = std::size_t{2} << 30)
        : m_what(std::move(what)), m_watch([this, limit, growth] { watch(limit, growth); })
    {}
    ~TimeBound()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_wake.notify_one();
        m_watch.join();
    }
    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;

private:
    void watch(std::chrono::seconds limit, std::size_t growth)
    {
        const std::size_t start = lv::memory::residentBytes();
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_ended; })) {
            const std::size_t now = lv::memory::residentBytes();
            if (now > start + growth)
                fail("took " + std::to_string((now - start) >> 20) + " MiB more memory than at its start");
            if (std::chrono::steady_clock::now() > deadline)
                fail("did not end within " + std::to_string(limit.count()) + " s");
        }
    }

    [[noreturn]] void fail(const std::string& why) const
    {
        std::fprintf(stderr, "\n%s: %s\n", m_what.c_str(), why.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ended = false;
    std::thread m_watch; // last: it reads the members above
};

} // namespace lv::test
