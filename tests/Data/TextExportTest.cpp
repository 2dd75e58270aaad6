// Data sets written as text: the program's own tabbed layout (what the text
// import reads back and the clipboard's text), comma-separated values and the
// layout of geographic programs.
#include "DocumentTestSupport.h"

#include "GTimeUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The preferences' number locale with a decimal period, for the test.
class ScopedPeriodUser
{
public:
    // mOld takes its copy in the initializer list, before the body overwrites the locale, and the
    // destructor puts that copy back. Scopes on the same preferences must therefore end in the
    // reverse order of their start.
    explicit ScopedPeriodUser(GPreferences& prefs) : mPrefs(prefs), mOld(prefs.mNumberLocale)
    {
        // The locale is set first and UpdateDecimalPoint called after it, here and in the
        // destructor, so that the call works from the locale now in force.
        mPrefs.mNumberLocale = std::locale::classic();
        mPrefs.UpdateDecimalPoint();
    }
    ~ScopedPeriodUser()
    {
        mPrefs.mNumberLocale = mOld;
        mPrefs.UpdateDecimalPoint();
    }
    // A copy would run the destructor a second time and put the old locale back while the first
    // scope still lives.
    ScopedPeriodUser(const ScopedPeriodUser&) = delete;
    ScopedPeriodUser& operator=(const ScopedPeriodUser&) = delete;

private:
    GPreferences& mPrefs;
    std::locale mOld;
};

class TextExport : public DocumentTest
{
protected:
    // Starting without data sets lets the tests compare whole exports and count lines from zero.
    TextExport() { mWorld->DeleteAllDataSets(); }

    GDataSet* AddSet(const std::wstring& name) { return mWorld->CreateDataSet(name); }

    // The column joins the data set before its cells are filled in. Columns come out in the order
    // of these calls, and the returned pointer lets a test change units, precision or role
    // afterwards.
    static GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name, const std::vector<GCell>& cells,
                              const std::wstring& shortName = L"", const std::wstring& units = L"")
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        column->SetShortName(shortName);
        column->SetUnits(units);
        dataSet->InsertObject(column, 0, false);
        Fill(*column, cells);
        return column;
    }

    // Null asks for the world's data sets, a list for just those IDs in the list's order. The same
    // holds for CSV and GIS below.
    std::wstring Tabbed(const std::vector<int>* ids = nullptr)
    {
        std::wostringstream stream;
        mWorld->ExportDataSetsAsText(stream, ids);
        return stream.str();
    }
    std::wstring CSV(const std::vector<int>* ids = nullptr)
    {
        std::wostringstream stream;
        mWorld->CSVExportDataSets(stream, ids);
        return stream.str();
    }
    std::wstring GIS(const std::vector<int>* ids = nullptr)
    {
        std::wostringstream stream;
        mWorld->GISExportDataSets(stream, ids);
        return stream.str();
    }

    // The three lines that open a tabbed block, at the given time.
    std::wstring BlockHead(const std::wstring& dataSetName, const std::wstring& dateTime, wchar_t decimal)
    {
        // The date and time are a parameter because the export writes the current time, which a
        // test can only bracket. The decimal mark stands last on the second line.
        return L"Dunmar Rozo Text Format 2\r\nUntitled.tvrk " + dateTime + L" " + decimal + L"\r\n" +
               dataSetName + L"\r\n";
    }

    GPreferences& Prefs() { return *mBrain.GetPreferences(); }
};

// Splits at CRLF and drops the line ends; a lone line feed stays inside its line. Text left after
// the last CRLF is marked, so a missing final line end fails a comparison. "a\r\n\r\nb" gives "a",
// "" and "b<no line end>", and an empty text gives no lines.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos)
        {
            lines.push_back(text.substr(at) + L"<no line end>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}
} // namespace

TEST_F(TextExport, TheTabbedBlockOfTheExampleUnderEitherDecimalMark)
{
    struct Case
    {
        bool comma;
        wchar_t decimal;
        const wchar_t* half;
    };
    for (const Case& c : {Case{false, L'.', L"0.5"}, Case{true, L',', L"0,5"}})
    {
        // The period scope comes first in both cases, so the result doesn't depend on the
        // machine's own locale. The comma scope, declared later, is undone before it.
        ScopedPeriodUser period(Prefs());
        std::optional<ScopedCommaUser> comma;
        if (c.comma)
            comma.emplace(Prefs());
        mWorld->DeleteAllDataSets();
        GDataSet* run = AddSet(L"Run 1");
        AddColumn(run, L"Time", {Num(0), Num(0.5), Num(1)}, L"t", L"s");
        // One cell fewer than Time: the second row tests an empty text, the third a row past the
        // column's end. Both are expected as a single blank.
        GColumn* label = AddColumn(run, L"Label", {Text(L"start"), Text(L"")}, L"L");
        label->SetDataType(4);

        // The clock may move on during the export, so the time is taken on both sides of it and
        // the block may carry either one.
        const std::wstring before = GTimeUtils::GetCurrentDateTimeString();
        const std::wstring text = Tabbed();
        const std::wstring after = GTimeUtils::GetCurrentDateTimeString();
        // Empty header fields and empty cells differ: Label's missing units leave nothing after
        // the tab, while its empty cells are written as one blank.
        const std::wstring columns = std::wstring(L"Time\tLabel\r\nt\tL\r\ns\t\r\n\r\n") + L"0\tstart\r\n" +
                                     c.half + L"\t \r\n1\t \r\n";
        EXPECT_TRUE(text == BlockHead(L"Run 1", before, c.decimal) + columns ||
                    text == BlockHead(L"Run 1", after, c.decimal) + columns)
            << GTextUtils::ConvertWideToNarrow(text);
    }
}

TEST_F(TextExport, ThroughTheDocumentStreamTheBlockIsUTF8WithCRLFAndNoByteOrderMark)
{
    GDataSet* run = AddSet(L"Läufe");
    AddColumn(run, L"Weg", {Num(2)}, L"x", L"\u00B5m");
    TestFolder folder;
    GFileRef ref(folder.Wide("export.txt"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, false));
    EXPECT_EQ(0, mWorld->Message(155, ref.GetStream()));
    ASSERT_TRUE(ref.CloseFStream());
    // The bytes are read raw and after the stream is closed, so the check sees what reached the
    // disk, with line ends untranslated.
    const std::string bytes = TestFolder::ReadBytes(folder.Path() / "export.txt");
    // Position 0 also shows that no byte-order mark precedes the text.
    EXPECT_EQ(0u, bytes.find("Dunmar Rozo Text Format 2\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nL\xC3\xA4ufe\r\nWeg\r\nx\r\n\xC2\xB5m\r\n\r\n2\r\n"));
    // The empty line before the rows must be a CRLF as well: \r\n\r\n holds no two adjacent line
    // feeds.
    EXPECT_EQ(std::string::npos, bytes.find("\n\n"));
    // The last CRLF ends the file, with nothing after it.
    EXPECT_EQ(bytes.size() - 2, bytes.rfind("\r\n"));
}

TEST_F(TextExport, EachDataSetIsAWholeBlockAndOneWithoutColumnsWritesNothing)
{
    GDataSet* a = AddSet(L"A");
    AddColumn(a, L"x", {Num(1), Num(2)});
    AddSet(L"No columns");
    GDataSet* b = AddSet(L"B");
    AddColumn(b, L"y", {Num(3)});
    AddColumn(b, L"z", {});

    const std::vector<std::wstring> lines = Lines(Tabbed());
    // A block is seven lines (format, file and time, name, three header lines, an empty line) plus
    // its rows: 9 for A with two rows, 8 for B with one, none for the set without columns.
    ASSERT_EQ(17u, lines.size()) << GTextUtils::ConvertWideToNarrow(Tabbed());
    EXPECT_EQ(L"Dunmar Rozo Text Format 2", lines[0]);
    // The comparison starts at the name, two lines into the block, because the line before it
    // holds the time.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"x", L"", L"", L"", L"1", L"2"}),
              std::vector<std::wstring>(lines.begin() + 2, lines.begin() + 9));
    EXPECT_EQ(L"Dunmar Rozo Text Format 2", lines[9]);
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"y\tz", L"\t", L"\t", L"", L"3\t "}),
              std::vector<std::wstring>(lines.begin() + 11, lines.end()));

    // A given list is taken as it is: its order, repeats, and data sets
    // outside the world; IDs of no data set are passed over.
    const std::vector<int> ids = {b->GetID(), 4711, a->GetID(), b->GetID()};
    const std::vector<std::wstring> listed = Lines(Tabbed(&ids));
    // B, A and B again make 8 + 9 + 8 = 25 lines, which puts the names at 2, 8 + 2 = 10 and 17 + 2
    // = 19.
    ASSERT_EQ(25u, listed.size());
    EXPECT_EQ(L"B", listed[2]);
    EXPECT_EQ(L"A", listed[10]);
    EXPECT_EQ(L"B", listed[19]);
}

TEST_F(TextExport, ColumnsBlockOfAnyColumns)
{
    GDataSet* a = AddSet(L"A");
    GColumn* x = AddColumn(a, L"x", {Num(1)}, L"X", L"m");
    GDataSet* b = AddSet(L"B");
    GColumn* y = AddColumn(b, L"y", {Num(2), Num(3)}, L"Y", L"s");

    std::wostringstream all;
    mWorld->WriteColumnsAsText(all, nullptr);
    // Columns of different data sets stand side by side without a block head. The rows run to the
    // longest column, so x gets a blank in the second.
    EXPECT_EQ(L"x\ty\r\nX\tY\r\nm\ts\r\n\r\n1\t2\r\n \t3\r\n", all.str());

    // The unknown ID in the middle must not leave an empty column between y and x.
    const std::vector<int> listed = {y->GetID(), 4711, x->GetID()};
    std::wostringstream some;
    mWorld->WriteColumnsAsText(some, &listed);
    EXPECT_EQ(L"y\tx\r\nY\tX\r\ns\tm\r\n\r\n2\t1\r\n3\t \r\n", some.str());

    // An empty list is not the same as null: it selects no columns, and a single line end is what
    // remains.
    const std::vector<int> none;
    std::wostringstream empty;
    mWorld->WriteColumnsAsText(empty, &none);
    EXPECT_EQ(L"\r\n", empty.str());
}

TEST_F(TextExport, ShortColumnsGiveABlankAnEmptyFieldOrMinus999)
{
    ScopedPeriodUser period(Prefs());
    GDataSet* run = AddSet(L"Run");
    AddColumn(run, L"Long", {Num(1), Num(2), Num(3)});
    GColumn* shortColumn = AddColumn(run, L"Short", {Num(1.5)});
    shortColumn->SetAutomaticDecimal(false);
    shortColumn->SetPrecision(1);
    // The second row meets a blank cell inside this column, the third a row past its end; the
    // expected texts treat both alike.
    AddColumn(run, L"Blank", {Num(7), Num(kNaN, GCell::kBlank)});

    // A blank cell within the column's length exports as empty as the cells
    // past its end do.
    const std::vector<std::wstring> tabbed = Lines(Tabbed());
    EXPECT_EQ((std::vector<std::wstring>{L"1\t1.5\t7", L"2\t \t ", L"3\t \t "}),
              std::vector<std::wstring>(tabbed.end() - 3, tabbed.end()));
    EXPECT_EQ(L"\"Run|Long\",\"Run|Short\",\"Run|Blank\"\r\n1,1.5,7\r\n2,,\r\n3,,\r\n", CSV());
    EXPECT_EQ(L"Long\tShort\tBlank\r\n1\t1.5\t7\r\n2\t-999\t-999\r\n3\t-999\t-999\r\n", GIS());
}

// Two runs of the same columns: the CSV header names each column with its
// run and its units, as a table heads them, so that no two read alike.
TEST_F(TextExport, TheCSVHeaderNamesEachColumnWithItsRunAndUnits)
{
    for (const wchar_t* name : {L"Run 1", L"Run 2"})
    {
        GDataSet* run = AddSet(name);
        AddColumn(run, L"Time", {Num(0), Num(1)})->SetUnits(L"s");
        AddColumn(run, L"Temperature", {Num(20), Num(21)})->SetUnits(L"\u00B0C");
        // Without units the heading must end at the name, with no empty parentheses.
        AddColumn(run, L"Count", {Num(3), Num(4)});
    }
    const std::wstring csv = CSV();
    EXPECT_EQ(L"\"Run 1|Time (s)\",\"Run 1|Temperature (\u00B0C)\",\"Run 1|Count\","
              L"\"Run 2|Time (s)\",\"Run 2|Temperature (\u00B0C)\",\"Run 2|Count\"",
              csv.substr(0, csv.find(L"\r\n")));
}

TEST_F(TextExport, WhichDataSetsEachLayoutWrites)
{
    // Each data set has one column named after it.
    auto add = [this](const std::wstring& name, const std::vector<GCell>& cells)
    {
        GDataSet* dataSet = AddSet(name);
        AddColumn(dataSet, name, cells);
        return dataSet;
    };
    // The data sets after this one each depart from it in one respect, so a name absent from a
    // layout's list points to the property that excluded it.
    add(L"Regular", {Num(1)});
    add(L"Hidden", {Num(1)})->SetVisible(false);
    add(L"NotInBrowser", {Num(1)})->SetShowInDataBrowser(false);
    add(L"Empty", {});
    add(L"FFT", {Num(1)})->SetFFT(true);
    add(L"Histogram", {Num(1)})->SetHistogram(true);
    add(L"Prediction", {Num(1)})->SetPrediction(true);
    // This column has cells but nothing to show in them, which is enough for the tabbed layout and
    // not for the other two.
    add(L"EmptyTexts", {Text(L""), Blank()});

    auto namesIn = [](const std::wstring& text, wchar_t separator)
    {
        std::wstring first = text.substr(0, text.find(L"\r\n"));
        std::vector<std::wstring> names;
        std::wstringstream fields(first);
        for (std::wstring field; std::getline(fields, field, separator);)
            names.push_back(field);
        return names;
    };
    std::vector<std::wstring> tabbedSets;
    const std::vector<std::wstring> lines = Lines(Tabbed());
    // The name stands two lines below each format line; the bound keeps that look-ahead inside the
    // vector.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i] == L"Dunmar Rozo Text Format 2")
            tabbedSets.push_back(lines[i + 2]);
    EXPECT_EQ((std::vector<std::wstring>{L"Regular", L"Hidden", L"NotInBrowser", L"Empty", L"FFT",
                                         L"Histogram", L"Prediction", L"EmptyTexts"}),
              tabbedSets);
    // Hidden sets, sets not shown in the browser and sets without content drop out here, while the
    // FFT, histogram and prediction sets stay.
    EXPECT_EQ((std::vector<std::wstring>{L"\"Regular|Regular\"", L"\"FFT|FFT\"", L"\"Histogram|Histogram\"",
                                         L"\"Prediction|Prediction\""}),
              namesIn(CSV(), L','));
    // This reads just the first line of the export. That no further block follows is shown by the
    // comparison of the whole text below.
    EXPECT_EQ(std::vector<std::wstring>{L"Regular"}, namesIn(GIS(), L'\t'));
    // One block per data set, the rows of each right after its header.
    GDataSet* second = add(L"Second", {Num(5), Num(6)});
    EXPECT_EQ(L"Regular\r\n1\r\nSecond\r\n5\r\n6\r\n", GIS());
    const std::vector<int> listed = {second->GetID()};
    EXPECT_EQ(L"\"Second|Second\"\r\n5\r\n6\r\n", CSV(&listed));
}

TEST_F(TextExport, NoQualifyingDataSetWritesNothingAtAll)
{
    EXPECT_EQ(L"", CSV());
    EXPECT_EQ(L"", GIS());
    EXPECT_EQ(L"", Tabbed());
    // A data set without columns and a hidden one with data: neither may leave even a header or a
    // line end. Tabbed is not asked again, since it does write hidden sets.
    AddSet(L"Empty");
    GDataSet* hidden = AddSet(L"Hidden");
    AddColumn(hidden, L"x", {Num(1)});
    hidden->SetVisible(false);
    EXPECT_EQ(L"", CSV());
    EXPECT_EQ(L"", GIS());
}

TEST_F(TextExport, FieldsThatWouldSplitTheirRowOrColumnStayWhole)
{
    // With a decimal comma 1.5 is written as 1,5, which holds the CSV separator and so needs
    // quotes.
    std::optional<ScopedCommaUser> comma;
    comma.emplace(Prefs());
    GDataSet* run = AddSet(L"Run");
    GColumn* say = AddColumn(run, L"Say \"hi\"", {Num(1.5), Num(2)});
    say->SetAutomaticDecimal(false);
    say->SetPrecision(1);
    GColumn* notes =
        AddColumn(run, L"Notes, etc.", {Text(L"a \"b\""), Text(L""), Text(L"two\r\nlines\tand tab")});
    notes->SetDataType(4);

    // CSV: a decimal comma, a quote or a line break makes the field quoted,
    // inner quotes doubled; text cells are always quoted, an empty one is empty.
    EXPECT_EQ(L"\"Run|Say \"\"hi\"\"\",\"Run|Notes, etc.\"\r\n"
              L"\"1,5\",\"a \"\"b\"\"\"\r\n"
              L"\"2,0\",\r\n"
              L",\"two\r\nlines\tand tab\"\r\n",
              CSV());
    // The tab-separated layouts write tabs and line breaks as blanks.
    EXPECT_EQ(L"Say \"hi\"\tNotes, etc.\r\n1,5\ta \"b\"\r\n2,0\t-999\r\n-999\ttwo  lines and tab\r\n", GIS());
    const std::vector<std::wstring> tabbed = Lines(Tabbed());
    EXPECT_EQ(L" \ttwo  lines and tab", tabbed.back());
    notes->SetName(L"Line\nbreak", false);
    run->SetName(L"Run\t1");
    const std::vector<std::wstring> renamed = Lines(Tabbed());
    EXPECT_EQ(L"Run 1", renamed[2]);
    EXPECT_EQ(L"Say \"hi\"\tLine break", renamed[3]);
    // Seven lines before the rows plus three rows: the line breaks in the name and in the cell
    // added no line.
    EXPECT_EQ(10u, renamed.size());
}

TEST_F(TextExport, GISWritesDecimalDegreesAndLeavesTheColumnsAsTheyWere)
{
    ScopedPeriodUser period(Prefs());
    // A latitude shown as UTM (the column takes that display's names) and
    // the same values shown in decimal degrees, which give the expected texts.
    auto latitudeColumn = [this](const std::wstring& dataSetName, int display)
    {
        GColumn* column = AddColumn(AddSet(dataSetName), L"Latitude", {Num(45.123456), Num(-12.5)});
        column->SetPrecision(4);
        column->SetUseDecimalPlaces(true);
        column->SetAutomaticDecimal(false);
        column->SetGeoRole(1, display);
        return column;
    };
    GColumn* latitude = latitudeColumn(L"Track", 2);
    GColumn* twin = latitudeColumn(L"Twin", 0);
    // If both displays gave the same text, the comparison below would prove nothing.
    ASSERT_NE(twin->GetCellString(0, false), latitude->GetCellString(0, false));
    // Read after SetGeoRole, because the display chosen there changes the column's names.
    const std::wstring name = latitude->GetName();
    const std::wstring shortName = latitude->GetShortName();
    const std::wstring units = latitude->GetUnits();

    // Limits the export to the first track; the twin would otherwise add a block of its own.
    const std::vector<int> ids = {latitude->GetParentID()};
    // The heading keeps the name of the UTM display, while the values must read as the twin shows
    // them.
    EXPECT_EQ(name + L"\r\n" + twin->GetCellString(0, false) + L"\r\n" + twin->GetCellString(1, false) +
                  L"\r\n",
              GIS(&ids));
    // The values come out in another display than the column's own, so the export must leave that
    // display and the names that go with it unchanged.
    EXPECT_EQ(2, latitude->GetGeoDisplay());
    EXPECT_EQ(name, latitude->GetName());
    EXPECT_EQ(shortName, latitude->GetShortName());
    EXPECT_EQ(units, latitude->GetUnits());
}
