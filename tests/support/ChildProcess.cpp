#include "ChildProcess.h"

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
