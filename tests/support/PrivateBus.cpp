#include "PrivateBus.h"

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

PrivateBus::PrivateBus()
{
    char folder[] = "/tmp/bluez-bus-XXXXXX";
    if (!::mkdtemp(folder))
        return;
    mFolder = folder;
    const std::string listen = "--address=unix:path=" + mFolder + "/bus";
    mDaemon = StartChild(
        [&]
        {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", listen.c_str(),
                    static_cast<char*>(nullptr));
            return 127;
        });
    // The daemon makes its socket once it listens; a loaded machine may start
    // it late, so the wait is as long as a peer's.
    const auto limit = std::chrono::steady_clock::now() + kPeerReadyLimit;
    while (!std::filesystem::exists(mFolder + "/bus") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mLogPath = mFolder + "/stack.log";
}

PrivateBus::~PrivateBus()
{
    StopStack();
    if (mDaemon > 0)
    {
        ::kill(mDaemon, SIGTERM);
        WaitForChild(mDaemon);
    }
    std::error_code ignored;
    if (!mFolder.empty())
        std::filesystem::remove_all(mFolder, ignored);
}

bool PrivateBus::Ready() const
{
    return std::filesystem::exists(mFolder + "/bus");
}

std::string PrivateBus::Address() const
{
    return "unix:path=" + mFolder + "/bus";
}

bool PrivateBus::StartStack(const std::vector<std::string>& scenario)
{
    StopStack();
    // A new log, so that "ready" is the new stack's.
    std::ofstream(mLogPath, std::ios::trunc);
    std::vector<std::string> arguments = {Address()};
    arguments.insert(arguments.end(), scenario.begin(), scenario.end());
    const int unused = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The stack says it is up once it owns its name on the bus.
    mStack = StartPeerProgram(PeerProgramPath("peer_bluez"), unused, mLogPath, arguments);
    ::close(unused);
    return Log().find("ready") != std::string::npos;
}

void PrivateBus::StopStack()
{
    if (mStack > 0)
    {
        ::kill(mStack, SIGTERM);
        WaitForChild(mStack);
    }
    mStack = -1;
}

std::string PrivateBus::Log() const
{
    std::ifstream in(mLogPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
