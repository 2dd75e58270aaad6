// The source server: its factory, the device and calculator sources it
// makes, its document block (device sources through the controller, sources
// that cannot be made passed over), the undo block and its debug trace.
#include "AssertionTesting.h"
#include "DeviceSourceFixture.h"
#include "LinkPeer.h"
#include "ScopedIDCounter.h"
#include "TestDeviceSource.h"

#include "GDUDDCUSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFFTSource.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMainWindow.h"
#include "GPortRef.h"
#include "GTICalculatorSourceZ80.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVAInterface.h"
#include "ZIVAWattsUpSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
class SourceServer : public DeviceSourceFixture
{
protected:
    explicit SourceServer(bool windowless = false) : DeviceSourceFixture(windowless) {}

    std::wstring Write(bool forUndo)
    {
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        GFileIO::sNestingDepth = 0;
        if (forUndo)
            Server().WriteForUndo(stream);
        else
            Server().WriteToXDUDStream(stream);
        return stream.str();
    }
    // Reads a DataSourceServer block with the content, as a document read
    // does; the traces written meanwhile.
    std::wstring Read(const std::wstring& content)
    {
        const std::wstring text = GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + content +
                                  GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer);
        std::wistringstream stream(text);
        std::wostringstream traces;
        GUtils::SetDebugDumpStream(&traces);
        GFileIO reader(stream, 0, L"test");
        EXPECT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
        GStdObject::BeginIDRemapping();
        Server().ReadFromFile(reader);
        mSourceIDChanges = Controller().GetSourceIDChanges();
        GStdObject::EndIDRemapping();
        GUtils::SetDebugDumpStream(nullptr);
        EXPECT_FALSE(reader.HasReadError());
        return traces.str();
    }
    static std::wstring Tag(int tag, const std::wstring& content)
    {
        return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
    }
    template <typename T> std::vector<T*> ChildrenOf() const
    {
        std::vector<T*> found;
        GSourceServer& server = *GetAppBrain()->GetSourceServer();
        for (int i = 0; i < server.GetChildCount(); ++i)
            if (auto* child = dynamic_cast<T*>(server.GetChildPtrFromIndex(i)))
                found.push_back(child);
        return found;
    }

    std::vector<std::pair<int, int>> mSourceIDChanges;
};

// The main-window model makes no interface windows.
class WindowlessSourceServer : public SourceServer
{
protected:
    WindowlessSourceServer() : SourceServer(true) {}
};

// A source that records the messages it receives.
class RecordingSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        return TestDeviceSource::Message(message, data);
    }
    std::vector<int> mMessages;
};
} // namespace

// --- The factory ---

TEST_F(SourceServer, TheFactoryMakesTheClassOfEachTypeCodeAndNothingForOthers)
{
    const struct
    {
        int type;
        const char* className;
    } cases[] = {{17, nullptr},
                 {18, "GTICalculatorSourceZ80"},
                 {19, "GTICalculatorSource68k"},
                 {20, "GTICalculatorSourceCBL2"},
                 {21, "GTICalculatorSourceCBL"},
                 {22, "GTICARSSource"},
                 {23, nullptr},
                 {24, "GTITarvikImportSource"},
                 {27, "GHistogramSource"},
                 {28, "GFFTSource"},
                 {29, nullptr},
                 {30, nullptr},
                 {31, nullptr},
                 {32, "ZIVATarvikSource"},
                 {34, "ZIVAMiniGCSource"},
                 {38, "ZIVASpectrometerSource"},
                 {40, "GDUDDCUSource"},
                 {47, nullptr},
                 {99, nullptr}};
    for (const auto& c : cases)
    {
        std::unique_ptr<GDataSource> made(Server().NewSource(c.type, &Server()));
        if (!c.className)
        {
            EXPECT_EQ(nullptr, made) << c.type;
            continue;
        }
        ASSERT_NE(nullptr, made) << c.type;
        EXPECT_STREQ(c.className, made->GetClassName()) << c.type;
        EXPECT_EQ(c.type, made->GetType());
        EXPECT_EQ(-1, Server().GetChildIndexFromID(made->GetID())) << "not registered by the factory";
    }
}

TEST_F(SourceServer, NewDUDSourceRegistersTheFamiliesItHasAndNothingElse)
{
    const int tarvik = Server().NewDUDSource(32, nullptr);
    ASSERT_NE(0, tarvik);
    EXPECT_EQ(&Server(), GStdObject::GetObjectPtrFromID(tarvik)->GetParent());
    EXPECT_NE(-1, Server().GetChildIndexFromID(tarvik));
    EXPECT_EQ(1u, ChildrenOf<ZIVASource>().size());

    const int unit = Server().NewDUDSource(40, nullptr);
    EXPECT_EQ(1u, ChildrenOf<GDUDDCUSource>().size());
    EXPECT_EQ(unit, ChildrenOf<GDUDDCUSource>()[0]->GetID());

    // The last family of the range: a power meter connected from Connect Interface.
    const int meter = Server().NewDUDSource(46, nullptr);
    ASSERT_NE(0, meter);
    EXPECT_NE(nullptr, dynamic_cast<ZIVAWattsUpSource*>(GStdObject::GetObjectPtrFromID(meter)));

    EXPECT_ASSERTION(Server().NewDUDSource(25, nullptr), "GSourceServer::NewDUDSource");
    EXPECT_ASSERTION(Server().NewDUDSource(47, nullptr), "GSourceServer::NewDUDSource");
}

TEST_F(SourceServer, TheCalculatorSourceFollowsTheLinkAndTheModelCode)
{
    const struct
    {
        int portType;
        int linkKind;
        int model;
        const char* className;
        int type;
    } cases[] = {{GPortRef::kSerial, 0, 66, "GTICalculatorSourceCBL2", 20},
                 {GPortRef::kSerial, 0, 254, "GTITarvikImportSource", 24},
                 {GPortRef::kUSB, 3, 254, "GTITarvikImportSource", 24},
                 {GPortRef::kSerial, 0, 152, "GTICalculatorSource68k", 19},
                 {GPortRef::kSerial, 0, 136, "GTICalculatorSource68k", 19},
                 {GPortRef::kSerial, 0, 16, "GTICalculatorSourceCBL", 21},
                 {GPortRef::kSerial, 0, 7, "GTICalculatorSourceZ80", 18},
                 {GPortRef::kUSB, 5, 66, "GTICARSSource", 22},
                 {GPortRef::kUSB, 3, 66, nullptr, 0}};
    for (const auto& c : cases)
    {
        GPortRef port(c.portType, L"port", L"port");
        port.SetLinkKind(c.linkKind);
        port.SetDeviceKind(static_cast<unsigned char>(c.model));
        const int before = Server().GetChildCount();
        std::wostringstream traces;
        GUtils::SetDebugDumpStream(&traces);
        // No calculator's or Tarvik's port opens here: the source stays,
        // but is no answer.
        const int made = Server().NewTICalculatorSource(&port);
        GUtils::SetDebugDumpStream(nullptr);
        if (!c.className)
        {
            EXPECT_EQ(before, Server().GetChildCount()) << c.model;
            EXPECT_NE(std::wstring::npos, traces.str().find(L"Unknown calculator link kind 3"));
            continue;
        }
        ASSERT_EQ(before + 1, Server().GetChildCount()) << c.model;
        GStdObject* source = Server().GetChildPtrFromIndex(before);
        EXPECT_EQ(0, made) << c.model;
        EXPECT_STREQ(c.className, source->GetClassName()) << c.model;
        EXPECT_EQ(c.type, source->GetType()) << c.model;
    }
    EXPECT_EQ(0, Server().NewTICalculatorSource(nullptr));
    // No calculator answers on a port that does not open.
    GPortRef port(GPortRef::kSerial, L"port", L"port");
    EXPECT_EQ(0, Server().FindAndCreateCalculator(&port));

    // A TI-83 Plus on a serial port answers the first ready check: its source
    // is made and finds it again.
    LinkPeer calculator({"73"});
    GPortRef serial = calculator.SerialPort();
    const int made = Server().FindAndCreateCalculator(&serial);
    ASSERT_NE(0, made);
    auto* source = dynamic_cast<GTICalculatorSourceZ80*>(GStdObject::GetObjectPtrFromID(made));
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(0x73, source->GetMachineID());
    EXPECT_EQ(0x73, serial.GetDeviceKind());
}

// --- Writing ---

TEST_F(SourceServer, DeviceSourcesWithoutSensorsAreNotSavedAndNoneGoIntoAnUndoStep)
{
    TestDeviceSource* used = AddDeviceSource(32);
    used->SetSerialNumber(L"WithSensor");
    TestDeviceSource* bare = AddDeviceSource(32);
    bare->SetSerialNumber(L"WithoutSensor");
    auto* fft = new GFFTSource(&Server());
    Server().AddSource(fft);
    Controller().AddSensor(used->GetID(), 1);

    const std::wstring saved = Write(false);
    EXPECT_NE(std::wstring::npos, saved.find(L"WithSensor"));
    EXPECT_EQ(std::wstring::npos, saved.find(L"WithoutSensor"));
    EXPECT_NE(std::wstring::npos, saved.find(GFileIO::FormatStartTag(GFileIO::kTagFFTSource)));

    const std::wstring undo = Write(true);
    EXPECT_EQ(std::wstring::npos, undo.find(L"WithSensor"));
    EXPECT_EQ(std::wstring::npos, undo.find(L"WithoutSensor"));
    EXPECT_NE(std::wstring::npos, undo.find(GFileIO::FormatStartTag(GFileIO::kTagFFTSource)));

    // Restoring an undo step replaces only the other sources.
    const int fftID = fft->GetID();
    Server().DeleteDataSourcesForUndo();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(fftID));
    EXPECT_EQ(2u, ChildrenOf<ZIVASource>().size());
}

// --- Reading ---

TEST_F(SourceServer, ADeviceBlockMakesAnOfflineSourceThroughTheControllerWithItsWindow)
{
    const std::wstring traces =
        Read(Tag(GFileIO::kTagID, L"77") +
             Tag(GFileIO::kTagDUDTarvikSource,
                 Tag(GFileIO::kTagID, L"5000") + Tag(GFileIO::kTagDUDSerialNumber, L"T1") +
                     Tag(GFileIO::kTagDUDPortRef,
                         GTextUtils::EscapeCharacters(L"<PortRef PortType=\"2\" Location=\"7\" DisplayName=\"USB 7\" />",
                                                      true))));
    // The server keeps its own ID.
    EXPECT_EQ(13, Server().GetID());
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(77));

    const std::vector<ZIVASource*> sources = ChildrenOf<ZIVASource>();
    ASSERT_EQ(1u, sources.size());
    ZIVASource* source = sources[0];
    EXPECT_STREQ("ZIVATarvikSource", source->GetClassName());
    EXPECT_EQ(5000, source->GetID());
    EXPECT_EQ(L"T1", source->GetSerialNumber());
    EXPECT_EQ(GPortRef::kNoPort, source->GetPortRef().GetPortType());
    EXPECT_EQ(L"USB 7", source->GetPortRef().GetDisplayName());
    // The window made with the source follows it to its written ID.
    ZIVAInterface* window = Brain().GetMainWindow()->GetDUDInterface(5000);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(mSourceIDChanges.empty());
    EXPECT_EQ(std::wstring::npos, traces.find(L"passed over"));
}

TEST_F(SourceServer, ASourceRenumberedWhileReadingIsRecordedForItsSensors)
{
    // Another kind of object holds the written ID.
    GDataSet* holder = nullptr;
    {
        ScopedIDCounter counter(5000);
        holder = Brain().GetDataWorld()->CreateDataSet(L"Holder");
    }
    ASSERT_NE(nullptr, holder);
    ASSERT_EQ(5000, holder->GetID());

    Read(Tag(GFileIO::kTagDUDTarvikSource, Tag(GFileIO::kTagID, L"5000")));
    const std::vector<ZIVASource*> sources = ChildrenOf<ZIVASource>();
    ASSERT_EQ(1u, sources.size());
    const int id = sources[0]->GetID();
    EXPECT_NE(5000, id);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{5000, id}}), mSourceIDChanges);
    EXPECT_NE(nullptr, Brain().GetMainWindow()->GetDUDInterface(id));
}

TEST_F(SourceServer, DeviceBlocksAreReadBesideTheOtherSourcesBlocks)
{
    // Every device family of the range now has its source, the power meter's last.
    Read(Tag(GFileIO::kTagDUDWattsUpSource,
                 Tag(GFileIO::kTagID, L"600") + Tag(GFileIO::kTagDUDSerialNumber, L"W")) +
             Tag(GFileIO::kTagCalcColumnSource, Tag(GFileIO::kTagID, L"601")) +
             Tag(GFileIO::kTagDUDDCUSource, Tag(GFileIO::kTagID, L"602")) +
             Tag(GFileIO::kTagDUDTarvikSource, Tag(GFileIO::kTagID, L"603")));
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(601));
    ASSERT_EQ(1u, ChildrenOf<GDUDDCUSource>().size());
    EXPECT_EQ(602, ChildrenOf<GDUDDCUSource>()[0]->GetID());
    // The meter's and the Tarvik's blocks on either side are read whole.
    ASSERT_EQ(2u, ChildrenOf<ZIVASource>().size());
    EXPECT_NE(nullptr, dynamic_cast<ZIVAWattsUpSource*>(GStdObject::GetObjectPtrFromID(600)));
    EXPECT_NE(nullptr, dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(603)));
}

TEST_F(WindowlessSourceServer, ADeviceSourceWithoutAWindowIsReadAllTheSame)
{
    const std::wstring traces = Read(Tag(GFileIO::kTagDUDTarvikSource,
                                         Tag(GFileIO::kTagID, L"5000") + Tag(GFileIO::kTagDUDSerialNumber, L"T1")));
    EXPECT_NE(std::wstring::npos, traces.find(L"No interface window")) << GTextUtils::ConvertWideToNarrow(traces);
    const std::vector<ZIVASource*> sources = ChildrenOf<ZIVASource>();
    ASSERT_EQ(1u, sources.size());
    EXPECT_EQ(5000, sources[0]->GetID());
    EXPECT_EQ(L"T1", sources[0]->GetSerialNumber());
}

// --- Messages ---

TEST_F(SourceServer, DebugTracesGoToTheSourcesAndTheServerTracesItselfOnlyWhenAsked)
{
    auto* first = AddDeviceSource<RecordingSource>(32);
    auto* second = AddDeviceSource<RecordingSource>(33);
    const std::wstring serverLine = L" ID: 13 ";
    {
        std::wostringstream traces;
        GUtils::SetDebugDumpStream(&traces);
        EXPECT_EQ(0, Server().Message(57, nullptr));
        GUtils::SetDebugDumpStream(nullptr);
        EXPECT_EQ(std::wstring::npos, traces.str().find(serverLine)) << GTextUtils::ConvertWideToNarrow(traces.str());
        EXPECT_NE(std::wstring::npos, traces.str().find(L" ID: " + std::to_wstring(second->GetID()) + L" "));
    }
    EXPECT_EQ(std::vector<int>{57}, first->mMessages);
    EXPECT_EQ(std::vector<int>{57}, second->mMessages);
    {
        std::wostringstream traces;
        GUtils::SetDebugDumpStream(&traces);
        Server().DebugTrace();
        GUtils::SetDebugDumpStream(nullptr);
        EXPECT_NE(std::wstring::npos, traces.str().find(serverLine));
    }
    EXPECT_EQ((std::vector<int>{57, 57}), first->mMessages);
    EXPECT_EQ((std::vector<int>{57, 57}), second->mMessages);
}
