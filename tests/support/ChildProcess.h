// Running part of a test in a child process: to end it at a chosen moment,
// or to act as an ordinary user where the tests run as the administrator.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts the body in a forked child, which ends with the body's result.
pid_t StartChild(const std::function<int()>& body);
// Waits for the child; its exit code, or -1 when it did not exit (killed).
int WaitForChild(pid_t child);
// Runs the body in a child and returns its exit code (-1 when killed).
int RunInChild(const std::function<int()>& body);
// Runs the body in a child and returns the text it gave back (empty when
// the child could not give it).
std::string TextFromChild(const std::function<std::string()>& body);

// True when the tests run as the administrator, whom permissions do not stop.
bool IsAdministrator();
// The user and group an administrator's child takes in RunAsOrdinaryUser.
uid_t OrdinaryUserID();
gid_t OrdinaryGroupID();
// Runs the body in a child as an ordinary user: the administrator's child
// becomes OrdinaryUserID() first (files and folders it must reach have to
// be open to others); anyone else's child stays who it is. Exit code 99
// when the user could not be changed.
int RunAsOrdinaryUser(const std::function<int()>& body);

// A simulated device peer: a program of tests/peers, built beside the test
// programs, that speaks the device's bytes on a descriptor it is handed.
std::string PeerProgramPath(const std::string& name);
// An empty temporary file (from a mkstemp pattern) for a peer's log.
std::string MakeTemporaryFile(const std::string& pattern);
// The longest a peer may take to say it is up: far beyond any start on a
// loaded machine, short of hanging a test.
constexpr std::chrono::seconds kPeerReadyLimit{20};
// Starts the program with a copy of the descriptor that survives exec, then
// its number, the log path and the arguments on its command line, and waits
// until the peer says it is up (PeerReady.h), at most kPeerReadyLimit: past
// it the test fails with the peer's name. A peer that ends before it says so
// is returned at once, for the caller to reap.
pid_t StartPeerProgram(const std::string& program, int descriptor, const std::string& logPath,
                       const std::vector<std::string>& arguments);
