// The Solvanta Mini source: its LED, Identify, its connection test with the
// four-part version as firmware text, and its document block; the handheld's
// block beside it.
#include "HandheldFixture.h"

#include "GFileIO.h"
#include "GFileNumberFacet.h"

#include <sstream>

using namespace solvanta_test;

namespace
{
using Bytes = std::vector<unsigned char>;
const int kLED = 29;
} // namespace

TEST_F(Handhelds, TheLEDColoursGoOutAsCommand29WithAOneByteReply)
{
    MiniSource* mini = MakeMini();
    const Bytes colours[] = {{0, 192, 16}, {0, 128, 16}, {0, 64, 16}, {0, 0, 4}};
    for (int colour = 0; colour < 4; ++colour)
    {
        SCOPED_TRACE(colour);
        mLibrary.ClearLog();
        EXPECT_TRUE(mini->SetLEDColor(colour));
        ASSERT_EQ(1u, mLibrary.Sent(Main(mini), kLED).size());
        EXPECT_EQ(colours[colour], mLibrary.Sent(Main(mini), kLED).at(0));
        const auto call = mLibrary.Calls("SendCmdAndGetResponse").at(0);
        EXPECT_EQ(1.0, call.arguments[2]) << "reply length";
        EXPECT_EQ(2000.0, call.arguments[3]);
    }
    mLibrary.SetReply("mini", kLED, {{}, -5, -1});
    EXPECT_FALSE(mini->SetLEDColor(1)) << "the unit did not answer";
}

TEST_F(Handhelds, OpeningAMiniLightsTheConnectedColour)
{
    MiniSource* mini = MakeMini();
    ASSERT_TRUE(mini->IsDeviceOpen());
    EXPECT_EQ((std::vector<Bytes>{{0, 128, 16}}), mLibrary.Sent(Main(mini), kLED));
}

TEST_F(Handhelds, IdentifyFlashesTwentyFiveTimesAndWaitsEvenWhenTheUnitIsNotOpen)
{
    // Not open: nothing is sent, the pauses still run.
    auto* closed = new MiniSource(&Server(), &mClock);
    Server().AddSource(closed);
    mLibrary.ClearLog();
    closed->Identify();
    EXPECT_TRUE(closed->IsIdentifying());
    EXPECT_TRUE(mLibrary.Calls("SendCmdAndGetResponse").empty());
    EXPECT_EQ(25u * 120u, closed->pausedMs);

    MiniSource* open = MakeMini();
    mLibrary.ClearLog();
    open->Identify();
    const auto sent = mLibrary.Sent(Main(open), kLED);
    ASSERT_EQ(51u, sent.size());
    for (std::size_t i = 0; i < 50; ++i)
        EXPECT_EQ(i % 2 == 0 ? Bytes({0, 192, 16}) : Bytes({0, 128, 16}), sent[i]) << i;
    EXPECT_EQ((Bytes{0, 128, 16}), sent.back()) << "left in the connected colour";
    EXPECT_EQ(25u * 120u, open->pausedMs);
}

TEST_F(Handhelds, AMiniPassesItsConnectionTestWithItsDAQVersionAsFirmwareText)
{
    MiniSource* mini = MakeMini();
    mLibrary.SetReply("mini", 16, {{0x99, 0x23, 0x01, 0x45, 0x07}, 0, -1});
    EXPECT_EQ(0, mini->DUDTestConnection());
    EXPECT_EQ(0.0, mini->GetFirmwareVersion());
    EXPECT_EQ(L"1.23.7.45", mini->GetFirmwareVersionText());

    mLibrary.SetReply("mini", 16, {{}, -3, -1});
    EXPECT_EQ(-1, mini->DUDTestConnection()) << "no status, no connection";
}

TEST_F(Handhelds, DocumentsReadTheFamilysBlocksBackAsTheirSources)
{
    struct Case
    {
        int type;
        int tag;
        const char* className;
    } cases[] = {{44, GFileIO::kTagDUDSolvantaMiniSource, "ZIVASolvantaMiniSource"},
                 {43, GFileIO::kTagDUDSolvantaSource, "ZIVASolvantaSource"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        ZIVASource* written = c.type == 44 ? static_cast<ZIVASource*>(new MiniSource(&Server(), &mClock))
                                           : new HandheldSource(&Server(), &mClock);
        Server().AddSource(written);
        written->SetSerialNumber(L"SN-" + std::to_wstring(c.type));
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        GFileIO::sNestingDepth = 0;
        written->WriteToXDUDStream(stream);
        const std::wstring block = stream.str();
        EXPECT_EQ(0u, block.find(GFileIO::FormatStartTag(c.tag))) << "its own block";
        Server().DeleteAllSources();

        std::wistringstream input(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + block +
                                  GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
        GFileIO reader(input, 0, L"test");
        ASSERT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
        GStdObject::BeginIDRemapping();
        Server().ReadFromFile(reader);
        GStdObject::EndIDRemapping();
        EXPECT_FALSE(reader.HasReadError());
        ASSERT_EQ(1, Server().GetChildCount());
        auto* read = dynamic_cast<ZIVASource*>(Server().GetChildPtrFromIndex(0));
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(c.type, read->GetType());
        EXPECT_STREQ(c.className, read->GetClassName());
        EXPECT_EQ(L"SN-" + std::to_wstring(c.type), read->GetSerialNumber());
        Server().DeleteAllSources();
    }
}
