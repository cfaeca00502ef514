/*
 * Keeps one replaceable program-ending function in a function-local static. endProgram calls it,
 * or exits the event loop with code 0 when none is installed.
 */
#include "session/ProgramEnd.h"

#include <QCoreApplication>

#include <utility>

namespace lv::session {
namespace {

std::function<void()>& installedEnd()
{
    static std::function<void()> end;
    return end;
}

} // namespace

void endProgram()
{
    // Running a copy lets the installed function replace itself while it runs.
    if (const std::function<void()> end = installedEnd())
        end();
    else
        QCoreApplication::exit(0);
}

std::function<void()> setProgramEnd(std::function<void()> end)
{
    return std::exchange(installedEnd(), std::move(end));
}

} // namespace lv::session
