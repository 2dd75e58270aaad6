// The document's section of the native file: the bytes it writes, what reads
// back, the coherence flag, older forms of the constants, the replay window's
// place, snapshot-only tags in a file, and the version question readers ask.
#include "AssertionTesting.h"
#include "DocumentFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFFTSource.h"
#include "GMainWindow.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "ScopedCommaUser.h"
#include "ScopedFakeClock.h"
#include "ScopedIDCounter.h"
#include "ScopedTimeZone.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using T = GFileIO::ETag;

// The content goes between the two tags exactly as given, with nothing escaped and no line end
// added. Results can therefore be joined into one run of tags, and a test can feed the reader any
// content it likes.
std::wstring Tagged(int tag, const std::wstring& content)
{
    return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
}

// A Document section holding the tags.
std::wstring Section(const std::wstring& tags)
{
    // The tags are not checked, so a test can pass none, repeated ones or ones in an unusual
    // order. The opening tag stands first because Read consumes it before handing the rest to the
    // document.
    return GFileIO::FormatStartTag(T::kTagDocument) + L"\n" + tags + GFileIO::FormatEndTag(T::kTagDocument) +
           L"\n";
}

// The replay window, shown or hidden without a platform window, counting
// how often it refreshes its speed controls.
class ShowingReplayWindow : public PlacedReplayWindow
{
public:
    using PlacedReplayWindow::PlacedReplayWindow;
    // Visibility comes from the flag alone, so a test can set it before a save and look at it
    // after a read.
    bool OSIsVisible() override { return mShown; }
    void OSShow() override { mShown = true; }
    void OSHide() override { mShown = false; }
    void UpdateSpeedControls() override { ++mSpeedControlUpdates; }
    bool mShown = false;
    int mSpeedControlUpdates = 0;
};

// Gives the tests a save and two ways to read. Read adds a section to the document as it stands,
// which suits tests about one tag or about state that must survive. Reopen clears the document
// first, which suits round trips. Screen rectangle and angle unit are static and would leak into
// the next test, so the destructor puts them back.
class DocumentFile : public DocumentFixture
{
protected:
    ~DocumentFile() override
    {
        GDrawing::sScreenRect = mScreen;
        // The window was built on the brain's main window, so it goes here, before the base
        // fixture is torn down.
        mReplayWindow.reset();
        GDocument::SetUseRadians(true);
    }

    // The section as a save writes it (file locale, twelve digits).
    std::wstring Write()
    {
        std::wostringstream stream;
        // The locale and the precision are set on the stream by the caller. A user's decimal comma
        // must not reach the file, and page bounds such as 10.75 need their digits.
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        // The depth is a static counter shared by all writers. Starting from zero makes the check
        // after the write speak for this section alone: a start tag without its end tag, or the
        // reverse, leaves it off zero.
        GFileIO::sNestingDepth = 0;
        Document().WriteToXDUDStream(stream);
        EXPECT_EQ(0, GFileIO::sNestingDepth);
        return stream.str();
    }

    // Reads a section as the brain does once it has met the Document tag.
    void Read(const std::wstring& text)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        // ReadFromFile expects the opening tag to be consumed already. A failed ASSERT leaves only
        // this helper and not the calling test, so the checks in the test still run after it.
        ASSERT_EQ(T::kTagDocument, reader.GetNextTag());
        Document().ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
    }

    // Clears the document and reads the section into it, as opening does.
    void Reopen(const std::wstring& text)
    {
        Document().ClearCurrentFile();
        // Coherence tags flip the flag rather than set it, so the result depends on where it
        // starts. Starting from true, a section with an even number of them ends as true.
        Document().SetCoherent(true);
        // The remapping has to enclose the whole read, because ids stored in the section refer to
        // objects that are created again during it. Code that runs afterwards should look objects
        // up afresh and not use ids or pointers from before.
        GStdObject::BeginIDRemapping();
        Read(text);
        GStdObject::EndIDRemapping();
    }

    // Each call replaces the window made before, so an earlier reference is dead after the next
    // call. The bounds are set directly, without going through a platform window.
    ShowingReplayWindow& ReplayWindowAt(const GIntRect& rect)
    {
        mReplayWindow = std::make_unique<ShowingReplayWindow>(mBrain.GetMainWindow());
        mReplayWindow->mBounds = rect;
        return *mReplayWindow;
    }

    std::unique_ptr<ShowingReplayWindow> mReplayWindow;
    // Taken when the fixture is constructed, before a test body can change the static rectangle,
    // so the destructor has the real value to restore.
    const GIntRect mScreen = GDrawing::sScreenRect;
};

// Without the environment variable the path is relative to the working directory, so the test must
// then be started from the source root. With the root set to /src the result is
// /src/tests/Brain/data/ followed by the name.
std::string DataPath(const std::string& name)
{
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/Brain/data/" + name;
}

// Every setting of the section away from its default.
void SetEverySetting(GDocument& document)
{
    // This one is static and not part of the document passed in, so clearing the document is no
    // substitute for the reset in the fixture's destructor.
    GDocument::SetUseRadians(false);
    document.SetNumDerivativePoints(9);
    document.SetNumSmoothingPoints(15);
    // The second argument says whether the program made the choice. False marks it as the user's.
    document.SetShowZeroOnToolbar(true, false);
    document.SetShowGraphMatchOnToolbar(true);
    document.SetGraphMatchUseConstant(false);
    document.SetGraphMatchUseLinear(false);
    document.SetGraphMatchUseQuadratic(true);
    document.SetGraphMatchNumSections(5);
    document.SetStationery(true);
    document.SetMathType(4);
    document.SetAllowOptionsDialogs(false);
    document.SetAllowAutoCurveFit(false);
    document.SetSensorConflictEnabled(false);
    document.SetFileIDString(L"ID-2021-0615-A");
    // The angle brackets here, and the closing Document tag in a fit description below, are
    // deliberate: written unescaped they would end an element or the whole section early.
    document.SetFileName(L"Lab 3 <draft>.tvrk");
    document.SetCreationDateTime(L"06/15/21 12:00:00");
    document.SetCustomCurveFits({L"A*exp(-C*x)+B", L"A*x^2"}, {L"Decay </Document> & rest", L"Parabola"});
    document.AddMathConstant(L"g", 9.8, 0.1, L"m/s^2");
    // A value this small would be all zeros at twelve decimals, so it makes the writer use its
    // exponent form, while the other two constants cover an ordinary number and a large one.
    document.AddMathConstant(L"h", 6.626e-34, 1e-36, L"J<s>");
    document.AddMathConstant(L"c", 299792458, 1000, L"m/s");
    GPage* page = document.GetCurrentPage();
    page->SetXBounds(GRealRect(0.5, 0.25, 10.75, 7.5));
}
} // namespace

TEST_F(DocumentFile, WritesTheStoredSectionByteForByte)
{
    // Clock, time zone and id counter are pinned because the section contains times and ids that
    // would otherwise differ from run to run.
    ScopedFakeClock clock;
    ScopedTimeZone zone;
    // The fixture's page has an id from before the counter was pinned. It is dropped first and a
    // new page created once the counter is set, so that the id written for the page is repeatable.
    Document().ClearCurrentFile();
    ScopedIDCounter ids(500);
    Document().CreateInitialPage();
    GDrawing::sScreenRect = GIntRect(0, 0, 1279, 1023);
    SetEverySetting(Document());
    ReplayWindowAt(GIntRect(40, 50, 340, 250)).mShown = true;
    mReplayWindow->SetSpeed(2.5);
    mReplayWindow->SetLoop(true);

    std::string golden = TestFolder::ReadBytes(DataPath("DocumentSection.tvrk"));
    // Stops here if there is nothing to compare with, rather than reporting the whole section as a
    // difference.
    ASSERT_FALSE(golden.empty());
    // What follows the program's version and build.
    auto substitute = [&](const std::string& placeholder, const std::wstring& text)
    {
        // The search starts again from the beginning after each replacement, so the inserted text
        // must not contain the placeholder, or the loop would not end.
        const std::string narrow = GTextUtils::ConvertWideToNarrow(text);
        for (size_t at = golden.find(placeholder); at != std::string::npos; at = golden.find(placeholder))
            golden.replace(at, placeholder.size(), narrow);
    };
    substitute("@VERSION@", mBrain.GetPreferences()->GetProductVersion());
    substitute("@BUILD@", GTimeUtils::GetBuildDateTimeString());
    EXPECT_EQ(golden, GTextUtils::ConvertWideToNarrow(Write()));
}

TEST_F(DocumentFile, EverySettingReadsBackAlsoForACommaUser)
{
    // Both the write and the read happen under the same user, so a comma that slipped into the
    // file, or a reader that expected one, would show up as a wrong fraction such as 0.125 or 9.8.
    for (bool comma : {false, true})
    {
        SCOPED_TRACE(comma ? "comma user" : "period user");
        std::unique_ptr<ScopedCommaUser> user;
        if (comma)
            user = std::make_unique<ScopedCommaUser>(*mBrain.GetPreferences());
        Document().ClearCurrentFile();
        Document().CreateInitialPage();
        GDrawing::sScreenRect = GIntRect(0, 0, 1279, 1023);
        SetEverySetting(Document());
        ShowingReplayWindow& replay = ReplayWindowAt(GIntRect(40, 50, 340, 250));
        replay.mShown = true;
        replay.SetSpeed(0.125);
        replay.SetLoop(true);
        // Copied before the document is cleared, because the constants read back are compared with
        // these.
        const std::vector<SMathConstant> constants = Document().GetMathConstants();
        const std::wstring text = Write();

        // Clearing the document does not touch the window, so its three settings are moved away by
        // hand. Otherwise the checks below would pass on what was left over.
        replay.mShown = false;
        replay.SetSpeed(1);
        replay.SetLoop(false);
        Reopen(text);
        const GDocument& d = Document();
        EXPECT_FALSE(GDocument::UseRadians());
        EXPECT_EQ(9, d.GetNumDerivativePoints());
        EXPECT_EQ(15, d.GetNumSmoothingPoints());
        EXPECT_TRUE(d.GetShowZeroOnToolbar());
        EXPECT_TRUE(d.GetShowGraphMatchOnToolbar());
        EXPECT_FALSE(d.GetGraphMatchUseConstant());
        EXPECT_FALSE(d.GetGraphMatchUseLinear());
        EXPECT_TRUE(d.GetGraphMatchUseQuadratic());
        EXPECT_EQ(5, d.GetGraphMatchNumSections());
        EXPECT_TRUE(d.IsStationery());
        EXPECT_EQ(4, d.GetMathType());
        EXPECT_FALSE(d.GetAllowOptionsDialogs());
        EXPECT_FALSE(d.GetAllowAutoCurveFit());
        EXPECT_FALSE(d.GetSensorConflictEnabled());
        EXPECT_EQ(L"ID-2021-0615-A", d.GetFileIDString());
        EXPECT_EQ(L"06/15/21 12:00:00", d.GetCreationDateTime());
        EXPECT_EQ(mBrain.GetPreferences()->GetProductVersion(), d.GetFileVersion());
        EXPECT_EQ(GTimeUtils::GetBuildDateTimeString(), d.GetFileBuildDate());
        EXPECT_EQ(2, d.GetCreatorOS());
        EXPECT_EQ(2, d.GetCreatorApp());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ABSOLUTE_FILE_VERSION"), d.GetAbsoluteVersion());
        EXPECT_EQ(GRealRect(0.5, 0.25, 10.75, 7.5), d.GetFilePageBounds());
        EXPECT_EQ(GIntRect(0, 0, 1279, 1023), d.GetFileScreenRect());
        EXPECT_EQ((std::vector<std::wstring>{L"A*exp(-C*x)+B", L"A*x^2"}), d.GetCustomCurveFits());
        EXPECT_EQ((std::vector<std::wstring>{L"Decay </Document> & rest", L"Parabola"}),
                  d.GetCustomCurveFitDescriptions());
        const std::vector<SMathConstant> read = d.GetMathConstants();
        ASSERT_EQ(constants.size(), read.size());
        for (size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(constants[i].name, read[i].name);
            // Compared to within a few units in the last place, which is relative to the size of
            // the number. A fixed tolerance would accept zero for 6.626e-34.
            EXPECT_DOUBLE_EQ(constants[i].value, read[i].value) << read[i].name;
            EXPECT_DOUBLE_EQ(constants[i].increment, read[i].increment) << read[i].name;
            EXPECT_EQ(constants[i].places, read[i].places);
            EXPECT_EQ(constants[i].editable, read[i].editable);
            EXPECT_EQ(constants[i].units, read[i].units);
        }
        EXPECT_TRUE(replay.mShown);
        EXPECT_EQ(0.125, replay.GetSpeed());
        EXPECT_TRUE(replay.GetLoop());
        // The page in the section takes the place of the cleared one; a count of two would mean
        // that the old page had stayed.
        EXPECT_EQ(1, d.GetPageCount());
        EXPECT_TRUE(d.IsCoherent());
    }
}

// A damaged file can leave markup in the texts the document keeps from it
// (its identity, creation time and format version). Written as they were
// read, such a text ended its element early, and the next open of the saved
// file stopped there: every page and data set after it was lost.
TEST_F(DocumentFile, TextsKeptFromAFileStayInsideTheirTags)
{
    const struct
    {
        const char* field;
        std::function<void(GDocument&, const std::wstring&)> set;
        std::function<std::wstring(const GDocument&)> get;
    } fields[] = {
        {"identity", &GDocument::SetFileIDString, &GDocument::GetFileIDString},
        {"creation time", &GDocument::SetCreationDateTime, &GDocument::GetCreationDateTime},
        {"format version", &GDocument::SetAbsoluteVersion, &GDocument::GetAbsoluteVersion},
    };
    // Each text tries a different way to upset the reader: a tag that is never closed, a balanced
    // pair, the section's own end tag, a line break, text that already looks escaped, and an
    // opening bracket right before the end tag. The fifth must come back as typed, so the
    // ampersand has to be escaped as well as the brackets.
    const std::wstring texts[] = {
        L"15 Jun 2021 12:00:00root92</App7", L"a<b>c</b>", L"</Document>", L"first\r\nsecond",
        L"&#60;as written&#62; & more",      L"tail<",
    };
    for (const auto& field : fields)
        for (const std::wstring& text : texts)
        {
            SCOPED_TRACE(std::string(field.field) + ": " + GTextUtils::ConvertWideToNarrow(text));
            Document().ClearCurrentFile();
            Document().CreateInitialPage();
            // The constant is a witness: finding it again, together with the page, shows that the
            // reader did not stop at the text.
            Document().AddMathConstant(L"g", 9.8, 0.1, L"m/s^2");
            field.set(Document(), text);
            const std::wstring written = Write();

            // Replaced before the read so that the text found afterwards can only have come from
            // the file.
            field.set(Document(), L"other");
            Reopen(written);
            EXPECT_EQ(text, field.get(Document()));
            EXPECT_TRUE(Document().IsCoherent());
            EXPECT_EQ(1, Document().GetPageCount());
            EXPECT_TRUE(Document().GetMathConstant(L"g", nullptr));
            // Saving what was read must give the same text again. If escaping were undone only in
            // part, the field would grow with each open and save.
            EXPECT_EQ(written, Write());
        }
}

TEST_F(DocumentFile, AnFFTSourceSavedWithTheDocumentComesBack)
{
    GDataWorld* world = mBrain.GetDataWorld();
    GSourceServer* server = mBrain.GetSourceServer();
    ASSERT_TRUE(world && server);
    GDataSet* run = world->CreateDataSet(L"Run");
    std::vector<int> inputs;
    for (const wchar_t* name : {L"Time", L"Position"})
    {
        auto* column = new GColumn(run);
        column->SetName(name, false);
        run->InsertObject(column, 0, false);
        for (int i = 0; i < 16; ++i)
            column->AppendValue(i * 0.5);
        inputs.push_back(column->GetID());
    }
    auto* source = new GFFTSource(Document().GetCurrentPage());
    server->AddSource(source);
    source->AddDataObjectInputs(&inputs);
    const int outputDataSets = static_cast<int>(world->GetChildIDVectorOfType(65).size());
    // The two are Run and the set created for the spectrum when the inputs were added. The count
    // is the baseline for the check at the end of the test.
    ASSERT_EQ(2, outputDataSets) << "the spectrum has a data set of its own";

    Reopen(Write());
    const std::vector<GStdObject*> sources = server->GetChildPtrVectorOfType(0);
    ASSERT_EQ(1u, sources.size());
    auto* read = dynamic_cast<GFFTSource*>(sources[0]);
    ASSERT_NE(nullptr, read);
    std::vector<int> readInputs;
    read->GetInputIDs(readInputs);
    ASSERT_EQ(2u, readInputs.size());
    // The columns are compared by name, since their ids may have changed in the read. Finding them
    // through the new ids also shows that the source's stored inputs were translated along with
    // the columns.
    EXPECT_EQ(L"Time", dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(readInputs[0]))->GetName());
    EXPECT_EQ(L"Position", dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(readInputs[1]))->GetName());
    // Still two: reading the source must connect it to the saved spectrum and not create another
    // data set beside it.
    EXPECT_EQ(2u, world->GetChildIDVectorOfType(65).size());
}

TEST_F(DocumentFile, EveryCoherenceTagFlipsTheFlag)
{
    const std::wstring coherence = Tagged(T::kTagFileCoherence, L"1") + L"\n";
    const std::wstring page = Tagged(T::kTagRadians, L"1") + L"\n";
    // The radians tag stands for any ordinary content. With one coherence tag at each end, true
    // goes to false and back to true, while a file cut off before its last tag stays at false.
    // Three in a row end at false, and with none the flag keeps its starting value.
    const struct
    {
        std::wstring tags;
        bool before;
        bool after;
    } cases[] = {
        {coherence + page + coherence, true, true},
        {coherence + page, true, false},
        {page, true, true},
        {page, false, false},
        {coherence + coherence + coherence, true, false},
    };
    for (const auto& c : cases)
    {
        Document().SetCoherent(c.before);
        Read(Section(c.tags));
        EXPECT_EQ(c.after, Document().IsCoherent()) << c.tags;
    }
}

TEST_F(DocumentFile, FlagsAreTrueOnlyForOne)
{
    const struct
    {
        int tag;
        std::function<bool(const GDocument&)> get;
    } flags[] = {
        {T::kTagStationery, [](const GDocument& d) { return d.IsStationery(); }},
        {T::kTagShowZeroOnToolbar, [](const GDocument& d) { return d.GetShowZeroOnToolbar(); }},
        {T::kTagGraphMatchUseQuadratic, [](const GDocument& d) { return d.GetGraphMatchUseQuadratic(); }},
        {T::kTagAllowAutoCurveFit, [](const GDocument& d) { return d.GetAllowAutoCurveFit(); }},
        {T::kTagRadians, [](const GDocument&) { return GDocument::UseRadians(); }},
    };
    for (const auto& f : flags)
        for (const wchar_t* text : {L"1", L"2", L"true", L"", L"1 "})
        {
            // The order of the texts matters, since each read works on the flag left by the one
            // before. The first sets it, 2 must clear it again, and after the empty text the last
            // one must set it once more, trailing space included.
            Read(Section(Tagged(f.tag, text)));
            EXPECT_EQ(std::wstring(text) == L"1" || std::wstring(text) == L"1 ", f.get(Document()))
                << GFileIO::GetTagName(f.tag) << " " << text;
        }
}

TEST_F(DocumentFile, PointCountsInEitherOrderAndDerivativeFirst)
{
    const std::wstring text = Write();
    EXPECT_LT(text.find(GFileIO::FormatStartTag(T::kTagNumDerivativePoints)),
              text.find(GFileIO::FormatStartTag(T::kTagNumSmoothingPoints)));
    // Here smoothing comes first and in the next read derivative does. Neither tag may disturb the
    // number already read from the other, and in the second read 500 is brought down to 97 while
    // the 5 stays as it is.
    Read(Section(Tagged(T::kTagNumSmoothingPoints, L"11") + Tagged(T::kTagNumDerivativePoints, L"21")));
    EXPECT_EQ(11, Document().GetNumSmoothingPoints());
    EXPECT_EQ(21, Document().GetNumDerivativePoints());
    Read(Section(Tagged(T::kTagNumDerivativePoints, L"5") + Tagged(T::kTagNumSmoothingPoints, L"500")));
    EXPECT_EQ(5, Document().GetNumDerivativePoints());
    EXPECT_EQ(97, Document().GetNumSmoothingPoints()) << "kept within the limits";
}

TEST_F(DocumentFile, MathConstantsReadFromBothForms)
{
    auto constant = [&](const std::wstring& name)
    {
        SMathConstant found;
        EXPECT_TRUE(Document().GetMathConstant(name, &found)) << name;
        return found;
    };
    // The older form packs a constant into one tag, in the order value, places, increment,
    // editable, name. In the newer form each field has its own tag and the name completes the
    // constant, so it has to come last.
    Read(Section(Tagged(T::kTagMathConstant, L"2.5 3 0.1 1 g")));
    SMathConstant g = constant(L"g");
    EXPECT_EQ(2.5, g.value);
    EXPECT_EQ(3, g.places);
    EXPECT_EQ(0.1, g.increment);
    EXPECT_TRUE(g.editable);

    // A name the document has already: the constant it has stays.
    Read(Section(Tagged(T::kTagMathConstant, L"7 1 1 0 g") + Tagged(T::kTagMathConstantValue, L"8") +
                 Tagged(T::kTagMathConstantName, L"g")));
    EXPECT_EQ(2.5, constant(L"g").value);
    EXPECT_EQ(2u, Document().GetMathConstants().size()) << "pi and g";

    // A constant without some field tags takes them from the one before it
    // in the same file, and never from another file.
    Read(Section(Tagged(T::kTagMathConstantValue, L"1") + Tagged(T::kTagMathConstantNumPlaces, L"5") +
                 Tagged(T::kTagMathConstantUnits, L"m") + Tagged(T::kTagMathConstantEditable, L"0") +
                 Tagged(T::kTagMathConstantName, L"k1") + Tagged(T::kTagMathConstantValue, L"2") +
                 Tagged(T::kTagMathConstantName, L"k2")));
    EXPECT_EQ(L"m", constant(L"k2").units);
    EXPECT_EQ(5, constant(L"k2").places);
    EXPECT_FALSE(constant(L"k2").editable);
    // A separate read starts from the defaults again: no units, three places, an increment of 1
    // and editable. Had the fields of k2 carried over, k3 would have units m, five places and not
    // be editable.
    Read(Section(Tagged(T::kTagMathConstantValue, L"3") + Tagged(T::kTagMathConstantName, L"k3")));
    const SMathConstant k3 = constant(L"k3");
    EXPECT_EQ(3, k3.value);
    EXPECT_EQ(L"", k3.units);
    EXPECT_EQ(3, k3.places);
    EXPECT_EQ(1, k3.increment);
    EXPECT_TRUE(k3.editable);

    const std::vector<std::wstring> order = {L"\x03C0", L"g", L"k1", L"k2", L"k3"};
    std::vector<std::wstring> names;
    for (const SMathConstant& each : Document().GetMathConstants())
        names.push_back(each.name);
    // Reads without a clear add to the list, so pi, g and the three k constants are all present,
    // with the newest at the end.
    EXPECT_EQ(order.size(), names.size());
    EXPECT_EQ(L"k3", names.back());
}

TEST_F(DocumentFile, ConstantNumbersKeepTheirDigits)
{
    Document().AddMathConstant(L"g", 9.8, 0.1, L"");
    Document().AddMathConstant(L"h", 6.626e-34, 1e-36, L"");
    Document().AddMathConstant(L"n", -1234567.125, 0.001, L"");
    // A plain stream with default locale and precision, unlike the one in Write. The twelve
    // decimals and the three-digit exponents therefore have to come from WriteMathConstants
    // itself.
    std::wostringstream stream;
    Document().WriteMathConstants(stream);
    const std::wstring text = stream.str();
    for (const std::wstring& written :
         {Tagged(T::kTagMathConstantValue, L"9.800000000000"),
          Tagged(T::kTagMathConstantIncrement, L"0.100000000000"),
          Tagged(T::kTagMathConstantValue, L"6.626e-034"), Tagged(T::kTagMathConstantIncrement, L"1e-036"),
          Tagged(T::kTagMathConstantIncrement, L"0.001000000000")})
        EXPECT_NE(std::wstring::npos, text.find(written)) << written << "\n" << text;
}

TEST_F(DocumentFile, TheReplayWindowMovesToTheSamePlaceOnThisScreen)
{
    ShowingReplayWindow& replay = ReplayWindowAt(GIntRect(0, 0, 300, 200));
    GDrawing::sScreenRect = GIntRect(0, 0, 2047, 1535);
    // This screen is twice as wide and high as the file's, so the corner 512, 384 moves to 1024,
    // 768. The right and bottom edges in the tag are ignored: the window keeps its own 300 by 200
    // and ends at 1324, 968.
    Read(Section(Tagged(T::kTagScreenResolution, L"0 0 1023 767") +
                 Tagged(T::kTagReplayWindowPosition, L"1 512 384 600 450 2.5") +
                 Tagged(T::kTagReplayWindowSpeed, L"2.5") + Tagged(T::kTagReplayWindowRepeat, L"1")));
    EXPECT_EQ(GIntRect(1024, 768, 1324, 968), replay.mBounds) << "its own size kept";
    EXPECT_TRUE(replay.mShown);
    EXPECT_EQ(2.5, replay.GetSpeed());
    EXPECT_TRUE(replay.GetLoop());
    EXPECT_EQ(2, replay.mSpeedControlUpdates);

    // A file screen of no size leaves the place unscaled; huge numbers stay
    // within range.
    replay.mShown = false;
    Read(Section(Tagged(T::kTagScreenResolution, L"0 0 0 0") +
                 Tagged(T::kTagReplayWindowPosition, L"0 70 80 90 100 1")));
    EXPECT_EQ(GIntRect(70, 80, 370, 280), replay.mBounds);
    EXPECT_FALSE(replay.mShown);
    Read(Section(Tagged(T::kTagScreenResolution, L"0 0 1 1") +
                 Tagged(T::kTagReplayWindowPosition, L"0 2000000000 -2000000000 0 0 1")));
    // The scaled left edge is beyond the range of an int and stops at the maximum, and adding the
    // width of 300 must not wrap round, so the right edge stops there too. The top stops at the
    // minimum, where adding the height of 200 still fits.
    EXPECT_EQ(GIntRect(INT_MAX, INT_MIN, INT_MAX, INT_MIN + 200), replay.mBounds);
}

TEST_F(DocumentFile, WithoutAReplayWindowItsTagsAreReadAndDropped)
{
    Read(Section(Tagged(T::kTagReplayWindowPosition, L"1 512 384 600 450 2.5") +
                 Tagged(T::kTagReplayWindowSpeed, L"2.5") + Tagged(T::kTagReplayWindowRepeat, L"1") +
                 Tagged(T::kTagCustomCurveFitDescription, L"nobody's") + Tagged(T::kTagMathType, L"7")));
    EXPECT_EQ(7, Document().GetMathType()) << "reading went on";
    // No fit came before the description, so there is nothing to attach it to and it is dropped.
    EXPECT_TRUE(Document().GetCustomCurveFitDescriptions().empty());
}

TEST_F(DocumentFile, SnapshotTagsAreHonouredOnlyWhileAnUndoIsRestored)
{
    GPage* page = Document().GetCurrentPage();
    auto* oval = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(83, page));
    page->InsertObject(oval, 0, false);
    const std::wstring snapshotTags =
        Tagged(T::kTagUndoSelectedObjects, L"1 " + std::to_wstring(oval->GetID()) + L" ") +
        Tagged(T::kTagUndoUnitConversion, L"6 2") + Tagged(T::kTagUndoCollectionAndDCUTrigger, L"1.5 1 ") +
        Tagged(T::kTagMathType, L"3");

    // Read is used and not Reopen, since the oval has to survive for its selection to be checked.
    // The math type comes last to show that the undo tags before it were consumed properly.
    Read(Section(snapshotTags));
    EXPECT_FALSE(oval->IsSelected()) << "a file changes no selection";
    EXPECT_EQ(3, Document().GetMathType());

    // The flag is raised by hand for just this read and lowered straight after, so that later
    // reads count as files again.
    Document().SetRestoringUndo(true);
    Read(Section(Tagged(T::kTagUndoSelectedObjects, L"1 " + std::to_wstring(oval->GetID()) + L" ")));
    Document().SetRestoringUndo(false);
    EXPECT_TRUE(oval->IsSelected());
}

TEST_F(DocumentFile, AtTheEndThePagesAreCheckedAndTheCurrentOneRedrawn)
{
    GPage* page = Document().GetCurrentPage();
    auto* oval = dynamic_cast<GUIObject*>(GDocument::CreateGUIObjectOfType(83, page));
    page->InsertObject(oval, 0, false);
    // Cleared first, so that the dirty flag checked below can only come from the read, which has
    // nothing but an empty section to work on.
    oval->SetContentDirty(false);
    Read(Section(L""));
    EXPECT_TRUE(oval->IsContentDirty());

    // A direct child of the document that is not a page must be reported by the check at the end
    // of the read.
    auto* stranger = new GStdObject(30, &Document());
    Document().InsertObject(stranger, 0, false);
    EXPECT_ASSERTION(Read(Section(L"")), "GDocument::ReadFromFile");
    // Taken out before it is deleted, so the document is not left with a pointer to a dead object
    // at teardown.
    Document().RemoveChildByID(stranger->GetID());
    delete stranger;
}

TEST_F(DocumentFile, FitsAndDescriptionsMustPairUpToBeWritten)
{
    Document().SetCustomCurveFits({L"A*x", L"B*x"}, {L"one"});
    EXPECT_ASSERTION(Write(), "GDocument::WriteToXDUDStream");
    // Emptied so that the lists checked below hold only what the next read brings.
    Document().SetCustomCurveFits({}, {});
    // A description waits only for the fit read just before it.
    Read(Section(Tagged(T::kTagCustomCurveFit, L"A*x") + Tagged(T::kTagCustomCurveFitDescription, L"line") +
                 Tagged(T::kTagCustomCurveFitDescription, L"again") + Tagged(T::kTagCustomCurveFit, L"B*x")));
    EXPECT_EQ((std::vector<std::wstring>{L"A*x", L"B*x"}), Document().GetCustomCurveFits());
    // The second description is dropped because the first fit already has one. The last fit gets
    // an empty description, which keeps both lists equally long, as a write requires.
    EXPECT_EQ((std::vector<std::wstring>{L"line", L""}), Document().GetCustomCurveFitDescriptions());
}

TEST_F(DocumentFile, OlderFilesAreThoseOfAnOlderProgramOfTheirCreator)
{
    const std::wstring current = GTextUtils::GetStringByKey(L"ZUZI_ABSOLUTE_FILE_VERSION");
    // The creator picks the threshold, and creator 3 has none, so its answer is false. A version
    // equal to the threshold is not older, and neither is an empty one or 0. A current absolute
    // version settles the question as not older. Versions compare as decimal numbers: 1.10 counts
    // as 1.1 and is below 1.3.
    const struct
    {
        int creator;
        std::wstring absolute;
        std::wstring version;
        bool older;
    } cases[] = {
        {2, L"0.9", L"1.2", true},  {2, L"0.9", L"0", false},    {2, L"0.9", L"", false},
        {2, L"0.9", L"1.3", false}, {2, current, L"1.2", false}, {1, L"0.9", L"2.0", true},
        {1, L"0.9", L"3.0", false}, {0, L"0.9", L"0.5", true},   {0, L"0.9", L"0.7", false},
        {3, L"0.9", L"0.1", false}, {2, L"0.9", L"1.10", true},  {2, L"", L"1.2", true},
    };
    for (const auto& c : cases)
    {
        Document().SetCreatorApp(c.creator);
        Document().SetAbsoluteVersion(c.absolute);
        Document().SetFileVersion(c.version);
        // Thresholds for creators 2, 1 and 0.
        EXPECT_EQ(c.older, Document().IsReadingFileOlderThan(L"1.3", L"2.5", L"0.6"))
            << c.creator << " " << c.absolute << " " << c.version;
    }
}

TEST_F(DocumentFile, TablesAreSavedWithTheirNormalBounds)
{
    GPage* page = Document().GetCurrentPage();
    auto* table = new RecordingTable(page);
    page->InsertObject(table, 0, false);
    Document().RestoreMaximizedTables();
    Document().RemaximizeTables();
    // Checked before the document is cleared, as the table belongs to the page. The order matters:
    // the restore has to reach the table before the call that maximizes it again.
    EXPECT_EQ((std::vector<int>{88, 90}), table->mMessages);
    EXPECT_EQ(std::vector<bool>{true}, table->mRestoreFlags);

    Document().ClearCurrentFile();
    // With the pages gone both calls must simply return.
    Document().RestoreMaximizedTables();
    Document().RemaximizeTables();
}

TEST_F(DocumentFile, TheZeroButtonRemembersOnlyThatTheProgramShowedIt)
{
    GDocument& d = Document();
    // Only a change from hidden to shown by the program sets the automatic mark, so the test first
    // makes sure that the button is hidden.
    d.SetShowZeroOnToolbar(false, false);
    d.SetShowZeroOnToolbar(true, true);
    EXPECT_TRUE(d.GetShowZeroOnToolbar());
    EXPECT_TRUE(d.IsZeroShownAutomatically()) << "hidden, then shown by the program";

    Read(Section(Tagged(T::kTagShowZeroOnToolbar, L"1")));
    EXPECT_TRUE(d.GetShowZeroOnToolbar());
    EXPECT_FALSE(d.IsZeroShownAutomatically()) << "a file's value is not the program's";

    d.SetShowZeroOnToolbar(true, true);
    EXPECT_FALSE(d.IsZeroShownAutomatically()) << "shown already";
    d.SetShowZeroOnToolbar(false, true);
    d.SetShowZeroOnToolbar(true, true);
    EXPECT_TRUE(d.IsZeroShownAutomatically());
    // The button is visible already, yet the call still has an effect: it clears the automatic
    // mark and so makes the choice the user's own.
    d.SetShowZeroOnToolbar(true, false);
    EXPECT_FALSE(d.IsZeroShownAutomatically()) << "the user's choice";
}
