// The check, once per run at the main view's first draw, for a program run
// from a network installation: without the locally installed USB rules of
// the Tarvik and Solvanta interfaces, USB connections to them cannot work,
// and the user is told so unless they asked not to be told again.
#pragma once

#include <string>
#include <vector>

void WinShowNetworkInstallationInfo();
// How often the check ran in this run.
int WinGetNetworkInstallationInfoRequests();

// The files whose presence shows the local installation, in the order they
// are looked for: the interfaces' udev rule where the system keeps
// administrator rules, then where packages install it.
std::vector<std::wstring> WinGetNetworkInstallationTraces();
// Tests put files of their own in place; an empty list restores the default.
void WinSetNetworkInstallationTracesForTesting(const std::vector<std::wstring>& paths);
