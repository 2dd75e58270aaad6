// A scope around the reading of an object and other long operations. On
// this platform it has nothing to set up or release.
#pragma once

class GAutoPool
{
public:
    GAutoPool() = default;
    ~GAutoPool() = default;
    GAutoPool(const GAutoPool&) = delete;
    GAutoPool& operator=(const GAutoPool&) = delete;
};
