// A sensor's DUDChannel block as a document holds it, read alone until the
// controller's own block brings it into document_fuzz. Any bytes read
// without a crash, a hang or a leak; the sensor read names a conversion
// only when it has one, and written again its block reads back whole with
// the same settings.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "TestBrains.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace
{
GApplicationBrain* sBrain;

// The nesting depth is a static shared by successive writes, so it goes back to 0 first and each
// block starts from the same depth whatever was written before.
std::wstring Written(ZIVASensor& sensor)
{
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(12);
    GFileIO::sNestingDepth = 0;
    sensor.WriteToXDUDStream(stream);
    return stream.str();
}

// False when the first tag is not a DUDChannel, which leaves the sensor as it was passed in, or
// when the reader met an error on the way, which can leave it partly read.
bool Read(const std::wstring& text, ZIVASensor& sensor)
{
    std::wistringstream stream(text);
    GFileIO reader(stream, 0, L"fuzz");
    if (reader.GetNextTag() != GFileIO::kTagDUDChannel)
        return false;
    sensor.ReadFromFile(reader);
    return !reader.HasReadError();
}

// Two sensors count as the same when these texts match. The six settings from manual setup on
// print with nothing between them: 1, 0, 0, 0, 1, 0 gives "100010". Column IDs enter only by their
// number, capped, so two counts above the cap look alike.
std::wstring Describe(const ZIVASensor& sensor)
{
    std::wostringstream text;
    // Keeps digit grouping of the global locale out of the numbers.
    text.imbue(std::locale::classic());
    text.precision(17);
    text << sensor.GetChannelIndex() << L" [" << sensor.GetIDName() << L"] " << sensor.GetManualSetup()
         << sensor.GetReverse() << sensor.GetX4Mode() << sensor.GetResetOnCollect() << sensor.GetTrigger()
         << sensor.GetZeroDefault() << L" " << sensor.GetSourceID() << L" " << sensor.GetUnitConversionIndex()
         << L" [" << sensor.GetPhotogateUnits() << L"] "
         << std::min(sensor.GetColumnIDs().size(), ZIVASensor::kMaxDocumentMatches);
    return text.str();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kMainWindow));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::wstring text = GTextUtils::ConvertNarrowToWide(input);
    ZIVASensor sensor;
    GStdObject::BeginIDRemapping();
    // The result is ignored: a sensor left unread or half read must pass the checks below too.
    Read(text, sensor);
    GStdObject::EndIDRemapping();

    const int index = sensor.GetUnitConversionIndex();
    // With three entries, -1 and 0 to 2 pass, 3 does not.
    FUZZ_CHECK(index == -1 ||
                   (index >= 0 && static_cast<std::size_t>(index) < sensor.GetUnitConversionEntries().size()),
               "a conversion index of no entry: " + std::to_string(index) + "\ninput: " + Fuzz::Show(input));

    const std::wstring written = Written(sensor);
    ZIVASensor again;
    // Set before the read, so the block is read against the same map record as the first sensor
    // holds.
    again.SetSensorMapRecord(sensor.GetSensorMapRecord());
    FUZZ_CHECK(Read(written, again), "the written block reads with an error: " + Fuzz::Show(written));
    const std::wstring first = Describe(sensor);
    const std::wstring second = Describe(again);
    FUZZ_CHECK(first == second, "written and read back differs\ninput: " + Fuzz::Show(input) + "\n" +
                                    Fuzz::ShowDifference(first, second));
    return 0;
}
