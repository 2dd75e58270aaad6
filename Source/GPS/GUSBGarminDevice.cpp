/*
 * Turns port names into receiver indexes and hands out received packets in order, oldest first.
 */
#include "GUSBGarminDevice.h"

#include <cwctype>

int GUSBGarminDevice::PortIndexOfName(const std::wstring& name)
{
    long number = 0;
    std::size_t at = 0;
    // Stops after seven digits, so a 32-bit long cannot overflow; "12 x" gives 11.
    while (at < name.size() && std::iswdigit(name[at]) && number < 1000000)
        number = number * 10 + (name[at++] - L'0');
    return number > 0 ? static_cast<int>(number - 1) : 0;
}

std::unique_ptr<GUSBGarminDevice::SQueuedPacket> GUSBGarminDevice::PopQueuedPacket()
{
    // Empties the ring first, so a packet just arrived counts too.
    GetQueuedPacketCount();
    std::lock_guard<std::recursive_mutex> lock(mQueueLock);
    if (mPacketQueue.empty())
        return nullptr;
    std::unique_ptr<SQueuedPacket> packet = std::move(mPacketQueue.front());
    mPacketQueue.pop_front();
    return packet;
}

void GUSBGarminDevice::ClearPacketQueue()
{
    std::lock_guard<std::recursive_mutex> lock(mQueueLock);
    mPacketQueue.clear();
}
