// A peer tells the test that started it that it is up by leaving a file
// beside its log: the test waits for it before its first command, so that a
// peer still starting on a loaded machine cannot miss a reply's time-out.
#pragma once

#include <cstdio>
#include <string>

inline void SignalReady(const char* logPath)
{
    if (FILE* ready = std::fopen((std::string(logPath) + ".ready").c_str(), "w"))
        std::fclose(ready);
}
