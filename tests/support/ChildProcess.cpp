/*
 * Forks children that run a piece of a test or a peer program, and turns their end into an exit
 * code, a text or a ready signal. The helpers build on StartChild and WaitForChild; pipes carry
 * what an exit code cannot, and their closing tells the parent that the child is done. A child
 * that is started directly must be reaped by its caller.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t StartChild(const std::function<int()>& body)
{
    // The child leaves through _exit, so the exit handlers and buffered output it inherited from
    // the test program do not run or get written a second time.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

int WaitForChild(pid_t child)
{
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunInChild(const std::function<int()>& body)
{
    return WaitForChild(StartChild(body));
}

std::string TextFromChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::string();
    const pid_t child = StartChild(
        [&]
        {
            ::close(channel[0]);
            const std::string text = body();
            size_t done = 0;
            // A write to a pipe may take only part of the text, so the rest is offered again from
            // where it stopped.
            while (done < text.size())
            {
                const ssize_t n = ::write(channel[1], text.data() + done, text.size() - done);
                if (n <= 0)
                    return 1;
                done += static_cast<size_t>(n);
            }
            ::close(channel[1]);
            return 0;
        });
    ::close(channel[1]);
    // The parent has closed its write end by now, otherwise the read loop would never see the end.
    // It also reads before it waits: a text larger than the pipe holds would block the child in
    // write, and waiting first would then hang both.
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    WaitForChild(child);
    return text;
}

bool IsAdministrator()
{
    return ::geteuid() == 0;
}

uid_t OrdinaryUserID()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

gid_t OrdinaryGroupID()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

int RunAsOrdinaryUser(const std::function<int()>& body)
{
    const uid_t user = OrdinaryUserID();
    const gid_t group = OrdinaryGroupID();
    return RunInChild(
        [&]
        {
            // The order matters: once setuid has given up the administrator's rights, the groups
            // can no longer be changed.
            if (IsAdministrator() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
                return 99;
            return body();
        });
}

std::string PeerProgramPath(const std::string& name)
{
    if (const char* bin = std::getenv("DUNMAR_BIN_DIR"))
        return std::string(bin) + "/" + name;
    // Without the environment variable, the peer is sought beside the running program:
    // /build/tests/unit gives /build/tests/ plus the name. readlink does not terminate its result,
    // so its length is what bounds the path.
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + name;
}

std::string MakeTemporaryFile(const std::string& pattern)
{
    // mkstemp writes the chosen name over the X's in place, hence the copy. The file stays on
    // disk, closed, for the caller to remove.
    std::string name = pattern;
    const int file = ::mkstemp(name.data());
    if (file < 0)
        return std::string();
    ::close(file);
    return name;
}

pid_t StartPeerProgram(const std::string& program, int descriptor, const std::string& logPath,
                       const std::vector<std::string>& arguments)
{
    // The peer writes one byte on this pipe once it is up (PeerReady.h).
    // Until then a command would wait in the line while the code under
    // test's own reply time-out ran, which a loaded machine can exceed.
    int ready[2] = {-1, -1};
    // Close-on-exec keeps these two descriptors out of the peer program; it gets only the
    // duplicate made in the child.
    if (::pipe2(ready, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "no pipe for the ready signal of " << program;
        return -1;
    }
    const pid_t child = StartChild(
        [&]
        {
            // Copies without close-on-exec are the ones the peer keeps.
            const int kept = ::dup(descriptor);
            const int signal = ::dup(ready[1]);
            ::setenv("DUNMAR_PEER_READY", std::to_string(signal).c_str(), 1);
            std::vector<std::string> args = {program, std::to_string(kept), logPath};
            args.insert(args.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            // Reached only when execv fails. The exit closes the child's copies of the pipe, so
            // the parent stops waiting at once and the caller reaps 127.
            return 127;
        });
    ::close(ready[1]);
    // Bounded, so that a peer that never comes up fails its test with a
    // reason instead of hanging it. A peer that ends first (bad arguments)
    // closes the pipe unsignalled and is left for the caller to reap.
    const auto limit = std::chrono::steady_clock::now() + kPeerReadyLimit;
    bool signalled = false;
    bool ended = false;
    while (child > 0 && !signalled && !ended)
    {
        // The remaining time is worked out anew each round, so a poll interrupted by a signal does
        // not extend the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd watch{ready[0], POLLIN, 0};
        const int polled = ::poll(&watch, 1, static_cast<int>(left));
        if (polled < 0 && errno != EINTR)
            break;
        if (polled <= 0)
            continue;
        char byte = 0;
        // One byte is the signal; zero bytes mean that no write end is open any more, which the
        // parent can see only because it closed its own.
        const ssize_t n = ::read(ready[0], &byte, 1);
        signalled = n == 1;
        ended = n == 0;
    }
    ::close(ready[0]);
    if (child > 0 && !signalled && !ended)
        ADD_FAILURE() << program << " did not say it was up within " << kPeerReadyLimit.count() << " s";
    return child;
}
