#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lv::test {

// Runs body in a child process (fork) with the system limit resource set to
// limit (SIGXFSZ ignored). Returns the text body returned, or nullopt when
// the child did not end normally. Check in the parent: an assertion in body
// would not count.
template <class Body>
std::optional<QString> inChildWithLimit(int resource, rlim_t limit, Body body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit current{};
        ::getrlimit(resource, &current);
        current.rlim_cur = limit;
        const QByteArray out = ::setrlimit(resource, &current) == 0 ? body().toUtf8()
                                                                    : QByteArray("setrlimit failed");
        for (qsizetype sent = 0; sent < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + sent, size_t(out.size() - sent));
            if (n <= 0)
                ::_exit(2);
            sent += n;
        }
        ::_exit(0);  // no exit handlers, no destructors of the parent's objects
    }
    ::close(fds[1]);
    QByteArray got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(got);
}

// No file may grow past limitBytes: a write past it fails with EFBIG as it
// would on a full disk, with nothing to mount.
template <class Body>
std::optional<QString> inChildWithFileLimit(qint64 limitBytes, Body body)
{
    return inChildWithLimit(RLIMIT_FSIZE, static_cast<rlim_t>(limitBytes), body);
}

} // namespace lv::test
