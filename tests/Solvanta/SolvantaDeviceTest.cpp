// The Solvanta device over the RKIO library: listing the units, opening a
// unit and its child services, the library's locks, and closing.
#include "SolvantaFixture.h"

#include "ModalDialogs.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <filesystem>
#include <fstream>
#include <thread>

using namespace solvanta_test;

namespace
{
using Names = std::vector<std::wstring>;
using Strings = std::vector<std::string>;

// The calls of the log whose name is one of the names, as "name text/handle".
Strings Only(const std::vector<FakeRKIO::Call>& calls, const std::set<std::string>& names)
{
    Strings kept;
    for (const FakeRKIO::Call& call : calls)
        if (names.count(call.name))
            kept.push_back(call.name);
    return kept;
}
} // namespace

TEST_F(SolvantaUnits, ListingNamesTheUnitsOfTheKindPassingOverUnreadableEntries)
{
    mLibrary.AddUnit(5, "sol-a");
    mLibrary.AddUnit(5, "sol-b").entryFails = true;
    mLibrary.AddUnit(5, "sol-c");
    mLibrary.AddUnit(12, "mini-a");
    mLibrary.AddUnit(8, "sol-a-files", "sol-a");

    EXPECT_EQ((Names{L"sol-a", L"sol-c"}), GSolvantaDevice::GetDeviceNames(0));
    const auto signature = mLibrary.Calls("GetListSignature");
    ASSERT_EQ(1u, signature.size());
    EXPECT_EQ(FakeRKIO::kLibrary, signature[0].handle);
    EXPECT_EQ((std::vector<double>{5, 1, 0}), signature[0].arguments) << "type, 1, no reserved pointer";
    ASSERT_EQ(1, mLibrary.Count("OpenDeviceList"));
    EXPECT_EQ(5.0 + 0x5EED0000u, mLibrary.Calls("OpenDeviceList")[0].arguments[1]) << "the signature of 8";
    EXPECT_EQ((Strings{"GetListSignature", "OpenDeviceList", "GetDeviceListEntry", "GetDeviceListEntry",
                       "GetDeviceListEntry", "CloseDeviceList"}),
              mLibrary.Names());
    EXPECT_EQ(220.0, mLibrary.Calls("GetDeviceListEntry")[0].arguments[1]);

    // Any kind but 0 lists the Minis.
    EXPECT_EQ((Names{L"mini-a"}), GSolvantaDevice::GetDeviceNames(2));
    EXPECT_EQ((Names{L"mini-a"}), GSolvantaDevice::GetDeviceNames(1));
}

TEST_F(SolvantaUnits, EveryListIsClosedEvenAnEmptyOrAbsentOne)
{
    // No unit of the type: an empty list; then a library without a list.
    EXPECT_TRUE(GSolvantaDevice::GetDeviceNames(0).empty());
    mLibrary.Fail("OpenDeviceList", 0);
    EXPECT_TRUE(GSolvantaDevice::GetDeviceNames(1).empty());
    EXPECT_EQ(2, mLibrary.Count("OpenDeviceList"));
    const auto closes = mLibrary.Calls("CloseDeviceList");
    ASSERT_EQ(2u, closes.size());
    EXPECT_NE(0u, closes[0].handle);
    EXPECT_EQ(0u, closes[1].handle);
    EXPECT_EQ(0, mLibrary.Count("GetDeviceListEntry"));
}

TEST_F(SolvantaUnits, ANameThatFillsTheBufferEndsThere)
{
    const std::string longName(240, 'n');
    mLibrary.AddUnit(5, longName);
    EXPECT_EQ((Names{Wide(longName.substr(0, 220))}), GSolvantaDevice::GetDeviceNames(0));
}

TEST_F(SolvantaUnits, ANameStaysAMiniNameUntilTheNextListingOfKindOne)
{
    FakeRKIO::Unit& mini = mLibrary.AddUnit(12, "mini-keep");
    mLibrary.AddUnit(5, "sol-keep");
    GSolvantaDevice::GetDeviceNames(1);
    EXPECT_TRUE(GSolvantaDevice::IsMiniDeviceName(L"mini-keep"));
    EXPECT_FALSE(GSolvantaDevice::IsMiniDeviceName(L"sol-keep"));
    // The controller makes its source type from it.
    EXPECT_EQ(44, C().DetermineSourceTypeFromPortRef(Port("mini-keep", true)));
    EXPECT_EQ(43, C().DetermineSourceTypeFromPortRef(Port("sol-keep", false)));

    mini.entryFails = true;
    GSolvantaDevice::GetDeviceNames(0);
    GSolvantaDevice::GetDeviceNames(2);
    EXPECT_TRUE(GSolvantaDevice::IsMiniDeviceName(L"mini-keep")) << "only kind 1 renews the names";
    GSolvantaDevice::GetDeviceNames(1);
    EXPECT_FALSE(GSolvantaDevice::IsMiniDeviceName(L"mini-keep"));
}

TEST_F(SolvantaUnits, AMiniOpensWithItsMainHandleOnly)
{
    Unit* mini = Make("mini-open", true);
    mLibrary.AddUnit(8, "mini-open-files", "mini-open");
    ASSERT_TRUE(mini->IsDeviceOpen());
    EXPECT_NE(0u, Main(mini));
    EXPECT_EQ(0u, Device(mini)->GetRKIOFTLDeviceHandle());
    EXPECT_EQ(0, mLibrary.Count("GetCollectingState"));
    EXPECT_EQ(0, mLibrary.Count("TakeControl"));
    EXPECT_EQ(1, mLibrary.Count("OpenDevice"));
    EXPECT_EQ("mini-open", mLibrary.Calls("OpenDevice")[0].text);
    EXPECT_EQ(0.0, mLibrary.Calls("OpenDevice")[0].arguments[0]) << "a main unit";
    EXPECT_EQ(1, mLibrary.LockDepth(Main(mini))) << "the opening thread holds the unit";
    EXPECT_EQ(std::this_thread::get_id(), mLibrary.Named("mini-open").opener);
}

TEST_F(SolvantaUnits, ASolvantaTakesControlAndOpensTheFirstFileServiceItParents)
{
    mLibrary.AddUnit(5, "other");
    mLibrary.AddUnit(8, "other-files", "other");
    mLibrary.AddUnit(8, "mine-files", "mine");
    mLibrary.AddUnit(8, "mine-files-2", "mine");
    Unit* source = Make("mine");
    ASSERT_TRUE(source->IsDeviceOpen());
    const PlatformRKIO::Handle main = Main(source);
    EXPECT_EQ(mLibrary.Named("mine-files").handle, Device(source)->GetRKIOFTLDeviceHandle());
    EXPECT_EQ(0u, mLibrary.Named("mine-files-2").handle) << "the search stops at the first";
    EXPECT_EQ(main, mLibrary.Calls("GetCollectingState").at(0).handle);
    EXPECT_EQ(2000.0, mLibrary.Calls("GetCollectingState")[0].arguments[0]);
    EXPECT_EQ(main, mLibrary.Calls("TakeControl").at(0).handle);
    EXPECT_EQ(12000.0, mLibrary.Calls("TakeControl")[0].arguments[0]);
    EXPECT_EQ((Strings{"OpenDevice", "GetCollectingState", "TakeControl", "OpenDeviceList", "CloseDeviceList",
                       "GetParentDevice", "GetParentDevice", "OpenDevice", "LockDevice", "LockDevice",
                       "UnlockDevice"}),
              Only(mLibrary.Calls(), {"OpenDevice", "GetCollectingState", "TakeControl", "OpenDeviceList",
                                      "GetParentDevice", "CloseDeviceList", "LockDevice", "UnlockDevice"}));
    EXPECT_EQ(1.0, mLibrary.Calls("OpenDevice").at(1).arguments[0]) << "a child";
    EXPECT_TRUE(source->ShouldRetryConnect());
}

TEST_F(SolvantaUnits, AUnitGivenUpIsClosedAndNotRetried)
{
    struct Case
    {
        const char* what;
        unsigned char collecting;
        bool collectingFails;
        int control;
        std::vector<bool> answers;
        bool opens;
        std::size_t questions;
    };
    const Case cases[] = {
        {"collecting, the user keeps it", 1, false, 0, {false}, false, 1},
        {"collecting, the user takes it", 1, false, 0, {true}, true, 1},
        {"control refused", 0, false, 5, {}, false, 0},
        // A failed state query leaves its byte as it was: not collecting.
        {"state unknown", 0, true, 0, {false}, true, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "given-up-" + std::to_string(n++);
        FakeRKIO::Unit& unit = mLibrary.AddUnit(5, name);
        mLibrary.AddUnit(8, name + "-files", name);
        unit.collecting = c.collecting;
        unit.collectingFails = c.collectingFails;
        unit.controlStatus = c.control;
        mLibrary.ClearLog();
        ScopedMessageBoxLog boxes(c.answers);
        Unit* source = NewSource();
        const GPortRef port = Port(name, false);
        source->OpenDevice(&port);
        EXPECT_EQ(c.questions, boxes.Questions());
        if (c.questions)
        {
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_COLLECTING"), boxes.Texts().at(0));
        }
        EXPECT_EQ(c.opens, source->IsDeviceOpen());
        EXPECT_EQ(c.opens, source->ShouldRetryConnect());
        if (c.opens)
            continue;
        EXPECT_EQ(0u, Main(source));
        EXPECT_EQ(0u, Device(source)->GetRKIOFTLDeviceHandle());
        EXPECT_EQ(1, mLibrary.Count("CloseDevice"));
        EXPECT_EQ(0u, mLibrary.Named(name).handle) << "closed in the library";
        EXPECT_EQ(0, mLibrary.Count("OpenDeviceList")) << "no child searched";
        EXPECT_EQ(c.control == 0 ? 0 : 1, mLibrary.Count("TakeControl"));
    }
}

TEST_F(SolvantaUnits, ChildServicesOpenOnDemand)
{
    mLibrary.AddUnit(9, "kid-audio", "kid");
    Unit* source = Make("kid");
    GSolvantaDevice* device = Device(source);
    TraceCapture traces;
    mLibrary.ClearLog();

    EXPECT_EQ(0u, device->GetRKIOAudioDeviceHandle(false));
    EXPECT_FALSE(device->LockAudioDevice(5));
    EXPECT_EQ(0u, mLibrary.Calls("LockDevice").at(0).handle) << "a lock on a child not open";
    EXPECT_EQ(0, mLibrary.Count("OpenDeviceList"));

    const PlatformRKIO::Handle audio = device->GetRKIOAudioDeviceHandle(true);
    EXPECT_EQ(mLibrary.Named("kid-audio").handle, audio);
    EXPECT_NE(0u, audio);
    EXPECT_EQ(9.0, mLibrary.Calls("OpenDeviceList").at(0).arguments[0]);
    EXPECT_TRUE(device->LockAudioDevice(5));
    EXPECT_EQ(1, mLibrary.LockDepth(audio));
    EXPECT_TRUE(device->UnlockAudioDevice());
    EXPECT_EQ(audio, device->GetRKIOAudioDeviceHandle(true)) << "opened once";

    EXPECT_EQ(0u, device->GetRKIOFuncGenDeviceHandle(true));
    EXPECT_FALSE(device->LockFuncGenDevice(1));
    EXPECT_TRUE(Contains(traces.Text(),
                         L"### No Function Generator service found on this device. Down-rev device perhaps?"));
    EXPECT_FALSE(Contains(traces.Text(), L"### RKIO requires"));
}

TEST_F(SolvantaUnits, AChildOpenedOnAnotherThreadIsTracedAndStillOpened)
{
    mLibrary.AddUnit(11, "far-fgen", "far");
    Unit* source = Make("far");
    GSolvantaDevice* device = Device(source);
    TraceCapture traces;
    PlatformRKIO::Handle generator = 0;
    std::thread([&] { generator = device->GetRKIOFuncGenDeviceHandle(true); }).join();
    EXPECT_NE(0u, generator);
    EXPECT_NE(std::this_thread::get_id(), mLibrary.Named("far-fgen").opener);
    EXPECT_TRUE(Contains(traces.Text(),
                         L"### RKIO requires that child devices be created on same thread as parent device!!"));
    EXPECT_TRUE(device->LockFuncGenDevice(1));
    EXPECT_TRUE(device->UnlockFuncGenDevice());
}

TEST_F(SolvantaUnits, LocksAreTheLibrarysPerHandleLocks)
{
    mLibrary.AddUnit(8, "locked-files", "locked");
    Unit* source = Make("locked");
    GSolvantaDevice* device = Device(source);
    const PlatformRKIO::Handle main = Main(source);
    EXPECT_EQ(1, mLibrary.LockDepth(main)) << "held by the opening thread";
    ASSERT_TRUE(device->Lock(7));
    EXPECT_EQ(7.0, mLibrary.Calls("LockDevice").back().arguments[0]);
    EXPECT_EQ(2, mLibrary.LockDepth(main)) << "re-entrant for its holder";
    bool elsewhere = true;
    std::thread([&] { elsewhere = device->Lock(1); }).join();
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(device->Unlock());
    EXPECT_TRUE(device->Unlock());
    EXPECT_FALSE(device->Unlock()) << "nothing more to release";
    // Handed over, the unit is another thread's.
    std::thread([&] {
        elsewhere = device->Lock(1);
        device->Unlock();
    }).join();
    EXPECT_TRUE(elsewhere);
    EXPECT_TRUE(device->Lock(1));

    EXPECT_TRUE(device->LockFTLDevice(1));
    EXPECT_EQ(device->GetRKIOFTLDeviceHandle(), mLibrary.Calls("LockDevice").back().handle);
    EXPECT_EQ(1, mLibrary.LockDepth(device->GetRKIOFTLDeviceHandle()));
    EXPECT_TRUE(device->UnlockFTLDevice());
}

TEST_F(SolvantaUnits, ClosingClosesTheChildrenThenTheUnitAndTracesFailures)
{
    mLibrary.AddUnit(8, "shut-files", "shut");
    mLibrary.AddUnit(9, "shut-audio", "shut").closeStatus = 3;
    mLibrary.AddUnit(11, "shut-fgen", "shut");
    Unit* source = Make("shut");
    GSolvantaDevice* device = Device(source);
    device->GetRKIOAudioDeviceHandle(true);
    device->GetRKIOFuncGenDeviceHandle(true);
    const std::vector<PlatformRKIO::Handle> order = {device->GetRKIOFTLDeviceHandle(),
                                                     device->GetRKIOAudioDeviceHandle(false),
                                                     device->GetRKIOFuncGenDeviceHandle(false), Main(source)};
    mLibrary.Named("shut").closeStatus = 1;
    mLibrary.ClearLog();
    TraceCapture traces;

    source->CloseDeviceIO();
    EXPECT_FALSE(source->IsDeviceOpen());
    std::vector<PlatformRKIO::Handle> closed;
    for (const FakeRKIO::Call& call : mLibrary.Calls("CloseDevice"))
        closed.push_back(call.handle);
    EXPECT_EQ(order, closed);
    EXPECT_EQ((Strings{"LockDevice", "UnlockDevice", "CloseDevice", "CloseDevice", "CloseDevice", "CloseDevice"}),
              mLibrary.Names());
    EXPECT_TRUE(Contains(traces.Text(), L"Trouble closing RKIO Audio device"));
    EXPECT_TRUE(Contains(traces.Text(), L"Trouble closing RKIO device"));
    EXPECT_FALSE(Contains(traces.Text(), L"Trouble closing RKIO FTL device"));
    EXPECT_FALSE(Contains(traces.Text(), L"Trouble closing RKIO Function Generator device"));
    EXPECT_EQ(0u, Main(source));
    EXPECT_EQ(0u, device->GetRKIOFTLDeviceHandle());
    EXPECT_EQ(0u, device->GetRKIOAudioDeviceHandle(false));
    EXPECT_EQ(0u, device->GetRKIOFuncGenDeviceHandle(false));
}

TEST_F(SolvantaUnits, ClosingAMiniClosesItsOneHandle)
{
    Unit* mini = Make("mini-shut", true);
    const PlatformRKIO::Handle main = Main(mini);
    mLibrary.ClearLog();
    mini->CloseDeviceIO();
    ASSERT_EQ(1, mLibrary.Count("CloseDevice"));
    EXPECT_EQ(main, mLibrary.Calls("CloseDevice")[0].handle);
}

TEST_F(SolvantaUnits, ADeletedSourceLetsItsUnitGo)
{
    mLibrary.AddUnit(8, "gone-files", "gone");
    Unit* source = Make("gone");
    const PlatformRKIO::Handle main = Main(source);
    mLibrary.ClearLog();
    C().DestroyDUDSource(source->GetID(), false);
    EXPECT_EQ(2, mLibrary.Count("CloseDevice"));
    EXPECT_EQ(main, mLibrary.Calls("CloseDevice").back().handle);
    EXPECT_EQ(0u, mLibrary.Named("gone").handle);
}

TEST_F(SolvantaUnits, AUnitThatDoesNotOpenLeavesTheSourceUnconnected)
{
    Unit* source = NewSource();
    TraceCapture traces;
    const GPortRef port = Port("nowhere", false);
    source->OpenDevice(&port);
    EXPECT_FALSE(source->IsDeviceOpen());
    EXPECT_EQ(0u, Main(source));
    EXPECT_TRUE(source->ShouldRetryConnect()) << "never opened, never given up";
    EXPECT_TRUE(Contains(traces.Text(), L"Error opening device"));
    EXPECT_EQ(0, mLibrary.Count("CloseDevice"));
}

TEST_F(SolvantaUnits, TheLibraryTracesInDetailWhileTheDiagnosticLogIsOpen)
{
    // The log goes to a scratch desktop, never the home folder of whoever runs the tests.
    TestFolder dir;
    std::filesystem::create_directories(dir.Path() / "Desktop");
    std::filesystem::create_directories(dir.Path() / "config");
    std::ofstream(dir.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (dir.Path() / "Desktop").string() << "\"\n";
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    const std::filesystem::path log = GTextUtils::ConvertWideToNarrow(GUtils::OpenLogFile());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(dir.Path() / "Desktop", log.parent_path());
    GUtils::CloseLogFile();
    const auto levels = mLibrary.Calls("SetTraceLevel");
    ASSERT_EQ(2u, levels.size());
    EXPECT_EQ(FakeRKIO::kLibrary, levels[0].handle);
    EXPECT_EQ(10.0, levels[0].arguments[0]);
    EXPECT_EQ(100.0, levels[1].arguments[0]);
}

TEST_F(SolvantaUnits, TheLibraryVersionIsMajorDotMinor)
{
    mLibrary.versionMajor = 3;
    mLibrary.versionMinor = 12;
    EXPECT_EQ(L"3.12", ZIVASolvantaBaseSource::GetRKIOLibraryVersion());
    mLibrary.versionStatus = 1;
    EXPECT_EQ(L"", ZIVASolvantaBaseSource::GetRKIOLibraryVersion());
}

TEST(SolvantaAbsentLibrary, ListsNothingAndOpensNothing)
{
    // The stand-in of this platform: the library is absent.
    EXPECT_TRUE(GSolvantaDevice::GetDeviceNames(0).empty());
    EXPECT_TRUE(GSolvantaDevice::GetDeviceNames(1).empty());
    EXPECT_EQ(L"", ZIVASolvantaBaseSource::GetRKIOLibraryVersion());
    PlatformRKIO& library = PlatformRKIO::Get();
    EXPECT_EQ(0u, library.Open());
    EXPECT_EQ(0u, library.OpenDevice(0, "x", 0));
    EXPECT_NE(0, library.SendCmdAndGetResponse(0, 16, nullptr, 0, nullptr, nullptr, 1000));
    EXPECT_NE(0, library.LockDevice(0, 1));
    EXPECT_TRUE(std::isnan(library.GetTick(0, -1)));
    EXPECT_TRUE(std::isnan(library.GetMinimumPeriod(0, 1)));
    EXPECT_EQ(0, library.GetMeasurementCount(0, 1));
}
