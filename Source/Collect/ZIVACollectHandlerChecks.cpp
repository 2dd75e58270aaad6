// Whether the chosen collection mode can work with the sensors of the
// handler's source. The answers are texts: empty accepts, anything else is
// what the user is told; the checks change nothing.

#include "ZIVACollectHandler.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

namespace
{
// Sensor-map type codes.
const int kPhotogateType = 7;
const int kDigitalCountType = 10;
const int kDigitalOutType = 12;

// Does nothing when there is no text or the placeholder's own string is empty, so an accepting
// empty answer stays empty and ReplaceAll never gets an empty search string.
std::wstring Replaced(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& description)
{
    const std::wstring placeholder = GTextUtils::GetStringByKey(placeholderKey);
    if (text.empty() || placeholder.empty())
        return text;
    return GTextUtils::ReplaceAll(text, placeholder, description);
}

std::wstring Describe(const ZIVASource* source)
{
    return source ? source->GetSourceDescription(false) : std::wstring();
}
} // namespace

// Without looking at the sensors, modes 3 and 4 are refused outright and the other modes accepted.
// A missing record is accepted too, as there is nothing to judge.
std::wstring ZIVACollectHandler::CheckConfigForCollect(const GCollectionRecord* record, bool)
{
    if (!record)
        return std::wstring();
    switch (record->GetCollectMode())
    {
    case 3:
        return Replaced(GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_NO_DIGIN_PROBE"),
                        L"ZUZI_CHECK_CONFIG_COLLECT_SOURCE_SUB", Describe(mSource));
    case 4:
        return Replaced(GTextUtils::GetStringByKey(L"ZUZI_FULLSPECTRUM_ERROR"), L"ZUZI_CHECK_CONFIG_COLLECT_SOURCE_SUB",
                        Describe(mSource));
    default:
        return std::wstring();
    }
}

// Counts the photogates and notes a digital counter among this source's sensors, then lets the
// mode decide which of them matter. The first objection found becomes the answer, and placeholders
// are filled in at the end.
std::wstring ZIVACollectHandler::CheckDigitalConfigForCollect(const GCollectionRecord* record)
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "ZIVACollectHandler::CheckDigitalConfigForCollect", __LINE__) ||
        !record)
        return std::wstring();
    const ZIVABrain* controller = GetDUDBrain(false);
    std::vector<ZIVASensor*> digital;
    // Without a controller the list stays empty: mode 3 then reports a missing probe, while modes
    // 1 and 2 accept.
    if (controller)
        controller->GetSensorPtrVector(digital, 6, mSource->GetID());
    bool radiation = false;
    int photogates = 0;
    for (const ZIVASensor* sensor : digital)
    {
        radiation = radiation || sensor->GetSensorTypeCode() == kDigitalCountType;
        if (sensor->GetSensorTypeCode() == kPhotogateType)
            ++photogates;
    }

    std::wstring text;
    switch (record->GetCollectMode())
    {
    case 3:
        // The order sets which message wins: a counter together with two photogates gives the
        // counter's text. A single photogate is accepted in this mode.
        if (digital.empty())
            text = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_NO_DIGIN_PROBE");
        else if (radiation)
            text = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_RAD");
        else if (photogates > 1)
            text = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_TOO_MANY_PG");
        break;
    case 1:
        if (photogates > 0)
            text = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_EWE");
        break;
    case 2:
        if (photogates > 0)
            text = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_SELECTED_EVENTS");
        break;
    case 0:
        if (record->GetContinuous())
        {
            std::vector<ZIVASensor*> sensors;
            if (controller)
                controller->GetSensorPtrVector(sensors, static_cast<ZIVABrain::SensorType>(kDigitalOutType),
                                               mSource->GetID());
            // Both lists are searched, since either kind of offending sensor, a photogate or a
            // heat pulser, rules out a continuous run.
            sensors.insert(sensors.end(), digital.begin(), digital.end());
            for (const ZIVASensor* sensor : sensors)
                if (sensor->GetSensorTypeCode() == kPhotogateType || sensor->IsHeatPulser())
                {
                    text = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_CONTINUOUS_NOT_ALLOWED");
                    break;
                }
        }
        else if (!digital.empty() && controller)
        {
            // Digital sensors are timed from their own start: a source with
            // sensors that starts later cannot be kept in step with them.
            std::vector<int> ids;
            controller->GetDUDSourceIDs(ids, 0);
            const unsigned own = mSource->GetStartSynchronizationDelay();
            for (int id : ids)
            {
                // The source is not compared with itself; only the others can be out of step with
                // it.
                if (id == mSource->GetID())
                    continue;
                ZIVASource* other = controller->GetSourceByID(id, false);
                if (!GUtils::Assert(other != nullptr, __FILE__, "ZIVACollectHandler::CheckDigitalConfigForCollect",
                                    __LINE__))
                    continue;
                // Only a strictly longer delay counts, and only on a source that has sensors. With
                // an own delay of 100, another source at 150 is refused and one at 100 accepted.
                if (controller->GetNumSensors(id) > 0 && other->GetStartSynchronizationDelay() > own)
                {
                    text = Replaced(GTextUtils::GetStringByKey(L"ZUZI_DIGRT_ERROR_TIME_BASED_BAD_SYNC"),
                                    L"ZUZI_DIGITALRT_SECOND_SOURCE_SUB", Describe(other));
                    // Leaves the loop only, so the message names the first source that starts too
                    // late and control goes on to the test below.
                    break;
                }
            }
        }
        // The further time-based check is asked only when nothing was found above, so it cannot
        // overwrite an earlier objection.
        if (text.empty())
            text = CheckDigitalTimeBasedConfig(record);
        break;
    case 4:
        text = Replaced(GTextUtils::GetStringByKey(L"ZUZI_FULLSPECTRUM_ERROR"), L"ZUZI_CHECK_CONFIG_COLLECT_SOURCE_SUB",
                        Describe(mSource));
        break;
    default:
        break;
    }
    // The texts the general check shares name the source their own way.
    text = Replaced(text, L"ZUZI_CHECK_CONFIG_COLLECT_SOURCE_SUB", Describe(mSource));
    // This runs for all modes, because the texts picked in the switch may still hold the
    // placeholder. Where it does not occur, the text passes through unchanged.
    return Replaced(text, L"ZUZI_DIGITALRT_SOURCE_SUB", Describe(mSource));
}

// Accepts whatever record it is given, so here a time-based run is refused only by the checks made
// before this call.
std::wstring ZIVACollectHandler::CheckDigitalTimeBasedConfig(const GCollectionRecord*)
{
    return std::wstring();
}
