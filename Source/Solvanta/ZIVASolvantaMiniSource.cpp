#include "ZIVASolvantaMiniSource.h"

#include "GFileIO.h"
#include "GSolvantaDevice.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"

namespace
{
const unsigned char kLEDCommand = 29;
const int kLEDReplyLength = 1;
const int kLEDCommandMs = 2000;
const unsigned char kLEDSettings[4][3] = {{0, 192, 16}, {0, 128, 16}, {0, 64, 16}, {0, 0, 4}};
const int kConnectedColour = 1;
const int kFlashColour = 0;
} // namespace

ZIVASolvantaMiniSource::ZIVASolvantaMiniSource(GStdObject* parent) : ZIVASolvantaBaseSource(kTypeCode, parent) {}

ZIVASolvantaMiniSource::~ZIVASolvantaMiniSource() = default;

void ZIVASolvantaMiniSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDSolvantaMiniSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDSolvantaMiniSource, true);
}

bool ZIVASolvantaMiniSource::SetLEDColor(int colour)
{
    if (!GUtils::Assert(colour >= 0 && colour <= 3, __FILE__, "ZIVASolvantaMiniSource::SetLEDColor", __LINE__))
        return false;
    if (!GetSolvantaDevice() || !IsDeviceOpen())
        return false;
    unsigned char reply[kLEDReplyLength] = {};
    int length = kLEDReplyLength;
    return SendCmdAndGetResponse(kLEDCommand, kLEDSettings[colour], 3, reply, &length, kLEDCommandMs, nullptr) == 0;
}

void ZIVASolvantaMiniSource::OpenDevice(const GPortRef* portRef)
{
    ZIVASolvantaBaseSource::OpenDevice(portRef);
    if (IsDeviceOpen())
        SetLEDColor(kConnectedColour);
}

void ZIVASolvantaMiniSource::Identify()
{
    StartIdentifyTimer();
    {
        const StStopDUDActivity stopped;
        for (int i = 0; i < kIdentifyCycles; ++i)
        {
            SetLEDColor(kFlashColour);
            SleepMs(kIdentifyPauseMs);
            SetLEDColor(kConnectedColour);
            SleepMs(kIdentifyPauseMs);
        }
        SetLEDColor(kConnectedColour);
    }
}

bool ZIVASolvantaMiniSource::CheckVersionInNeedOfUpdate()
{
    SetFirmwareVersion(0.0);
    // The DAQ version is the only version a Mini reports.
    mFirmwareVersionText = mVersion.ToString(1);
    return true;
}
