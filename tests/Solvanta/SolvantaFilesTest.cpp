// The handheld's file system and programs: listings in pages, the virtual
// root, attributes, transfers both ways, folders, deletion, programs with
// the search path, the clock's two layouts and the system version; and the
// unit's replies whose counts do not fit what they carry.
#include "HandheldFixture.h"

#include "GFileRef.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <ctime>
#include <fstream>

using namespace solvanta_test;

namespace
{
using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::wstring>;
using Start = std::pair<std::string, std::string>;

Names NamesOf(const std::vector<SVQFolderEntry>& entries)
{
    Names names;
    for (const SVQFolderEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

std::uint32_t Little(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

Bytes CountReply(std::int32_t count, const std::string& data)
{
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(static_cast<std::uint32_t>(count) >> (8 * i));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

void WriteLocal(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream stream(path, std::ios::binary);
    stream << content;
}

class HandheldFiles : public Handhelds
{
protected:
    HandheldFiles() : mSource(MakeHandheld())
    {
        SystemOf().AddFolder(Data());
        mLibrary.ClearLog();
    }
    std::string Data() { return Root() + N(ZIVASolvantaSource::DATA_FOLDER) + "/"; }
    std::vector<Bytes> Sent(int command) { return mLibrary.Sent(FTL(mSource), command); }
    GFileRef Local(const std::string& name) { return GFileRef(Wide((mFolder.Path() / name).string()), 0); }

    HandheldSource* mSource;
    TestFolder mFolder;
};
} // namespace

TEST_F(HandheldFiles, TheRootShowsTheDataRootFirstAndOnlyPrefixedDriveFolders)
{
    FakeRKIO::Handheld& system = SystemOf();
    system.AddFolder("/media/usb1");
    system.AddFolder("/media/cdrom");
    system.AddFile("/media/usbfile");
    system.AddFolder("/media/usbB");
    std::vector<SVQFolderEntry> entries{{L"stale", 2}};
    ASSERT_TRUE(mSource->VQListFolderContents(L"/", entries));
    EXPECT_EQ((Names{L"Solvanta", L"USB Drive 1", L"USB Drive B"}), NamesOf(entries));
    for (const SVQFolderEntry& entry : entries)
        EXPECT_EQ(0x74, entry.attributes);
    EXPECT_EQ("/media/", std::string(reinterpret_cast<const char*>(Sent(164).at(0).data())));

    system.AddFile(Data() + "run1.dmr", "x");
    ASSERT_TRUE(mSource->VQListFolderContents(L"/Solvanta/", entries));
    EXPECT_EQ((Names{L"run1.dmr"}), NamesOf(entries)) << "the browser's data root is the unit's data folder";
    EXPECT_EQ(Wide(Data()), mSource->MapAbstractPath(L"/Solvanta/"));
    EXPECT_EQ(L"/media/usb1/a.txt", mSource->MapAbstractPath(L"/USB Drive 1/a.txt"));
    EXPECT_EQ(L"/etc/version", mSource->MapAbstractPath(L"/etc/version"));
    EXPECT_EQ(L"", mSource->MapAbstractPath(L""));
}

TEST_F(HandheldFiles, ListingsComeInPagesUntilNothingIsLeft)
{
    const struct
    {
        const char* what;
        int records;
        int nameLength;
        int pages;
    } cases[] = {
        {"one page exactly", 64, 62, 1},
        {"a record across the page boundary", 100, 61, 2},
        {"one byte into the third page", 129, 62, 3},
        {"empty", 0, 1, 1},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = "/home/list" + std::to_string(n++);
        SystemOf().AddFolder(folder);
        Names expected;
        for (int i = 0; i < c.records; ++i)
        {
            std::string name = std::to_string(i);
            name.insert(0, static_cast<std::size_t>(c.nameLength) - name.size(), 'n');
            SystemOf().AddFile(folder + "/" + name);
            expected.push_back(Wide(name));
        }
        if (c.records == 129)
        {
            SystemOf().entries.back().path = folder + "/" + std::string(63, 'z');
            expected.back() = Wide(std::string(63, 'z'));
        }
        mLibrary.ClearLog();
        std::vector<SVQFolderEntry> entries;
        ASSERT_TRUE(mSource->ListSingleVQFolderContents(Wide(folder), entries));
        EXPECT_EQ(expected, NamesOf(entries));
        const auto sent = Sent(164);
        ASSERT_EQ(static_cast<std::size_t>(c.pages), sent.size());
        for (std::size_t page = 0; page < sent.size(); ++page)
        {
            EXPECT_EQ(260u, sent[page].size());
            EXPECT_EQ(4096u * page, Little(sent[page], 256));
        }
    }
}

TEST_F(HandheldFiles, DotsAndEntriesThatAreNeitherFileNorFolderAreNeverListed)
{
    FakeRKIO::Handheld& system = SystemOf();
    system.AddFolder("/home/mixed");
    system.AddEntry("/home/mixed/.", 4);
    system.AddEntry("/home/mixed/..", 4);
    system.AddEntry("/home/mixed/device", 0x01);
    system.AddEntry("/home/mixed/socket", 0x40);
    system.AddFile("/home/mixed/kept.txt");
    system.AddEntry("/home/mixed/both", 0x16);
    std::vector<SVQFolderEntry> entries;
    ASSERT_TRUE(mSource->VQListFolderContents(L"/home/mixed", entries));
    EXPECT_EQ((Names{L"kept.txt", L"both"}), NamesOf(entries));

    // A count of 0 on the first page ends the listing there.
    mLibrary.SetReply("vq-ftl", 164, {CountReply(0, std::string("\x02one\0\x04two\0", 10)), 0, -1});
    mLibrary.ClearLog();
    ASSERT_TRUE(mSource->VQListFolderContents(L"/anything", entries));
    EXPECT_EQ((Names{L"one", L"two"}), NamesOf(entries));
    EXPECT_EQ(1u, Sent(164).size());
}

TEST_F(HandheldFiles, AttributesAnswerFromTheParentFolder)
{
    SystemOf().AddFile(Data() + "a.txt");
    const struct
    {
        const wchar_t* path;
        unsigned char flags;
    } cases[] = {
        {L"/", 0},
        {L"/home/solvanta/", 4},
        {L"/home/solvanta", 4},
        {L"/Solvanta/a.txt", 2},
        {L"/Solvanta/missing", 0},
        {L"/nowhere/at/all", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.flags, mSource->VQGetFileFlags(c.path)) << c.path;
    mLibrary.ClearLog();
    mSource->VQGetFileFlags(L"/home/solvanta/");
    EXPECT_EQ("/home/", std::string(reinterpret_cast<const char*>(Sent(164).at(0).data())));
}

TEST_F(HandheldFiles, CreatingWhatExistsAndDeletingWhatDoesNotSendNothingAndSucceed)
{
    EXPECT_TRUE(mSource->VQCreateFolder(Wide(Root()), L"system/"));
    EXPECT_TRUE(mSource->VQDeleteFolderOrFile(0, L"/home/solvanta/missing"));
    EXPECT_TRUE(Sent(170).empty());
    EXPECT_TRUE(Sent(169).empty());

    ASSERT_TRUE(mSource->VQCreateFolder(L"/Solvanta/", L"new"));
    ASSERT_EQ(1u, Sent(170).size());
    const Bytes block = Sent(170).at(0);
    EXPECT_EQ(513u, block.size());
    EXPECT_EQ(0x70, block[0]);
    EXPECT_EQ(Data(), std::string(reinterpret_cast<const char*>(block.data() + 1)));
    EXPECT_EQ("new", std::string(reinterpret_cast<const char*>(block.data() + 257)));
    EXPECT_TRUE(SystemOf().Exists(Data() + "new"));

    ASSERT_TRUE(mSource->VQDeleteFolderOrFile(1, L"/Solvanta/new"));
    ASSERT_EQ(1u, Sent(169).size());
    EXPECT_EQ(257u, Sent(169).at(0).size());
    EXPECT_EQ(1, Sent(169).at(0)[0]);
    EXPECT_FALSE(SystemOf().Exists(Data() + "new"));
}

TEST_F(HandheldFiles, CopiesToTheUnitGoInChunksEndedByAShortOne)
{
    const std::string target = Data() + "copy.bin";
    SystemOf().SetProgram("/bin/chmod", " 777 " + target, {});
    const struct
    {
        const char* what;
        std::size_t size;
        std::vector<std::uint32_t> chunks;
    } cases[] = {{"empty", 0, {0}}, {"one page", 4096, {4096, 0}}, {"a page and a bit", 5000, {4096, 904}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string content(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i)
            content[i] = static_cast<char>(i * 7);
        WriteLocal(mFolder.Path() / "local.bin", content);
        mLibrary.ClearLog();
        ASSERT_TRUE(mSource->VQCopyFileToSolvanta(Local("local.bin"), L"/Solvanta/copy.bin"));
        EXPECT_EQ(content, SystemOf().Find(target)->content);
        std::vector<int> expected{165};
        expected.insert(expected.end(), c.chunks.size(), 167);
        expected.push_back(168);
        const std::vector<int> commands = FTLCommands(mSource);
        EXPECT_EQ(expected, std::vector<int>(commands.begin(), commands.begin() + static_cast<long>(expected.size())));
        const auto chunks = Sent(167);
        for (std::size_t i = 0; i < chunks.size(); ++i)
        {
            EXPECT_EQ(4100u, chunks[i].size());
            EXPECT_EQ(c.chunks[i], Little(chunks[i], 0));
        }
        const Bytes open = Sent(165).at(0);
        EXPECT_EQ(258u, open.size());
        EXPECT_EQ(2, open[256]);
        EXPECT_EQ(0x70, open[257]);
        EXPECT_EQ((Start{"/bin/chmod", " 777 " + target}), SystemOf().starts.back());
    }
    EXPECT_FALSE(mSource->VQCopyFileToSolvanta(Local("absent.bin"), L"/Solvanta/x.bin"));
    EXPECT_FALSE(mSource->VQCopyFileToSolvanta(GFileRef(Wide(mFolder.Path().string()), 0), L"/Solvanta/x.bin"))
        << "a local folder";
}

TEST_F(HandheldFiles, ANameWithShellCharactersIsCopiedButNeverHandedToTheShell)
{
    WriteLocal(mFolder.Path() / "doc.dmr", "document");
    for (const char* name : {"x;rm -r y", "a$(b)", "q`w`", "tab\tname", "it's"})
    {
        SCOPED_TRACE(name);
        TraceCapture traces;
        SystemOf().starts.clear();
        ASSERT_TRUE(mSource->VQCopyFileToSolvanta(Local("doc.dmr"), L"/Solvanta/" + Wide(name)));
        EXPECT_EQ("document", SystemOf().Find(Data() + name)->content);
        EXPECT_TRUE(SystemOf().starts.empty()) << "no program ran";
        EXPECT_TRUE(Contains(traces.Text(), L"chmod skipped: " + Wide(Data() + name)));
    }
}

TEST_F(HandheldFiles, CopiesFromTheUnitWriteWhatTheCountsSay)
{
    SystemOf().AddFile(Data() + "big.bin", std::string(9000, 'b'));
    ASSERT_TRUE(mSource->VQCopyFileFromSolvanta(L"/Solvanta/big.bin", Local("big.bin"), false));
    EXPECT_EQ(std::string(9000, 'b'), TestFolder::ReadBytes(mFolder.Path() / "big.bin"));
    EXPECT_EQ((std::vector<int>{165, 166, 166, 166, 166, 168}), FTLCommands(mSource));
    EXPECT_EQ(1, Sent(165).at(0)[256]);
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Sent(166).at(0));

    const struct
    {
        const char* what;
        bool quiet;
    } quietness[] = {{"reported", false}, {"quiet", true}};
    for (const auto& q : quietness)
    {
        SCOPED_TRACE(q.what);
        TraceCapture traces;
        EXPECT_FALSE(mSource->VQCopyFileFromSolvanta(L"/Solvanta/none.bin", Local("none.bin"), q.quiet));
        EXPECT_EQ(!q.quiet, Contains(traces.Text(), L"Problem in VQCopyFileFromSolvanta"));
    }
}

TEST_F(HandheldFiles, AReplyWhoseCountExceedsWhatItCarriesFailsInsteadOfReadingOn)
{
    SystemOf().AddFile(Data() + "f.bin", "abc");
    SystemOf().SetProgram("/bin/talk", "", {0, {"hi"}, 0});
    const struct
    {
        const char* what;
        int command;
        Bytes reply;
        std::function<bool()> run;
        const wchar_t* trace;
    } cases[] = {
        {"a chunk announcing more than it brings", 166, CountReply(5000, std::string(10, 'x')),
         [&] { return mSource->VQCopyFileFromSolvanta(L"/Solvanta/f.bin", Local("f.bin"), false); },
         L"Problem in VQCopyFileFromSolvanta"},
        {"a chunk above a page", 166, CountReply(4097, std::string(4096, 'x')),
         [&] { return mSource->VQCopyFileFromSolvanta(L"/Solvanta/f.bin", Local("f.bin"), false); },
         L"Problem in VQCopyFileFromSolvanta"},
        {"a chunk reply without its count", 166, Bytes{1, 0},
         [&] { return mSource->VQCopyFileFromSolvanta(L"/Solvanta/f.bin", Local("f.bin"), false); },
         L"Problem in VQCopyFileFromSolvanta"},
        {"output announcing more than it brings", 178, Bytes{0, 0, 200, 0, 0, 0, 'h', 'i'},
         [&] { return mSource->VQExecute(L"/bin/talk", L"", nullptr, nullptr, true, false, 1000); },
         L"Problem in VQExecute"},
        {"a listing reply without its header", 164, Bytes{0, 0},
         [&] { std::vector<SVQFolderEntry> entries; return mSource->ListSingleVQFolderContents(L"/home", entries); },
         L"Problem in ListSingleVQFolderContents"},
        {"a page that brings nothing while more is announced", 164, CountReply(10, ""),
         [&] { std::vector<SVQFolderEntry> entries; return mSource->ListSingleVQFolderContents(L"/home", entries); },
         L"Problem in ListSingleVQFolderContents"},
    };
    int n = 0;
    std::string unit = "vq";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        HandheldSource* source = mSource;
        mLibrary.SetReply(unit + "-ftl", c.command, {c.reply, 0, -1});
        mLibrary.ClearLog();
        GMessenger::ClearPendingMessages();
        TraceCapture traces;
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(Contains(traces.Text(), c.trace));
        EXPECT_EQ(1, TroublePosted(source->GetID()));
        EXPECT_LE(Sent(c.command).size(), 1u) << "asked once";
        // The trouble flag stays: the next case starts on a fresh unit.
        unit = "vq-next" + std::to_string(n++);
        mSource = MakeHandheld(unit,
                               [this](FakeRKIO::Handheld& system)
                               {
                                   system.AddFile(Data() + "f.bin", "abc");
                                   system.SetProgram("/bin/talk", "", {0, {"hi"}, 0});
                               });
    }
}

TEST_F(HandheldFiles, ProgramsRunToTheirEndAndANonZeroExitIsOnlyTraced)
{
    FakeRKIO::Handheld& system = SystemOf();
    system.SetProgram("/bin/quiet", "--x", {3, {}, 0});
    system.SetProgram("/bin/chatty", "", {0, {"one ", "", "two", std::string("\xE9", 1)}, 2});
    {
        TraceCapture traces;
        int code = -1;
        std::wstring output = L"kept ";
        EXPECT_TRUE(mSource->VQExecute(L"/bin/quiet", L"--x", &code, &output, true, false, 1000));
        EXPECT_EQ(3, code);
        EXPECT_EQ(L"kept ", output);
        EXPECT_TRUE(Contains(traces.Text(), L"Error from VQExecute: /bin/quiet = 3"));
        EXPECT_EQ(0, TroublePosted(mSource->GetID()));
    }
    const unsigned before = mSource->pausedMs;
    int code = -1;
    std::wstring output;
    EXPECT_TRUE(mSource->VQExecute(L"/bin/chatty", L"", &code, &output, true, false, 1000));
    EXPECT_EQ(0, code);
    EXPECT_EQ(std::wstring(L"one two") + wchar_t(0xE9), output) << "each byte one character";
    EXPECT_EQ(6u * 10u, mSource->pausedMs - before) << "10 ms after every poll";
    const auto start = mLibrary.Calls("SendCmdAndGetResponse");
    EXPECT_EQ(512u, Sent(177).at(0).size());
}

TEST_F(HandheldFiles, ABareNameIsTriedAsGivenThenUnderEachSearchFolder)
{
    FakeRKIO::Handheld& system = SystemOf();
    system.SetProgram("/usr/bin/env", "", {0, {"HOME=/x\nPATH=/opt/bin::/usr/bin/", "\nSHELL=/bin/sh"}, 0});
    system.SetProgram("/bin/tool", "arg", {});
    system.starts.clear();
    EXPECT_FALSE(mSource->VQExecute(L"tool", L"arg", nullptr, nullptr, false, true, 1000))
        << "not under any search folder";
    EXPECT_EQ((std::vector<Start>{{"tool", "arg"}, {"/usr/bin/env", ""}, {"/opt/bin/tool", "arg"},
                                  {"/tool", "arg"}, {"/usr/bin/tool", "arg"}}),
              system.starts);
    EXPECT_EQ((std::vector<std::wstring>{L"/opt/bin/", L"/", L"/usr/bin/"}), mSource->GetSolvantaPathFolders());

    system.SetProgram("/usr/bin/env", "", {0, {"PATH=/sbin:/bin:\n"}, 0});
    system.starts.clear();
    EXPECT_TRUE(mSource->VQExecute(L"tool", L"arg", nullptr, nullptr, false, true, 1000));
    EXPECT_EQ((std::vector<Start>{{"tool", "arg"}, {"/usr/bin/env", ""}, {"/sbin/tool", "arg"}, {"/bin/tool", "arg"}}),
              system.starts);
    EXPECT_FALSE(mSource->VQExecute(L"tool", L"arg", nullptr, nullptr, false, false, 1000)) << "no search";
}

TEST_F(HandheldFiles, TheClockBlockFollowsTheSystemVersionAndTheZone)
{
    const struct
    {
        const char* zone;
        const wchar_t* version;
        std::int32_t offset;
        unsigned char daylight;
        const char* standard;
        const char* summer;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", L"1.3.0.0", -3600, 1, "CET", "CEST"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", L"1.3.0.1", 3600, 0, "CET", nullptr},
        {"EST5", L"1.2.9.9", 18000, 0, "EST", nullptr},
        {"EST5", L"2.0.0.0", -18000, 0, "EST", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.zone) + " " + GTextUtils::ConvertWideToNarrow(c.version));
        {
            ScopedEnvironment environment;
            environment.Set("TZ", c.zone);
            GVersion version;
            version.FromString(c.version);
            mSource->SetSystemVersion(version);
            SystemOf().clocks.clear();
            ASSERT_TRUE(mSource->VQSetSolvantaTime());
        }
        tzset();
        ASSERT_EQ(1u, SystemOf().clocks.size());
        const Bytes block = SystemOf().clocks.at(0);
        ASSERT_EQ(41u, block.size());
        EXPECT_EQ(static_cast<std::uint32_t>(mClock.Seconds()), Little(block, 0));
        EXPECT_EQ(c.daylight, block[4]);
        EXPECT_EQ(static_cast<std::uint32_t>(c.offset), Little(block, 5));
        EXPECT_EQ(c.standard, std::string(reinterpret_cast<const char*>(block.data() + 9)));
        if (c.summer)
        {
            EXPECT_EQ(c.summer, std::string(reinterpret_cast<const char*>(block.data() + 25)));
        }
    }
}

TEST_F(HandheldFiles, TheSystemVersionComesFromTheUpdateLogElseTheVersionFile)
{
    const struct
    {
        const char* what;
        const char* log;
        const char* versionFile;
        bool result;
        const wchar_t* version;
        const wchar_t* trace;
    } cases[] = {
        {"the last version line", "1.0.0.1 first\n1.4.2.7 build 33 ok\n\n", nullptr, true, L"1.4.2.7", L""},
        {"blank lines passed over", "1.4.2.7 build\n\n\n", nullptr, true, L"1.4.2.7", L""},
        {"no space", "1.4.2.7\n", nullptr, false, L"1.0", L"*** got bad format VQ version file: "},
        {"empty log", "\n\n", nullptr, false, L"1.0", L"*** got empty VQ version file: "},
        {"no log, an early build", nullptr, "Solvanta 1.0 #12 2009\n", true, L"1.0",
         L"*** Couldn't open /etc/update-log file. Will try /etc/version instead."},
        {"no log, a later build", nullptr, "Solvanta 1.0 #1200 2010\n", true, L"1.1", L""},
        {"the log names the default", "1.0.0.0 base\n", "#1000\n", true, L"1.1", L""},
        {"neither", nullptr, nullptr, false, L"1.0", L"*** Couldn't open /etc/version file."},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "vers" + std::to_string(n++);
        HandheldSource* source = MakeHandheld(name,
                                              [&](FakeRKIO::Handheld& system)
                                              {
                                                  system.AddFolder("/etc");
                                                  if (c.log)
                                                      system.AddFile("/etc/update-log", c.log);
                                                  if (c.versionFile)
                                                      system.AddFile("/etc/version", c.versionFile);
                                              });
        TraceCapture traces;
        GVersion version;
        EXPECT_EQ(c.result, source->VQGetUmbrellaVersion(version));
        EXPECT_EQ(c.version, version.ToString(1));
        EXPECT_TRUE(Contains(traces.Text(), c.trace)) << traces.Text();
        EXPECT_EQ(0, TroublePosted(source->GetID())) << "never reported as trouble";
    }
}

TEST_F(Handhelds, WithoutADeviceTheFileOperationsAnswerAtOnce)
{
    HandheldSource offline(nullptr, &mClock);
    TraceCapture traces;
    std::vector<SVQFolderEntry> entries;
    EXPECT_FALSE(offline.VQListFolderContents(L"/", entries));
    EXPECT_FALSE(offline.ListSingleVQFolderContents(L"/", entries));
    EXPECT_EQ(0, offline.VQGetFileFlags(L"/home"));
    EXPECT_FALSE(offline.VQCreateFolder(L"/", L"a"));
    EXPECT_FALSE(offline.VQDeleteFolderOrFile(0, L"/a"));
    EXPECT_FALSE(offline.VQExecute(L"ls", L"", nullptr, nullptr, true, true, 1000));
    EXPECT_FALSE(offline.VQSetSolvantaTime());
    EXPECT_FALSE(offline.VQCopyFileFromSolvanta(L"/a", GFileRef(L"/tmp/none", 0), false));
    EXPECT_EQ(L"", traces.Text());
    EXPECT_TRUE(mLibrary.Calls("SendCmdAndGetResponse").empty());
}

TEST_F(HandheldFiles, TextsTravelInFieldsCutAtTheirSize)
{
    const std::string longName(300, 'L');
    std::vector<SVQFolderEntry> entries;
    mSource->ListSingleVQFolderContents(Wide("/" + longName), entries);
    Bytes expected(256, 'L');
    expected[0] = '/';
    const Bytes block = Sent(164).at(0);
    EXPECT_EQ(expected, Bytes(block.begin(), block.begin() + 256)) << "cut without a terminating zero";
    mLibrary.ClearLog();
    mSource->ListSingleVQFolderContents(L"/h\u00e9", entries);
    const Bytes accented = Sent(164).at(0);
    EXPECT_EQ((Bytes{'/', 'h', 0xC3, 0xA9, 0, 0}), Bytes(accented.begin(), accented.begin() + 6)) << "UTF-8";
}
