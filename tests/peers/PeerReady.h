// A peer tells the test that started it that it is up by writing one byte on
// the pipe StartPeerProgram hands it (its descriptor in DUNMAR_PEER_READY),
// once its port is open and before it answers anything. The test waits for
// that byte before its first command, so that a peer still starting on a
// loaded machine cannot miss a reply's time-out. Once: later calls do nothing.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

inline void SignalReady()
{
    const char* descriptor = std::getenv("DUNMAR_PEER_READY");
    if (!descriptor || !*descriptor)
        return;
    const int ready = std::atoi(descriptor);
    const char byte = 'R';
    while (::write(ready, &byte, 1) < 0 && errno == EINTR)
    {
    }
    ::close(ready);
    ::unsetenv("DUNMAR_PEER_READY");
}
