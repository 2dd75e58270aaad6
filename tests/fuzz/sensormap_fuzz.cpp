// The sensor catalogue (sensormap.xml of the support folder and an
// administrator's sensormapextensions.xml beside it): any bytes loaded as
// the catalogue, alone or also as its extensions, without a crash, a hang
// or a leak; what was loaded keeps the catalogue's own rules and answers
// every look-up.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GUnitConversions.h"
#include "TestBrains.h"
#include "ZIVASensorMap.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Each look-up scans the catalogue and some build whole lists: the first
// few dozen records are asked about, so that a file of thousands of
// sensors is asked in linear time.
constexpr std::size_t kAsked = 24;

void AskAbout(const std::vector<SSensorRecord>& records)
{
    for (std::size_t i = 0; i < records.size() && i < kAsked; ++i)
    {
        const SSensorRecord& record = records[i];
        FUZZ_CHECK(record.numAutoIDs >= 0, "a negative count of auto-IDs");
        FUZZ_CHECK(record.switchLabels.size() == static_cast<std::size_t>(record.numAutoIDs),
                   "switch labels other than one per auto-ID");
        SSensorRecord found;
        FUZZ_CHECK(ZIVASensorMap::FindSensorRecordByName(record.idName, &found) && found.idName == record.idName,
                   "a record not found by its name");
        if (record.numAutoIDs > 0)
        {
            FUZZ_CHECK(ZIVASensorMap::FindSensorRecordByAutoID(record.baseAutoID, record.channelKind == 1, &found),
                       "a record's first auto-ID claimed by none");
            const long long d = static_cast<long long>(record.baseAutoID) - found.baseAutoID;
            FUZZ_CHECK(d >= 0 && d < found.numAutoIDs, "an auto-ID outside the range of the record found");
        }
        ZIVASensorMap::GetIDNameFromAutoID(record.baseAutoID + (record.baseAutoID < 0 ? 1 : -1), false);
        std::wstring column, shortColumn, units;
        ZIVASensorMap::GetColumnNameEtcFromSensorName(record.idName, &column, &shortColumn, &units);
        ZIVASensorMap::GetShortColumnNameFromColumnName(record.columnName);
        ZIVASensorMap::GetCalibrationUserNames(record.idName);
        if (!record.calibrations.empty())
            ZIVASensorMap::FindCalibrationRecordByUnits(record.idName, record.calibrations.back().units, nullptr);
        ZIVASensorMap::GetSubstituteSensorName(record.idName);
        ZIVASensorMap::IsSensorOrFamilySupportedOnInterface(record, 32);
    }
    for (const SSensorBurnList& entry : ZIVASensorMap::GetBurnTable())
    {
        FUZZ_CHECK(!entry.images.empty(), "a burn-table entry without images");
        unsigned char image[128];
        FUZZ_CHECK(ZIVASensorMap::FindSensorBurnRecord(entry.idName, entry.images.front()[1], image),
                   "an image not found by its sensor number");
    }
    for (const bool analog : {true, false})
    {
        std::vector<std::vector<std::wstring>> entries;
        std::vector<std::wstring> ids;
        ZIVASensorMap::GetChooseSensorPopupNames(analog, 0, &entries, &ids);
        std::size_t leaves = 0;
        for (const std::vector<std::wstring>& entry : entries)
        {
            FUZZ_CHECK(!entry.empty() && entry.size() != 2, "a menu entry of no shape");
            leaves += entry.size() == 1 ? 1 : entry.size() - 1;
        }
        FUZZ_CHECK(leaves == ids.size(), "menu leaves and ID names differ in number");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The data world: loading parses the support folder's unit conversions.
    new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string folder = Fuzz::ScratchFolder();
    Fuzz::WriteBytes(folder + "sensormap.xml", input);
    // Half the inputs are their own extensions: every sensor is read again
    // in modify mode.
    const std::string extensions = folder + "sensormapextensions.xml";
    if (size % 2 == 1)
        Fuzz::WriteBytes(extensions, input);
    else
        std::remove(extensions.c_str());
    ZIVASensorMap::LoadMapFromFolder(GTextUtils::ConvertNarrowToWide(folder));
    AskAbout(ZIVASensorMap::GetSensorRecords());
    ZIVASensorMap::DiscardMap();
    // Each load appends the unit groups again: a run reads them once.
    GUnitConversions::SetUnitGroups({});
    return 0;
}
