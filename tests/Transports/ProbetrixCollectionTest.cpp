// A whole Probetrix run over the simulated NI-DAQmx library: the controller
// makes the source on an attached device, identification names its sensors,
// and a timed run through the Probetrix handler fills each sensor's column
// from its own channel.
#include "ProbetrixSourceFixture.h"
#include "TraceCapture.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "SAutoIDValue.h"
#include "ZIVACollectHandlerProbetrix.h"

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

using namespace probetrix_test;

using ProbetrixCollection = ProbetrixSources;

TEST_F(ProbetrixCollection, ATimedRunFillsEachSensorsColumnFromItsOwnChannel)
{
    mDAQmx.AddDevice(Name("run"));
    // A 5 V sensor (33 kilohms) on channels 1 and 3, nothing on 2 and 4.
    mDAQmx.SetResistorReadings(0, 23942, 4010, 35086);
    mDAQmx.SetResistorReadings(2, 23942, 4010, 35086);
    mDAQmx.SetSource(Channel("/_sensor0_5V", "run"), [](std::uint64_t k) { return 1.0 + double(k); });
    mDAQmx.SetSource(Channel("/_sensor2_5V", "run"), [](std::uint64_t k) { return 1000.0 + double(k); });
    const int id = C().CreateDUDSource(ZIVAProbetrixSource::kSourceType, Port("run"));
    auto* source = dynamic_cast<PacedProbetrix*>(C().GetSourceByID(id, false));
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    ASSERT_NE(nullptr, dynamic_cast<ZIVACollectHandlerProbetrix*>(source->GetCollectHandler(0)));

    std::vector<SAutoIDValue> found;
    source->AutoIDAllChannels(found, true);
    ASSERT_EQ(4u, found.size());
    EXPECT_EQ(L"FIVE", found[0].sensorIDName);
    EXPECT_EQ(L"", found[1].sensorIDName);
    EXPECT_EQ(L"FIVE", found[2].sensorIDName);
    // Channel 3 first: its values come first in each scan.
    ASSERT_TRUE(C().ConnectSensorToChannel(id, 3, found[2].sensorIDName, found[2].autoIDValue, false));
    ASSERT_TRUE(C().ConnectSensorToChannel(id, 1, found[0].sensorIDName, found[0].autoIDValue, false));
    GMessenger::ClearPendingMessages();

    Record().SetCollectMode(0);
    Record().SetDeltaT(0.01);
    Record().SetDuration(1.0);
    Record().SetSampleAtZero(true);
    TraceCapture traces;
    ASSERT_EQ(0, C().StartCollection(true)) << GTextUtils::ConvertWideToNarrow(traces.Text());
    const auto clocks = mDAQmx.Calls("DAQmxCfgSampClkTiming");
    ASSERT_FALSE(clocks.empty());
    EXPECT_DOUBLE_EQ(100.0, clocks.back().arguments[0]);

    // The device makes one scan per 10 ms of the run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (C().IsCollecting() && std::chrono::steady_clock::now() < limit)
    {
        mClock.Advance(10);
        mDAQmx.AddAvailable(1);
        C().Message(295, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(C().IsCollecting()) << GTextUtils::ConvertWideToNarrow(traces.Text());

    ZIVASensor* one = C().GetSensorForChannelIndex(id, 1);
    ZIVASensor* three = C().GetSensorForChannelIndex(id, 3);
    const GColumn* first = mLatest->GetColumn(C().GetColumnIDForChannel(id, 1));
    const GColumn* third = mLatest->GetColumn(C().GetColumnIDForChannel(id, 3));
    ASSERT_TRUE(one && three && first && third);
    const std::uint32_t rows = first->GetNumCells();
    EXPECT_EQ(101u, rows);
    ASSERT_EQ(rows, third->GetNumCells());
    // Raw values of channel 1 rise by one a scan; channel 3's stand 999
    // above them in the same scan.
    const double start = first->GetValueAt(0);
    for (std::uint32_t k = 0; k < rows; ++k)
    {
        const double raw = 1.0 + double(k) + (start - one->CalibrateValue(1.0)) / 2.0;
        ASSERT_DOUBLE_EQ(one->CalibrateValue(raw), first->GetValueAt(k)) << "row " << k;
        ASSERT_DOUBLE_EQ(three->CalibrateValue(raw + 999.0), third->GetValueAt(k)) << "row " << k;
    }

    // The document keeps the Probetrix's element; read back, it starts
    // offline on the same port name.
    std::wostringstream saved;
    saved.imbue(GFileNumberFacet::GetFileLocale());
    GFileIO::sNestingDepth = 0;
    source->WriteToXDUDStream(saved);
    const std::wstring text = saved.str();
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDProbetrixSource)));
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatEndTag(GFileIO::kTagDUDProbetrixSource)));
    C().DestroyDUDSource(id, true);
    GMessenger::ClearPendingMessages();
    std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + text +
                               GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
    GStdObject::BeginIDRemapping();
    Srv().ReadFromFile(reader);
    GStdObject::EndIDRemapping();
    EXPECT_FALSE(reader.HasReadError());
    const std::vector<int> ids = Srv().GetDUDSourceIDs(ZIVAProbetrixSource::kSourceType);
    ASSERT_EQ(1u, ids.size());
    ZIVASource* read = C().GetSourceByID(ids[0], false);
    ASSERT_NE(nullptr, dynamic_cast<ZIVAProbetrixSource*>(read));
    EXPECT_EQ(nullptr, read->GetDeviceIO());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("run")), read->GetPortRef().GetDisplayName());
}

// The server's own row for the family makes the real source.
TEST_F(ProbetrixCollection, TheSourceServerMakesProbetrixSources)
{
    std::unique_ptr<GDataSource> made(Srv().GSourceServer::NewSource(ZIVAProbetrixSource::kSourceType, nullptr));
    EXPECT_NE(nullptr, dynamic_cast<ZIVAProbetrixSource*>(made.get()));
}
