// The CBL and CBL 2 sources against simulated units (tests/peers/ticalc.cpp)
// on a pseudo-terminal, through the real serial transport and link packets.
#include "BrainFixture.h"
#include "GDeviceIO.h"
#include "GTICalculatorSourceCBL.h"
#include "GTICalculatorSourceCBL2.h"
#include "LinkPeer.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Texts;

// The link paces its data bytes for real calculators; a pseudo-terminal
// needs no pauses.
void NoPause(unsigned) {}

// The pause function is shared by the sources, not held by one of them, so it is set for a
// lifetime and then reset. Copying is ruled out because the copy's destructor would reset it while
// the first object still counts on it.
class QuickLink
{
public:
    QuickLink() { GTICalculatorSource::SetPauseFunction(&NoPause); }
    ~QuickLink() { GTICalculatorSource::SetPauseFunction(nullptr); }
    QuickLink(const QuickLink&) = delete;
    QuickLink& operator=(const QuickLink&) = delete;
};

// A command list as the unit logs it: each value in six characters, the
// point and six zeros, joined by "|".
std::string Command(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
    {
        char field[32];
        // The number is padded on the left to six characters: 7 gives five spaces and "7.000000".
        // The point is part of the format text and stays a point whatever the user's preference,
        // so the comma test has to spell out its own text.
        std::snprintf(field, sizeof field, "%6d.000000", value);
        text += (text.empty() ? "" : "|") + std::string(field);
    }
    return text;
}

// An entry made by hand, for calling RequestChannel directly without the catalogue lookup that
// message 525 does first.
STICatalogEntry Named(const std::string& name)
{
    STICatalogEntry entry;
    entry.kind = STICatalogEntry::kList;
    entry.name = name;
    return entry;
}

// A unit on a pseudo-terminal and its source, found and opened.
template <typename Source> struct Unit
{
    // Members are built in the order they are declared, and that order matters: the pause is gone
    // before any traffic, the simulated unit runs before its port is asked for, and the port
    // exists before InitDevice uses it. Destruction goes the other way round, source first. The
    // lambda is there because the arguments must be complete while the initialiser list runs.
    Unit(unsigned char machineID, const Texts& options)
        : peer(
              [&]
              {
                  Texts arguments = {machineID == 0x10 ? "10" : "42"};
                  arguments.insert(arguments.end(), options.begin(), options.end());
                  return arguments;
              }()),
          port(peer.SerialPort(machineID))
    {
        // The two sources have different constructors; if constexpr keeps the call that does not
        // fit from being compiled.
        if constexpr (std::is_same_v<Source, GTICalculatorSourceCBL>)
            source = std::make_unique<Source>(nullptr);
        else
            source = std::make_unique<Source>(GTICalculatorSourceCBL2::kSourceType, nullptr);
        // Only stored, because a constructor cannot use ASSERT, which returns from the function. A
        // test must check it before it goes on.
        opened = source->InitDevice(&port);
    }
    // Reads the catalogue and then the names in it. The update's result goes to "updated", not to
    // the caller, and message 523 is expected to succeed even after a failed update, with empty
    // lists. The flag asks for the saved experiments as well.
    STICatalogLists Catalogue(bool experiments = false)
    {
        updated = source->Message(522, &experiments);
        STICatalogLists lists;
        EXPECT_EQ(0, source->Message(523, &lists));
        return lists;
    }

    QuickLink quick;
    LinkPeer peer;
    GPortRef port;
    std::unique_ptr<Source> source;
    // Both results start as failures, so a step that was not run cannot look like a success.
    int opened = -1;
    int updated = -1;
};

typedef Unit<GTICalculatorSourceCBL> CBL;
typedef Unit<GTICalculatorSourceCBL2> CBL2;
} // namespace

// --- CBL ---

TEST(TICalculatorCBL, CataloguesTheTimeAndTheChannelsTheStatusNames)
{
    // The channels begin at the seventh status value: in "1:0:0:0:0:0:1:4:2:12:3:11" they are 1,
    // 4, 2, 12, 3 and 11, with 11 listed as "Distance". A status of only six values therefore
    // names no channel, even though its last value is 1, and the update fails. In "status2" the
    // second value, 1, takes "Time" off the list.
    const struct
    {
        Texts options;
        int result;
        Texts lists;
    } cases[] = {
        {{}, 0, {"Time", "CH1", "Distance"}},
        // Channels 4 and 12 are never offered.
        {{"status=1:0:0:0:0:0:1:4:2:12:3:11"}, 0, {"Time", "CH1", "CH2", "CH3", "Distance"}},
        // The status after the time request says there is no time list.
        {{"status2=1:1:0:0:0:0:2"}, 0, {"CH2"}},
        {{"status=1:0:0:0:0:1"}, -1, {}},
    };
    for (const auto& c : cases)
    {
        CBL unit(0x10, c.options);
        ASSERT_EQ(0, unit.opened);
        EXPECT_EQ(0x10, unit.source->GetMachineID());
        const TraceCapture traces;
        const STICatalogLists lists = unit.Catalogue();
        EXPECT_EQ(c.result, unit.updated) << c.lists.size();
        EXPECT_EQ(c.lists, lists.lists);
        // Checks both ways: the message is traced when the update fails and is absent when it
        // succeeds.
        EXPECT_EQ(c.result == -1,
                  traces.Text().find(L"Error:No active channels available.\n") != std::wstring::npos);
    }
}

TEST(TICalculatorCBL, SendsItsCommandsAsListsAndReadsTheChannels)
{
    CBL unit(0x10, {});
    ASSERT_EQ(0, unit.opened);
    unit.Catalogue();
    ASSERT_EQ(0, unit.updated);
    // Status, a request for one point of the time list (channel -1), then status again: the second
    // status tells whether the time list exists.
    EXPECT_EQ((Texts{Command({7}), Command({5, -1, 0, 1, 1}), Command({7})}), unit.peer.Commands());
    // Every packet the computer sent carries 0x89.
    for (const std::string& packet : unit.peer.Received())
    {
        // Characters 2 and 3 are the packet's command byte in hex. Packets with command 68 are
        // left out of the check.
        if (packet.substr(2, 2) != "68")
        {
            EXPECT_EQ("89", packet.substr(0, 2)) << packet;
        }
    }
    EXPECT_EQ("89a206000000000004000400", unit.peer.ReceivedWith("a2").front());
    // The length 0x0008, eight data bytes and their sum: 4 + 1 + 0xFF = 260 = 0x0104, sent low
    // byte first as 0401.
    EXPECT_EQ("89060800000000000401ff000401", unit.peer.ReceivedWith("06").front());

    STIListRecord list;
    list.name = "CH1";
    EXPECT_EQ(0, unit.source->Message(525, &list));
    EXPECT_EQ((std::vector<double>{1.5, 2.5, 3.5}), list.values);
    // The whole channel is fetched with one command from point 1 to 0, where the CBL 2 source
    // names the last point of each block.
    EXPECT_EQ(Command({5, 1, 0, 1, 0}), unit.peer.Commands().back());
    STIListRecord time;
    time.name = "Time";
    EXPECT_EQ(0, unit.source->Message(525, &time));
    EXPECT_EQ((std::vector<double>{-0.5, 0.5, 1.5}), time.values);

    // A name the catalogue lacks leaves the record as it was; a channel the
    // unit does not send is refused.
    STIListRecord missing;
    missing.name = "CH4";
    EXPECT_EQ(0, unit.source->Message(525, &missing));
    EXPECT_TRUE(missing.values.empty());
    // Called past the catalogue, the same unknown name fails with a trace, while message 525 above
    // returned 0 for it.
    for (const char* name : {"CH4", "Distance 2", "nothing"})
    {
        const TraceCapture traces;
        std::vector<double> values;
        EXPECT_EQ(-1, unit.source->RequestChannel(Named(name), values)) << name;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error:Invalid Channel.\n")) << name;
    }
}

TEST(TICalculatorCBL, AnAnswerValueWithoutItsSpaceEndsTheList)
{
    CBL unit(0x10, {"badthird"});
    ASSERT_EQ(0, unit.opened);
    std::vector<double> values;
    EXPECT_EQ(-1, unit.source->RequestChannel(Named("CH2"), values));
    // The two values read before the bad third one are kept, so a caller has to look at the result
    // and not at whether the vector is empty.
    EXPECT_EQ((std::vector<double>{2.5, 3.5}), values);
}

TEST(TICalculatorCBL, ASilentUnitFailsTheCatalogue)
{
    CBL unit(0x10, {"mute=2"});
    ASSERT_EQ(0, unit.opened);
    EXPECT_TRUE(unit.Catalogue().lists.empty());
    EXPECT_EQ(-1, unit.updated);
}

TEST(TICalculatorCBL, CommandValuesFillSixCharactersBeforeThePoint)
{
    // The whole part may fill six characters, a minus sign included, so the range is -99999 to
    // 999999. 1000000 has seven digits and -100000 seven characters, and both give an empty text.
    // Fractions are cut, not rounded: 5.9 becomes 5.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{5, "     5.000000"},      {5.9, "     5.000000"},  {-1, "    -1.000000"},
                 {501, "   501.000000"},    {1000, "  1000.000000"}, {999999, "999999.000000"},
                 {-99999, "-99999.000000"}, {1000000, ""},           {-100000, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, GTICalculatorSourceCBL::FormatValue(static_cast<int>(c.value)) + "") << c.value;
    // The same table without the cast: FormatCBLValue takes the double and must cut the fraction
    // itself.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, GTICalculatorSource::FormatCBLValue(c.value)) << c.value;
}

TEST(TICalculatorCBL, ACommandValueTooLongIsRefusedBeforeAnythingIsSent)
{
    CBL unit(0x10, {});
    ASSERT_EQ(0, unit.opened);
    // Opening the unit may already have sent packets, so the count is compared with this one and
    // not with zero.
    const std::size_t before = unit.peer.Received().size();
    const TraceCapture traces;
    // The value that does not fit is the last of five. The refusal has to come before the first
    // packet, or the unit would be left waiting inside a command.
    EXPECT_EQ(-1, unit.source->SendCommand({5, 1, 0, 1, 1234567}));
    EXPECT_EQ(-1, unit.source->SendCommand({}));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"does not fit in six characters"));
    EXPECT_EQ(before, unit.peer.Received().size());
}

TEST(TICalculatorCBL, ReadsTheAnswerValuesCharacterByCharacter)
{
    // Characters are read by their place, not by what they are: a blank counts as a plus sign, an
    // X may stand where the E belongs, and a comma serves as the point. "  1.25000X+01" is thus
    // 1.25 * 10 = 12.5.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{" +1.50000E+00", 1.5},  {" -9.99900E+02", -999.9}, {" +2.00000E-03", 0.002},
                 {"  1.25000X+01", 12.5}, {" +0,50000E+00", 0.5},    {" +1.00000E+99", 1e99}};
    for (const auto& c : cases)
    {
        // Starts at a value that no row expects, so a parser that returned 0 without storing
        // anything would be noticed.
        double value = 7;
        EXPECT_EQ(0, GTICalculatorSource::ParseCBLValue(c.text, &value));
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    }
}

class TICalculatorCBLUser : public BrainFixture
{
};

TEST_F(TICalculatorCBLUser, ACommaUserSendsACommaBeforeTheZeros)
{
    // Must be in place before the command is formatted, as the preference is looked up while
    // formatting. It comes from the fixture's brain, which is why this test needs one.
    const ScopedCommaUser comma(*Brain().GetPreferences());
    EXPECT_EQ("     5,000000", GTICalculatorSourceCBL::FormatValue(5));
    CBL unit(0x10, {});
    ASSERT_EQ(0, unit.opened);
    std::vector<double> status;
    EXPECT_EQ(0, unit.source->GetStatus(status));
    // The answer is still read in full with the comma set: six values and the two channels this
    // unit reports.
    EXPECT_EQ(8u, status.size());
    EXPECT_EQ((Texts{"     7,000000"}), unit.peer.Commands());
}

// --- CBL 2 ---

TEST(TICalculatorCBL2, CataloguesTheLiveChannelsAndTheSavedExperiments)
{
    // Channels 11 and 12 are the motion channels, and each brings three names: distance, velocity
    // and acceleration. "has=2:12" therefore gives CH2 and three names ending in 2. "time=0" drops
    // the time list. Having no points is no failure: the update returns 0 and still reads the
    // experiments, whereas a status with a wrong check value or a wrong number of values fails it.
    const struct
    {
        Texts options;
        bool experiments;
        int result;
        Texts lists;
        Texts saved;
    } cases[] = {
        {{"firmware=6"}, true, 0, {"Time", "CH1", "Distance", "Velocity 1", "Acceleration 1"}, {"Run", "E2"}},
        {{"has=2:12", "time=0"}, false, 0, {"CH2", "Distance 2", "Velocity 2", "Acceleration 2"}, {}},
        // Newer firmware names the first motion channel apart.
        {{"has=11"}, false, 0, {"Time", "Distance 1", "Velocity 1", "Acceleration 1"}, {}},
        // No points: no channels, but the saved experiments.
        {{"points=0"}, true, 0, {}, {"Run", "E2"}},
        // A count no integer holds is no count (it was taken as a negative one).
        {{"points=1e50"}, true, 0, {}, {"Run", "E2"}},
        {{"experiments=0"}, true, 0, {"Time", "CH1", "Distance 1", "Velocity 1", "Acceleration 1"}, {}},
        // A unit still collecting is stopped, then asked again.
        {{"state=3", "has=1"}, false, 0, {"Time", "CH1"}, {}},
        {{"check=8887"}, false, -1, {}, {}},
        {{"statuscount=13"}, false, -1, {}, {}},
    };
    for (const auto& c : cases)
    {
        CBL2 unit(0x42, c.options);
        ASSERT_EQ(0, unit.opened);
        EXPECT_EQ(0x42, unit.source->GetMachineID());
        const TraceCapture traces;
        const STICatalogLists lists = unit.Catalogue(c.experiments);
        // The first option names the case, and two checks below compare it with "state=3" and
        // "experiments=0", so these have to stay first in their rows.
        const std::string label = c.options.front();
        EXPECT_EQ(c.result, unit.updated) << label;
        EXPECT_EQ(c.lists, lists.lists) << label;
        EXPECT_EQ(c.saved, lists.experiments) << label;
        const Texts commands = unit.peer.Commands();
        const auto count = [&](const std::string& command)
        { return std::count(commands.begin(), commands.end(), command); };
        if (c.result == -1)
        {
            // The status is asked for twice, then given up.
            EXPECT_EQ(2, count(Command({7}))) << label;
            EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error receiving status response.\n")) << label;
        }
        // {6, 0} is the stop command. It must go out once to the unit that is collecting and not
        // at all to the others, whose collected data it has no reason to touch.
        EXPECT_EQ(label == "state=3" ? 1 : 0, count(Command({6, 0}))) << label;
        if (label == "experiments=0")
        {
            EXPECT_NE(std::wstring::npos, traces.Text().find(L"No Saved Experiments.\n"));
        }
    }
}

TEST(TICalculatorCBL2, TheSavedExperimentsAreAskedForByNumber)
{
    CBL2 unit(0x42, {"has=1"});
    ASSERT_EQ(0, unit.opened);
    unit.Catalogue(true);
    ASSERT_EQ(0, unit.updated);
    const Texts commands = unit.peer.Commands();
    // Guards the iterator below: end() - 3 is undefined on a shorter vector.
    ASSERT_GE(commands.size(), 3u);
    // First the request {201, 1}, then one label request for each of the two experiments, with the
    // experiment's number as the last value.
    EXPECT_EQ((Texts{Command({201, 1}), Command({201, 3, 901, 1}), Command({201, 3, 901, 2})}),
              Texts(commands.end() - 3, commands.end()));
    // The experiment's number is its entry's header, low byte first.
    const std::vector<STICatalogEntry>& catalogue = unit.source->GetCatalog();
    // Experiments follow the live channels in the catalogue, so the last entry is the second of
    // them.
    ASSERT_EQ(STICatalogEntry::kExperiment, catalogue.back().kind);
    EXPECT_EQ((std::vector<unsigned char>{2, 0}), catalogue.back().header);
}

// A channel command is 5, channel, mode, first point, last point. The 1200 points need the blocks
// 1 to 500, 501 to 1000 and 1001 to 1200; the last one ends at the point count, not at 1500. The
// values are appended block by block, which the first and last value check.
TEST(TICalculatorCBL2, FetchesAChannelInBlocksOfFiveHundred)
{
    CBL2 unit(0x42, {});
    ASSERT_EQ(0, unit.opened);
    unit.Catalogue();
    ASSERT_EQ(0, unit.updated);
    ASSERT_EQ(1200, unit.source->GetPointCount());
    // Sets the commands of the catalogue update apart from those of the transfer.
    const std::size_t before = unit.peer.Commands().size();

    STIListRecord list;
    list.name = "CH1";
    ASSERT_EQ(0, unit.source->Message(525, &list));
    ASSERT_EQ(1200u, list.values.size());
    EXPECT_EQ(1, list.values.front());
    EXPECT_EQ(1200, list.values.back());
    const Texts commands = unit.peer.Commands();
    EXPECT_EQ(
        (Texts{Command({5, 1, 0, 1, 500}), Command({5, 1, 0, 501, 1000}), Command({5, 1, 0, 1001, 1200})}),
        Texts(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end()));

    // Velocity and acceleration come from their motion channel's modes.
    STIListRecord acceleration;
    acceleration.name = "Acceleration 1";
    ASSERT_EQ(0, unit.source->Message(525, &acceleration));
    ASSERT_EQ(1200u, acceleration.values.size());
    EXPECT_DOUBLE_EQ(1.2, acceleration.values.front());
    // Channel 11 in mode 2 is the acceleration; mode 1 is the velocity. Time is channel -1,
    // fetched in the same blocks.
    EXPECT_EQ(Command({5, 11, 2, 1001, 1200}), unit.peer.Commands().back());
    STIListRecord time;
    time.name = "Time";
    ASSERT_EQ(0, unit.source->Message(525, &time));
    EXPECT_EQ(Command({5, -1, 0, 1001, 1200}), unit.peer.Commands().back());
}

TEST(TICalculatorCBL2, RestoresASavedExperimentListByListOrFromItsDataBuffer)
{
    // The option "setup53" decides the way taken. With 0 the lists are fetched one by one with
    // {201, 35, n}. With 1 or 2 the experiment is brought back to the data buffer, its status is
    // read, and the channels are fetched like live ones, here points 1 to 3. A restored buffer
    // without points is a success with no columns; a reply too short is a failure.
    const struct
    {
        Texts options;
        int result;
        Texts columns;
        Texts lastCommands;
        std::vector<double> firstValues;
        const wchar_t* trace;
        // Traced only when a value is read that the reply does not hold.
        const wchar_t* wrongTrace;
    } cases[] = {
        {{"setup53=0"},
         0,
         {"Event", "CH1", "Distance 1"},
         {Command({201, 35, 11}), Command({201, 35, 12})},
         {10, 10.5},
         nullptr,
         nullptr},
        {{"setup53=2"},
         0,
         {"Time", "CH1", "Distance 1", "Velocity 1", "Acceleration 1"},
         {Command({5, 11, 1, 1, 3}), Command({5, 11, 2, 1, 3})},
         {1, 2, 3},
         nullptr,
         nullptr},
        {{"setup53=1", "restorepoints=0"},
         0,
         {},
         {Command({201, 23, 10}), Command({7})},
         {},
         L"No data available.\n",
         nullptr},
        // Replies too short for what is read of them.
        {{"setupcount=56"},
         -1,
         {},
         {Command({201, 935, 1})},
         {},
         L"Error obtaining experimental setup .\n",
         nullptr},
        {{"setup53=1", "restorestatus=9"},
         -1,
         {},
         {Command({201, 23, 10}), Command({7})},
         {},
         L"Error receiving status response.\n",
         L"No data available.\n"},
    };
    for (const auto& c : cases)
    {
        CBL2 unit(0x42, c.options);
        ASSERT_EQ(0, unit.opened);
        // The experiment is found by its name in the catalogue, so the catalogue has to be read
        // with the experiments first. The trace capture starts after this and sees only the
        // restoring.
        unit.Catalogue(true);
        ASSERT_EQ(0, unit.updated);
        const TraceCapture traces;
        STIExperimentRecord record;
        record.name = "Run";
        // The last option, as two rows share "setup53=1" and differ only in what follows it.
        const std::string label = c.options.back();
        EXPECT_EQ(c.result, unit.source->Message(529, &record)) << label;
        Texts names;
        for (const STIListRecord& column : record.columns)
            names.push_back(column.name);
        EXPECT_EQ(c.columns, names) << label;
        // front() on an empty vector is undefined, and three of the rows expect no columns.
        if (!record.columns.empty())
        {
            EXPECT_EQ(c.firstValues, record.columns.front().values) << label;
        }
        const Texts commands = unit.peer.Commands();
        ASSERT_GE(commands.size(), c.lastCommands.size());
        EXPECT_EQ(c.lastCommands,
                  Texts(commands.end() - static_cast<std::ptrdiff_t>(c.lastCommands.size()), commands.end()))
            << label;
        if (c.trace)
        {
            EXPECT_NE(std::wstring::npos, traces.Text().find(c.trace)) << label;
        }
        if (c.wrongTrace)
        {
            EXPECT_EQ(std::wstring::npos, traces.Text().find(c.wrongTrace)) << label;
        }
    }

    // An experiment the catalogue lacks leaves the record as it was.
    CBL2 unit(0x42, {});
    ASSERT_EQ(0, unit.opened);
    STIExperimentRecord unknown;
    unknown.name = "Nothing";
    EXPECT_EQ(0, unit.source->Message(529, &unknown));
    EXPECT_TRUE(unknown.columns.empty());
}

// An answer that fails (a wrong checksum) ends the transfer and fails it:
// the blocks or channels after it would otherwise make a column with a gap
// (points at the wrong times) or an experiment short of a column look whole.
TEST(TICalculatorCBL2, AFailedAnswerEndsTheTransferAndFailsIt)
{
    // "garble" names the one command whose answer is spoiled. Since that command must also be the
    // last one the unit received, a transfer that went on to the next block or channel would be
    // caught. "values" counts only for message 525; for 529 the columns are compared.
    const struct
    {
        Texts options;
        int message;
        std::size_t values;
        Texts columns;
        std::string lastCommand;
    } cases[] = {
        // A live channel's second block of three.
        {{"garble=5:1:0:501:1000"}, 525, 500, {}, Command({5, 1, 0, 501, 1000})},
        // The second of an experiment's five channels in its data buffer.
        {{"setup53=2", "garble=5:1:0:1:3"}, 529, 0, {"Time"}, Command({5, 1, 0, 1, 3})},
    };
    for (const auto& c : cases)
    {
        CBL2 unit(0x42, c.options);
        ASSERT_EQ(0, unit.opened);
        unit.Catalogue(true);
        ASSERT_EQ(0, unit.updated);
        const std::string label = c.options.back();
        Texts names;
        // For a list, "names" stays empty and matches the row's empty columns in the shared check
        // after the branches.
        if (c.message == 525)
        {
            STIListRecord list;
            list.name = "CH1";
            EXPECT_EQ(-1, unit.source->Message(525, &list)) << label;
            // What came before the failed block is kept, and only that.
            EXPECT_EQ(c.values, list.values.size()) << label;
        }
        else
        {
            STIExperimentRecord record;
            record.name = "Run";
            EXPECT_EQ(-1, unit.source->Message(529, &record)) << label;
            for (const STIListRecord& column : record.columns)
                names.push_back(column.name);
        }
        EXPECT_EQ(c.columns, names) << label;
        EXPECT_EQ(c.lastCommand, unit.peer.Commands().back()) << label;
    }
}

// The unit's count of saved experiments is not asked through once it no
// longer takes a command: each request would wait for the read time-out.
TEST(TICalculatorCBL2, AUnitThatStopsAnsweringIsNotAskedForTheOtherLabels)
{
    // Of three experiments, the unit stops at the request for the first label, so two more
    // requests would follow if the loop went on.
    CBL2 unit(0x42, {"experiments=3", "deaf=201:3:901:1"});
    ASSERT_EQ(0, unit.opened);
    const TraceCapture traces;
    unit.Catalogue(true);
    EXPECT_EQ(-1, unit.updated);
    const std::wstring text = traces.Text();
    const std::wstring failed = L"Error sending request for label.\n";
    // Found once, then searched for again from the next character on: the message must be there,
    // but only once.
    const std::size_t first = text.find(failed);
    ASSERT_NE(std::wstring::npos, first);
    EXPECT_EQ(std::wstring::npos, text.find(failed, first + 1));
    // No experiment may be listed when its label was not read, even though the unit had already
    // given their count.
    for (const STICatalogEntry& entry : unit.source->GetCatalog())
        EXPECT_NE(STICatalogEntry::kExperiment, entry.kind) << entry.name;
}

TEST(TICalculatorCBL2, MakesItsPacketData)
{
    GTICalculatorSourceCBL2 source(GTICalculatorSourceCBL2::kSourceType, nullptr);
    const unsigned char bytes[] = {1, 2, 0xFF};
    // The sum is 1 + 2 + 255 = 258 = 0x0102, appended low byte first. Without bytes to copy, the
    // data is zeros of the length asked for.
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 0xFF, 0x02, 0x01}), source.MakePacketData(3, bytes, true));
    EXPECT_EQ((std::vector<unsigned char>{0, 0}), source.MakePacketData(2, nullptr, false));
}

TEST(TICalculatorCBL2, AUnitUnpluggedSinceItsPortClosedFailsTheUpdate)
{
    // Detecting on a port that is not open would be an internal error,
    // which ends the program.
    CBL2 cbl2(0x42, {});
    ASSERT_EQ(0, cbl2.opened);
    cbl2.peer.End();
    cbl2.source->GetDeviceIO()->Close();
    // UpdateCatalog is called directly, with the port closed. It has to find that out and return
    // -1 before it tries to detect the unit.
    EXPECT_EQ(-1, cbl2.source->UpdateCatalog(1));
    CBL cbl(0x10, {});
    ASSERT_EQ(0, cbl.opened);
    // Here the simulated unit is still running and only the port is closed; the update must fail
    // all the same.
    cbl.source->GetDeviceIO()->Close();
    EXPECT_EQ(-1, cbl.source->UpdateCatalog(0));
}
