#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t StartChild(const std::function<int()>& body)
{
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
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + name;
}

std::string MakeTemporaryFile(const std::string& pattern)
{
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
    const pid_t child = StartChild(
        [&]
        {
            // A copy without close-on-exec is the one the peer keeps.
            const int kept = ::dup(descriptor);
            std::vector<std::string> args = {program, std::to_string(kept), logPath};
            args.insert(args.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            return 127;
        });
    // The peer leaves a file beside its log once it is up. Until then a
    // command would wait in the line while the code under test's own reply
    // time-out ran, which a loaded machine can exceed.
    const std::string ready = logPath + ".ready";
    for (int i = 0; child > 0 && i < 6000; ++i)
    {
        if (::access(ready.c_str(), F_OK) == 0)
        {
            std::remove(ready.c_str());
            break;
        }
        // A peer that ended early (bad arguments) is left for the caller to reap.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            break;
        ::usleep(5000);
    }
    return child;
}
