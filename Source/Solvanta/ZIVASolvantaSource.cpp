#include "ZIVASolvantaSource.h"

#include "GApplicationBrain.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerSolvantaAudio.h"
#include "ZIVASensor.h"

ZIVASolvantaSource::ZIVASolvantaSource(GStdObject* parent) : ZIVASolvantaBaseSource(kTypeCode, parent) {}

void ZIVASolvantaSource::DUDCreateCollectHandler()
{
    std::vector<ZIVASensor*> microphones;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(microphones, std::wstring(L"ZJQMIC"), GetID());
    if (microphones.empty())
    {
        ZIVASolvantaBaseSource::DUDCreateCollectHandler();
        return;
    }
    const StStopDUDActivity stopped;
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerSolvantaAudio(this));
}

// --- The audio child: not reachable until the handhelds' library is wired in ---

int ZIVASolvantaSource::SendAudioCmdNoWait(unsigned char, const unsigned char*, int, int)
{
    return -1;
}

int ZIVASolvantaSource::GetNextAudioResponse(unsigned char*, int*, unsigned char*, bool*,
                                             const unsigned char*, int, const bool*)
{
    return -1;
}

int ZIVASolvantaSource::GetAudioMeasurementsAvailable(int)
{
    return -1;
}

int ZIVASolvantaSource::ReadMeasurementsAudio(int, int*, std::int64_t*, int, int* got)
{
    if (got)
        *got = 0;
    return -1;
}

int ZIVASolvantaSource::SetAudioPeriod(double)
{
    return -1;
}

bool ZIVASolvantaSource::SendAudioChannelMask()
{
    return false;
}

bool ZIVASolvantaSource::StopAudioMeasurements()
{
    return false;
}
