// The stand-alone Tarvik import source: its text commands on a held link,
// and the whole import against a simulated Tarvik (tests/peers/tarvik.cpp)
// on a pseudo-terminal and on the USB driver kit's stand-in.
#include "../Tarvik/TarvikSourceFixture.h"
#include "GTITarvikImportSource.h"
#include "HeldLinkTransport.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::vector<std::string> Texts;

// What the source wrote and the pauses it made, in order.
Texts sEvents;

// The Tarvik's pauses are kept short, but long enough for a simulated
// Tarvik's answer to arrive within the polls.
void ShortPause(unsigned milliseconds)
{
    sEvents.push_back("pause " + std::to_string(milliseconds));
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds / 5));
}

class ShortPauses
{
public:
    ShortPauses()
    {
        sEvents.clear();
        GTICalculatorSource::SetPauseFunction(&ShortPause);
    }
    ~ShortPauses() { GTICalculatorSource::SetPauseFunction(nullptr); }
    ShortPauses(const ShortPauses&) = delete;
    ShortPauses& operator=(const ShortPauses&) = delete;
};

// A held link that writes into the events.
class EventLink : public HeldLink
{
protected:
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        sEvents.emplace_back(bytes, bytes + *length);
        return HeldLink::OSWrite(bytes, length);
    }
};

// The source on a transport the test keeps.
class HeldTarvik : public GTITarvikImportSource
{
public:
    explicit HeldTarvik(GDeviceIO* device) : GTITarvikImportSource(nullptr) { mDeviceIO = device; }
    ~HeldTarvik() override { mDeviceIO = nullptr; }
};

std::vector<std::string> Names(const STIExperimentRecord& record)
{
    std::vector<std::string> names;
    for (const STIListRecord& column : record.columns)
        names.push_back(column.name);
    return names;
}

// The port of a Tarvik on the link kind (3 serial, 4 USB), as the import
// dialog's Tarvik variant makes it.
GPortRef ImportPort(const TarvikPeer& peer, int linkKind)
{
    GPortRef port = peer.Port();
    port.SetLinkKind(linkKind);
    port.SetDeviceKind(254);
    return port;
}

// The whole import: catalogue with saved experiments, a channel, a saved
// experiment.
void Import(GTITarvikImportSource& source, const TarvikPeer& peer)
{
    bool experiments = true;
    ASSERT_EQ(0, source.Message(522, &experiments));
    STICatalogLists lists;
    ASSERT_EQ(0, source.Message(523, &lists));
    EXPECT_EQ((Texts{"Time", "CH1", "Distance", "Velocity 1", "Acceleration 1"}), lists.lists);
    EXPECT_EQ((Texts{"Run", "E2"}), lists.experiments);
    const Texts commands = peer.Commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ((Texts{"s", "s{7}", "g"}), Texts(commands.begin(), commands.begin() + 3));

    STIListRecord list;
    list.name = "Velocity 1";
    ASSERT_EQ(0, source.Message(525, &list));
    EXPECT_EQ((std::vector<double>{1.1, 2.1, 3.1}), list.values);
    EXPECT_EQ("s{5,11,1,1,3}", peer.Commands()[peer.Commands().size() - 2]);

    STIExperimentRecord record;
    record.name = "Run";
    ASSERT_EQ(0, source.Message(529, &record));
    EXPECT_EQ((Texts{"Event", "CH1", "Distance"}), Names(record));
    ASSERT_EQ(3u, record.columns.size());
    EXPECT_EQ((std::vector<double>{12, 12.5}), record.columns[2].values);
}
} // namespace

TEST(TITarvikImport, WritesAnEmptyCommandBeforeEachAndAsksForItsAnswer)
{
    const ShortPauses pauses;
    EventLink link;
    ASSERT_EQ(0, link.Open(nullptr));
    HeldTarvik source(&link);
    EXPECT_EQ(254, source.GetMachineID());
    EXPECT_EQ(0, source.SendCBL2Command({201, 3, 901, 2}));
    EXPECT_EQ(0, source.RequestCBL2Response());
    EXPECT_EQ((Texts{"s\r", "pause 75", "s{201,3,901,2}\r", "g\r", "pause 75"}), sEvents);
}

TEST(TITarvikImport, ReadsAnswersAndLabelsAsText)
{
    const struct
    {
        const char* reply;
        bool label;
        int result;
        std::vector<double> values;
        const char* text;
        const wchar_t* trace;
    } cases[] = {
        {"{ 1, -2.5, 3e2 }", false, 0, {1, -2.5, 300}, "", nullptr},
        {"{ 3 } \"Run 1\"\r\n", true, 0, {}, "Run 1", nullptr},
        {"a\"b\"c\"d", true, 0, {}, "b\"c", nullptr},
        {"{}", false, -1, {}, "", L"Tarvik::ParseTextData() returned with empty list"},
        {"", false, -1, {}, "", L"0 bytes read."},
        {"", true, -1, {}, "", L"0 bytes read."},
    };
    for (const auto& c : cases)
    {
        const ShortPauses pauses;
        HeldLink link;
        ASSERT_EQ(0, link.Open(nullptr));
        link.Feed(std::vector<unsigned char>(c.reply, c.reply + std::strlen(c.reply)));
        HeldTarvik source(&link);
        const TraceCapture traces;
        std::vector<double> values;
        std::string label;
        EXPECT_EQ(c.result, source.GetCBL2Response(values, c.label ? &label : nullptr)) << c.reply;
        EXPECT_EQ(c.values, values) << c.reply;
        EXPECT_EQ(c.text, label) << c.reply;
        if (c.trace)
        {
            EXPECT_NE(std::wstring::npos, traces.Text().find(c.trace)) << c.reply;
        }
        if (std::string(c.reply).empty())
        {
            EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error condition; did not parse data."))
                << c.reply;
        }
        // Ten polls found nothing, whatever came before them.
        EXPECT_EQ(std::string(c.reply).empty() ? 10 : 11,
                  std::count(sEvents.begin(), sEvents.end(), "pause 75"))
            << c.reply;
    }
}

TEST(TITarvikImport, ImportsFromASerialTarvik)
{
    const ShortPauses pauses;
    TarvikPeer peer({"import", "points=3", "firmware=6"});
    const GPortRef port = ImportPort(peer, 3);
    GTITarvikImportSource source(nullptr);
    const TraceCapture traces;
    ASSERT_EQ(0, source.InitDevice(&port));
    EXPECT_EQ(254, source.GetMachineID());
    EXPECT_EQ(std::wstring::npos, traces.Text().find(L"pSerial came back NULL!!!"));
    Import(source, peer);
}

TEST(TITarvikImport, APortThatDoesNotOpenIsReported)
{
    GPortRef port(GPortRef::kSerial, L"/dev/no-such-tarvik", L"/dev/no-such-tarvik");
    port.SetLinkKind(3);
    GTITarvikImportSource source(nullptr);
    const TraceCapture traces;
    EXPECT_EQ(-1, source.InitDevice(&port));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error from GetDeviceIOPtr()->Open()"));
}

class TITarvikImportUSB : public TarvikSourceFixture
{
};

// The source server makes the source for the Tarvik's machine id and
// starts it on the port.
TEST_F(TITarvikImportUSB, ATarvikOnUSBHasNoSerialLineToSetUp)
{
    const ShortPauses pauses;
    TarvikPeer peer(Kit(), {"import", "points=3", "firmware=6"});
    GPortRef port = ImportPort(peer, 4);
    GSourceServer& server = *Brain().GetSourceServer();
    const int before = server.GetChildCount();
    const TraceCapture traces;
    const int id = server.NewTICalculatorSource(&port);
    ASSERT_NE(0, id);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"pSerial came back NULL!!!"));
    auto* source = dynamic_cast<GTITarvikImportSource*>(server.GetChildPtrFromIndex(before));
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(id, source->GetID());
    Import(*source, peer);
}
