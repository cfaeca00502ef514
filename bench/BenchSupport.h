#pragma once
// What several benchmark programs share.
#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace lv::bench {

// The login and company database of the embedded servers the benchmarks make.
inline const QString kLogin = QStringLiteral("lumivart");
inline const QString kPassword = QStringLiteral("demo");
inline const QString kDatabase = QStringLiteral("Mestrano0001");

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time the calling thread has used: what a job costs without its
// waits for the disk (a file's sync, say).
inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Qt's SQL drivers want an application object: one for the benchmark
// program, when none is there yet (null when one is).
inline std::unique_ptr<QCoreApplication> applicationIfNone()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "lumivart_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

// A set-up that fails leaves nothing to measure.
[[noreturn]] inline void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace lv::bench
