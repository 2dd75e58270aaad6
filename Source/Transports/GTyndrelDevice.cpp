/*
 * Runs the motion detector on the shared Wren base, adding a lock around each command and its own
 * conversion from echo time to seconds.
 */
#include "GTyndrelDevice.h"

#include "GTextUtils.h"
#include "GUtils.h"

GTyndrelDevice::GTyndrelDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GWrenBaseDevice(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"Error - GTyndrelDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GTyndrelDevice::GTyndrelDevice", __LINE__);
}

int GTyndrelDevice::SendCmdAndGetResponse(int command, const unsigned char* parameters, int count,
                                          unsigned char* reply, int* replyLength, int timeoutMs)
{
    // Without the lock nothing is sent, and reply and replyLength stay untouched.
    if (!LockFor("GTyndrelDevice::SendCmdAndGetResponse", __LINE__))
        return -1;
    const int result =
        GWrenBaseDevice::SendCmdAndGetResponse(command, parameters, count, reply, replyLength, timeoutMs);
    Unlock();
    return result;
}

std::vector<std::int32_t> GTyndrelDevice::ReadRawMeasurements(int maximum)
{
    return ReadRaw(maximum, "GTyndrelDevice::ReadRawMeasurements", false);
}

double GTyndrelDevice::ConvertRawToValue(std::int32_t raw, int, bool)
{
    // Looked up once, at the first conversion, and kept for the life of the process. With the
    // default, a raw 5000 gives 0.005 + 0.027 = 0.032 s.
    static const double sAdjustment = GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_ADJUST", 0.027);
    return static_cast<double>(raw) * 0.000001 + sAdjustment;
}
