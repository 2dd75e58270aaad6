// The map export: the default columns of a document that names none, the
// track colours by value, the records of the page (escaped outside texts,
// row labels, open annotations), the template and the written page, the
// settings block of the document and its renumbered IDs.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogsGPS.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GGoogleMaps.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "SGoogleMapsSettings.h"
#include "ScopedCommaUser.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class GoogleMaps : public BrainFixture
{
protected:
    GoogleMaps()
    {
        mWorld = Brain().GetDataWorld();
        mRun = mWorld->CreateDataSet(L"Run");
        // A record of only the values: each record line is its value between
        // bars, the number first.
        for (const char* line : {"1", "2", "3", "4", "5", "6", "7", "8"})
            SetSetting(std::string("ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE") + line,
                       std::string(line == std::string("1") ? "<%NUM%>" : "") + line + "=%VALUE%|");
        SetSetting("ZUZI_GOOGLE_MAPS_VERSION_TAG", "V;");
        WriteTemplate("<html>ReplaceMe</html>");
    }

    GColumn* Column(const std::wstring& name, const std::vector<double>& values, int role = 0)
    {
        GColumn* column = mRun->CreateColumn(name);
        for (double value : values)
            column->AppendValue(value);
        if (role)
            column->SetGeoRole(role, 0);
        return column;
    }

    void WriteTemplate(const std::string& text)
    {
        std::ofstream(TemplatePath(), std::ios::binary) << text;
    }
    std::filesystem::path TemplatePath() const
    {
        return std::filesystem::path(SupportFolder()) / "GoogleMaps.html";
    }
    std::string Page() const
    {
        std::ifstream in(std::filesystem::path(TemporaryFolder()) / "GoogleMaps.html", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the export with the dialog answering through the action; the
    // page's address is kept.
    void Launch(const std::function<bool(SGoogleMapsSettings*)>& dialog)
    {
        ScopedDialogDouble<bool, SGoogleMapsSettings*> launch(&GDialogs::DoLaunchGoogleMapsDlg, dialog);
        ScopedDialogDouble<void, const std::wstring&> opener(
            &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); });
        Maps().LaunchGoogleMaps();
        mDialogCalls = launch.Calls();
    }
    GGoogleMaps& Maps() { return *GetDUDBrain(true)->GetGoogleMaps(); }

    GDataWorld* mWorld = nullptr;
    GDataSet* mRun = nullptr;
    std::vector<std::wstring> mOpened;
    int mDialogCalls = 0;
};

// A document that names no latitude column takes the columns with the
// geographic roles over the first two numeric columns; more than ten
// positions draw the line without markers, ten or fewer show markers.
TEST_F(GoogleMaps, ADocumentWithoutColumnsTakesTheGeographicOnes)
{
    Column(L"Time", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    GColumn* speed = Column(L"Speed", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    GColumn* latitude = Column(L"Lat", {45, 45.1, 45.2, 45.3, 45.4, 45.5, 45.6, 45.7, 45.8, 45.9, 46}, 1);
    GColumn* longitude = Column(L"Lon", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 2);
    SGoogleMapsSettings shown;
    Launch([&](SGoogleMapsSettings* settings) {
        shown = *settings;
        return false;
    });
    ASSERT_EQ(1, mDialogCalls);
    EXPECT_EQ(latitude->GetID(), shown.latitudeColumnID);
    EXPECT_EQ(longitude->GetID(), shown.longitudeColumnID);
    EXPECT_TRUE(shown.drawLine);
    EXPECT_FALSE(shown.showMarkers);
    EXPECT_TRUE(shown.autoScale);
    EXPECT_FALSE(shown.singleColor);
    // The line column: the first other numeric column; the value column the
    // third valid one.
    EXPECT_NE(latitude->GetID(), shown.lineColumnID);
    EXPECT_NE(longitude->GetID(), shown.lineColumnID);
    EXPECT_EQ(latitude->GetID(), shown.valueColumnID);
    (void)speed;
    // Cancelled: nothing kept, nothing written.
    EXPECT_EQ(0, Maps().GetLatitudeColumnID());
    EXPECT_TRUE(mOpened.empty());
}

// Ten positions: markers, no line.
TEST_F(GoogleMaps, TenPositionsShowMarkersWithoutALine)
{
    Column(L"Time", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    GColumn* latitude = Column(L"Lat", {45, 45.1, 45.2, 45.3, 45.4, 45.5, 45.6, 45.7, 45.8, 45.9}, 1);
    Column(L"Lon", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 2);
    SGoogleMapsSettings fewer;
    Launch([&](SGoogleMapsSettings* settings) {
        fewer = *settings;
        return false;
    });
    EXPECT_EQ(latitude->GetID(), fewer.latitudeColumnID);
    EXPECT_FALSE(fewer.drawLine);
    EXPECT_TRUE(fewer.showMarkers);
}

// Values below the range are violet, above it red; a NaN repeats the colour
// before it, a first NaN takes the single colour.
TEST_F(GoogleMaps, TheTrackIsColouredByTheLineColumn)
{
    GColumn* latitude = Column(L"Lat", {45, 45.1, 45.2, 45.3, 45.4}, 1);
    GColumn* longitude = Column(L"Lon", {7, 7.1, 7.2, 7.3, 7.4}, 2);
    GColumn* line = Column(L"Speed", {kNaN, -5, 50, kNaN, 500});
    Launch([&](SGoogleMapsSettings* settings) {
        settings->latitudeColumnID = latitude->GetID();
        settings->longitudeColumnID = longitude->GetID();
        settings->lineColumnID = line->GetID();
        settings->drawLine = true;
        settings->showMarkers = false;
        settings->singleColor = false;
        settings->smooth = false;
        settings->minimum = 0;
        settings->maximum = 100;
        settings->color = GXColor(0x1212, 0x3434, 0x5656);
        settings->annotations.assign(5, L"");
        return true;
    });
    ASSERT_EQ(1u, mOpened.size());
    const std::string page = Page();
    const std::string violet = Narrow(GGoogleMaps::ColorToHexText(GUIGraph2D::WavelengthToColor(400)));
    const std::string middle = Narrow(GGoogleMaps::ColorToHexText(GUIGraph2D::WavelengthToColor(550)));
    const std::string red = Narrow(GGoogleMaps::ColorToHexText(GUIGraph2D::WavelengthToColor(700)));
    const std::string colours[] = {"#123456", violet, middle, middle, red};
    for (int n = 1; n <= 5; ++n)
    {
        const size_t at = page.find("<" + std::to_string(n) + ">");
        ASSERT_NE(std::string::npos, at) << n;
        const std::string record = page.substr(at, page.find('<', at + 1) - at);
        EXPECT_NE(std::string::npos, record.find("|3=1|4=0|5=" + colours[n - 1] + "|")) << n << " " << record;
    }
    EXPECT_NE(violet, red);
    // Each channel times 255 / 65535, truncated.
    EXPECT_EQ("#123456", Narrow(GGoogleMaps::ColorToHexText(GXColor(0x1212, 0x3434, 0x5656))));
    EXPECT_EQ("#ff0011", Narrow(GGoogleMaps::ColorToHexText(GXColor(0xffff, 0x00ff, 0x1200))));
    // The settings confirmed are kept, the document modified.
    EXPECT_EQ(latitude->GetID(), Maps().GetLatitudeColumnID());
    EXPECT_TRUE(Brain().GetDocument()->IsModified());
}

// Annotations and cell texts are outside text: escaped for the markup and
// the script strings, line breaks as <br>, carriage returns dropped.
// Marker option 1 labels the data-set rows from 1; numbers use "." in any
// locale.
TEST_F(GoogleMaps, RecordsCarryEscapedTextsRowNumbersAndPointNumbers)
{
    const ScopedCommaUser comma(*Brain().GetPreferences());
    GColumn* latitude = Column(L"Lat", {45.5, kNaN, -33.25}, 1);
    GColumn* longitude = Column(L"Lon", {7.125, 8, 151.5}, 2);
    Launch([&](SGoogleMapsSettings* settings) {
        settings->latitudeColumnID = latitude->GetID();
        settings->longitudeColumnID = longitude->GetID();
        settings->drawLine = false;
        settings->showMarkers = true;
        settings->markerOption = 1;
        settings->openAnnotations = true;
        settings->annotations = {L"Line one\r\nA <b>\"x\"</b> & 'y' \\", L"second"};
        return true;
    });
    const std::string page = Page();
    EXPECT_EQ(0u, page.find("<html>V;<1>1=7.125000000|2=45.500000000|3=0|4=1|5=#ffffff|"
                            "6=Line one<br>A &lt;b&gt;&quot;x&quot;&lt;/b&gt; &amp; &#39;y&#39; &#92;|7=1|8=|"
                            "<2>1=151.500000000|2=-33.250000000|3=0|4=1|5=#ffffff|6=second|7=3|8=|</html>"))
        << page;
    EXPECT_EQ(std::string::npos, page.find('\r'));
}

// Option 2 shows the value column's cell, escaped; without the value column
// the label line is left out. A template with "ReplaceMe" twice gets the
// records twice.
TEST_F(GoogleMaps, ValueLabelsAndTheTemplate)
{
    GColumn* latitude = Column(L"Lat", {45.5}, 1);
    GColumn* longitude = Column(L"Lon", {7.125}, 2);
    GColumn* names = mRun->CreateColumn(L"Names");
    names->AppendText(L"<script>");
    WriteTemplate("A:ReplaceMe B:ReplaceMe");
    const auto launch = [&](int valueID) {
        Launch([&](SGoogleMapsSettings* settings) {
            settings->latitudeColumnID = latitude->GetID();
            settings->longitudeColumnID = longitude->GetID();
            settings->markerOption = 2;
            settings->valueColumnID = valueID;
            settings->annotations = {L"a"};
            return true;
        });
    };
    launch(names->GetID());
    std::string page = Page();
    EXPECT_EQ(2u, Count(page, "7=&lt;script&gt;|")) << page;
    EXPECT_EQ(2u, Count(page, "V;<1>"));
    // The value column named no column any more.
    Maps().SetValueColumnID(names->GetID());
    mRun->DeleteDataObject(L"Names");
    launch(987654);
    page = Page();
    EXPECT_EQ(0u, Count(page, "7=")) << page;
}

// A missing template is reported and the confirmed settings stay; a page
// that cannot be written is reported by its path and not opened.
TEST_F(GoogleMaps, AMissingTemplateOrAnUnwritablePageIsReported)
{
    GColumn* latitude = Column(L"Lat", {45.5, 45.6}, 1);
    GColumn* longitude = Column(L"Lon", {7.125, 7.2}, 2);
    std::filesystem::remove(TemplatePath());
    const auto confirm = [&](SGoogleMapsSettings* settings) {
        settings->latitudeColumnID = latitude->GetID();
        settings->longitudeColumnID = longitude->GetID();
        settings->markerOption = 1;
        return true;
    };
    {
        ScopedMessageBoxLog boxes;
        Launch(confirm);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CANT_FIND_GOOGLE_MAPS"), boxes.Texts()[0]);
    }
    EXPECT_TRUE(mOpened.empty());
    EXPECT_EQ(latitude->GetID(), Maps().GetLatitudeColumnID());
    EXPECT_EQ(1, Maps().GetMarkerOptions());

    WriteTemplate("ReplaceMe");
    // A folder in the page's place: the page cannot be written.
    const std::filesystem::path page = std::filesystem::path(TemporaryFolder()) / "GoogleMaps.html";
    std::filesystem::remove_all(page);
    std::filesystem::create_directories(page / "inside");
    {
        ScopedMessageBoxLog boxes;
        Launch(confirm);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(page.wstring())) << Narrow(boxes.Texts()[0]);
    }
    EXPECT_TRUE(mOpened.empty());
    std::filesystem::remove_all(page);
    Launch(confirm);
    ASSERT_EQ(1u, mOpened.size());
    EXPECT_EQ(page.wstring(), mOpened[0]);
}

TEST_F(GoogleMaps, TheDrawLineVectorRepeatsAndSmooths)
{
    GColumn* latitude = Column(L"Lat", {45, 45.1, kNaN, 45.3, 45.4, 45.5}, 1);
    GColumn* longitude = Column(L"Lon", {7, 7, 7, 7, 7, 7}, 2);
    GColumn* line = Column(L"Speed", {kNaN, 2, 99, kNaN, 8, 10});
    std::vector<double> values;
    GGoogleMaps::GetDrawLineVector(latitude->GetID(), longitude->GetID(), line->GetID(), false, &values);
    ASSERT_EQ(5u, values.size());
    EXPECT_TRUE(std::isnan(values[0]));
    EXPECT_EQ((std::vector<double>{2, 2, 8, 10}), std::vector<double>(values.begin() + 1, values.end()));
    GColumn* steady = Column(L"Steady", {1, 2, 3, 4, 5, 6, 7});
    GGoogleMaps::GetDrawLineVector(latitude->GetID(), longitude->GetID(), steady->GetID(), true, &values);
    ASSERT_EQ(5u, values.size());
    // Smoothed: no longer the rows' own values, inside their range.
    EXPECT_NE((std::vector<double>{1, 2, 4, 5, 6}), values);
    for (double value : values)
    {
        EXPECT_GE(value, 1.0);
        EXPECT_LE(value, 6.0);
    }
}

// The settings block reads back what it wrote, and renumbered IDs follow.
TEST_F(GoogleMaps, TheSettingsBlockReadsBackEqual)
{
    const ScopedCommaUser comma(*Brain().GetPreferences());
    GGoogleMaps written;
    SGoogleMapsSettings settings;
    settings.latitudeColumnID = 11;
    settings.longitudeColumnID = 12;
    settings.showMarkers = false;
    settings.markerOption = 2;
    settings.valueColumnID = 13;
    settings.openAnnotations = true;
    settings.drawLine = true;
    settings.singleColor = true;
    settings.color = GXColor(0x1212, 0x3434, 0x5656);
    settings.lineColumnID = 14;
    settings.autoScale = false;
    settings.smooth = false;
    settings.minimum = -2.5;
    settings.maximum = 1234.5;
    written.SetSettings(settings);
    std::wstringstream stream;
    stream.imbue(std::locale::classic());
    written.WriteToXDUDStream(stream);
    const std::wstring text = stream.str();
    EXPECT_NE(std::wstring::npos, text.find(L"GoogleMapsingleColor"));

    // A tag after the block is the caller's, untouched.
    std::wistringstream in(text + L"<GoogleMapsDrawLine>1</GoogleMapsDrawLine>");
    GFileIO reader(in, 0, L"");
    ASSERT_EQ(GFileIO::kTagGoogleMapsSettings, reader.GetNextTag());
    GGoogleMaps read;
    read.ReadFromFile(reader);
    EXPECT_EQ(GFileIO::kReadOK, reader.GetReadError());
    EXPECT_EQ(GFileIO::kTagGoogleMapsDrawLine, reader.GetNextTag());
    const SGoogleMapsSettings& back = read.GetSettings();
    EXPECT_EQ(11, back.latitudeColumnID);
    EXPECT_EQ(12, back.longitudeColumnID);
    EXPECT_FALSE(back.showMarkers);
    EXPECT_EQ(2, back.markerOption);
    EXPECT_EQ(13, back.valueColumnID);
    EXPECT_TRUE(back.openAnnotations);
    EXPECT_TRUE(back.drawLine);
    EXPECT_TRUE(back.singleColor);
    EXPECT_EQ(0x12, back.color.red >> 8);
    EXPECT_EQ(0x56, back.color.blue >> 8);
    EXPECT_EQ(14, back.lineColumnID);
    EXPECT_FALSE(back.autoScale);
    EXPECT_FALSE(back.smooth);
    EXPECT_EQ(-2.5, back.minimum);
    EXPECT_EQ(1234.5, back.maximum);

    read.RemapColumnIDs(12, 112);
    read.RemapColumnIDs(14, 114);
    EXPECT_EQ(11, read.GetLatitudeColumnID());
    EXPECT_EQ(112, read.GetLongitudeColumnID());
    EXPECT_EQ(114, read.GetLineColumnID());
}
} // namespace
