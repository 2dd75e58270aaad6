#include "GUtils.h"

#include <chrono>
#include <thread>

// --- Folders, system facts and byte conversions ---

void GUtils::Sleep(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
