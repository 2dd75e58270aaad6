// The information shown to a user who runs the program from a network
// installation. Its text and box come with the network-installation check;
// until then the request is only counted.
#pragma once

void WinShowNetworkInstallationInfo();
// How often the information was asked for in this run.
int WinGetNetworkInstallationInfoRequests();
