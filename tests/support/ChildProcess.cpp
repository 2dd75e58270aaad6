#include "ChildProcess.h"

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
    return StartChild(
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
}
