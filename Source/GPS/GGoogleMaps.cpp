/*
 * Turns the positions of a latitude and a longitude column into a web page and opens it in the
 * browser. The launch fills in and edits a copy of the settings; only a confirmed copy becomes
 * mSettings, from which the records are built and put into a template page. Records and line
 * values are gathered separately but from the same list of valid rows, so entry j of each belongs
 * to the same position. Columns are kept as IDs and looked up at each use, so an ID may stop
 * resolving between launches. The two methods at the end carry the settings to and from the
 * document.
 */
#include "GGoogleMaps.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDialogsGPS.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GMathEngine.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GTreeValue.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXColor.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <charconv>
#include <cmath>
#include <limits>

GGoogleMaps::~GGoogleMaps() = default;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Null for ID 0 and for an object that is not a column, so callers need only one test for an
// unusable ID.
GColumn* ColumnFromID(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A coordinate for the page's script: "." and 9 decimals in any locale.
std::wstring ScriptNumber(double value)
{
    // Room for 54 characters before the point; -122.5 becomes "-122.500000000", just 14 in all. A
    // number too long for the buffer gives "0". to_chars writes no terminating zero, so result.ptr
    // marks the end of the text.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 9);
    return result.ec == std::errc() ? std::wstring(buffer, result.ptr) : std::wstring(L"0");
}

// The rows where both columns hold valid numbers, in row order.
std::vector<int> ValidRows(GDataWorld* world, int latitudeColumnID, int longitudeColumnID)
{
    std::vector<int> rows;
    // The call takes the longitude as X and the latitude as Y, the reverse of this function's own
    // parameter order. Without a world the list stays empty.
    if (world)
        world->GetValidXYPoints(longitudeColumnID, latitudeColumnID, &rows, 0);
    return rows;
}

GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}
} // namespace

// --- The export ---

void GGoogleMaps::LaunchGoogleMaps()
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GGoogleMaps::LaunchGoogleMaps", __LINE__))
        return;
    // Work goes on in a copy, so cancelling the dialog leaves both mSettings and the document as
    // they were.
    SGoogleMapsSettings settings = mSettings;
    const std::vector<int> validIDs = world->GetValidValueColumnIDs();
    // ChooseDefaultColumns reads the first two IDs without checking, so fewer than two valid
    // columns must end the launch here.
    if (!GUtils::Assert(validIDs.size() > 1, __FILE__, "GGoogleMaps::LaunchGoogleMaps", __LINE__))
        return;
    ChooseDefaultColumns(settings, validIDs);
    if (!GDialogs::DoLaunchGoogleMapsDlg(&settings))
        return;

    // The settings must be stored before BuildRecords runs, because it reads mSettings and not the
    // copy. The document counts as modified from here on, even if the page cannot be produced
    // afterwards.
    mSettings = settings;
    if (GApplicationBrain* brain = GetAppBrain())
        if (GDocument* document = brain->GetDocument())
            document->SetModified(true);
    std::wstring page;
    if (!GUtils::ReadFileIntoString(GUtils::OSGetSupportFolder() + L"GoogleMaps.html", &page))
    {
        GUtils::MessageBoxW(Key(L"ZUZI_CANT_FIND_GOOGLE_MAPS"));
        return;
    }
    page = GTextUtils::ReplaceAll(page, L"ReplaceMe", BuildRecords());

    // The finished page has the template's file name but lies in the temporary folder, so the
    // template keeps its "ReplaceMe" marker for the next launch.
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    const std::wstring path = folder + L"GoogleMaps.html";
    bool written = false;
    // With an empty folder the path would be a bare file name, relative to the working directory;
    // nothing is written then and the message below is shown.
    if (!folder.empty())
    {
        GFileRef file(path, 0);
        file.SetTextEncoding(1); // UTF-8
        if (file.OSOpenFStream(GFileRef::kOut, false))
        {
            *file.GetStream() << page;
            // Closing counts as part of writing: buffered text may reach the disk only then, so a
            // full disk can first show up here.
            written = !file.GetStream()->fail() && file.CloseFStream();
        }
    }
    // A page that was not completed must not be opened: the browser would
    // show an older one or none.
    if (!written)
    {
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(Key(L"ZUZI_CANT_WRITE_GOOGLE_MAPS"),
                                                   Key(L"ZUZI_CANT_WRITE_GOOGLE_MAPS_PATH_SUB"), path));
        return;
    }
    GDialogs::OSOpenURL(path);
}

// Settles three choices in turn: the position pair, the line column and the value column. A column
// that still resolves is kept, but the pair is replaced as a whole when either half is missing.
// The line column depends on the latitude column, so the pair has to come first. validIDs must
// hold at least two entries.
void GGoogleMaps::ChooseDefaultColumns(SGoogleMapsSettings& settings, const std::vector<int>& validIDs)
{
    GDataWorld* world = World();
    if (!world)
        return;
    if (!ColumnFromID(settings.latitudeColumnID) || !ColumnFromID(settings.longitudeColumnID))
    {
        // The last resort, which stands unless candidates for both coordinates turn up below.
        settings.latitudeColumnID = validIDs[0];
        settings.longitudeColumnID = validIDs[1];
        // Candidates are collected in order of preference: columns with a matching geographic
        // role, then the columns of GPS sensors, then columns with the localized names. A column
        // may appear more than once, which does no harm as the first fitting pair wins.
        std::vector<int> latitudes;
        std::vector<int> longitudes;
        for (int id : validIDs)
            if (GColumn* column = ColumnFromID(id))
            {
                if (column->GetGeoRole() == 1)
                    latitudes.push_back(id);
                else if (column->GetGeoRole() == 2)
                    longitudes.push_back(id);
            }
        if (ZIVABrain* controller = GetDUDBrain(false))
        {
            std::vector<ZIVASensor*> latitudeSensors;
            std::vector<ZIVASensor*> longitudeSensors;
            controller->GetSensorPtrVector(latitudeSensors, L"GPS_LAT", 0);
            controller->GetSensorPtrVector(longitudeSensors, L"GPS_LONG", 0);
            // Sensor columns are considered only when both kinds of sensor exist.
            if (!latitudeSensors.empty() && !longitudeSensors.empty())
            {
                const std::vector<int> latitudeColumns = latitudeSensors.front()->GetColumnIDs();
                const std::vector<int> longitudeColumns = longitudeSensors.front()->GetColumnIDs();
                if (!latitudeColumns.empty())
                    latitudes.push_back(latitudeColumns.front());
                if (!longitudeColumns.empty())
                    longitudes.push_back(longitudeColumns.front());
            }
        }
        for (int id : world->GetColumnIDsByName(Key(L"ZUZI_LATITUDE")))
            latitudes.push_back(id);
        for (int id : world->GetColumnIDsByName(Key(L"ZUZI_LONGITUDE")))
            longitudes.push_back(id);
        if (!latitudes.empty() && !longitudes.empty())
        {
            // The first candidates stand unless a pair with cells in both columns is found. Pairs
            // are formed by index: with latitudes 5, 9 and longitudes 6, 10, where 5 is empty, 5
            // and 6 are passed over and 9 and 10 are taken; 9 is never tried with 6.
            settings.latitudeColumnID = latitudes.front();
            settings.longitudeColumnID = longitudes.front();
            for (size_t i = 0; i < latitudes.size() && i < longitudes.size(); ++i)
            {
                GColumn* latitude = ColumnFromID(latitudes[i]);
                GColumn* longitude = ColumnFromID(longitudes[i]);
                if (latitude && longitude && latitude->GetNumCells() > 0 && longitude->GetNumCells() > 0)
                {
                    settings.latitudeColumnID = latitudes[i];
                    settings.longitudeColumnID = longitudes[i];
                    break;
                }
            }
        }
        // Eleven or more positions are drawn as a line, ten or fewer as markers. These display
        // options are reset only along with a newly chosen pair, so the user's choices survive
        // while the pair still resolves.
        settings.drawLine = ValidRows(world, settings.latitudeColumnID, settings.longitudeColumnID).size() > 10;
        settings.showMarkers = !settings.drawLine;
        settings.autoScale = true;
        settings.singleColor = false;
    }
    if (!ColumnFromID(settings.lineColumnID))
    {
        // The data set is needed for its name, so that the acceleration column is looked up in the
        // same data set as the latitude.
        GColumn* latitude = ColumnFromID(settings.latitudeColumnID);
        auto* dataSet = latitude ? dynamic_cast<GDataSet*>(latitude->GetParent()) : nullptr;
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GGoogleMaps::ChooseDefaultColumns", __LINE__))
            return;
        // The latitude column itself remains only if there is no acceleration column and no valid
        // column outside the pair.
        settings.lineColumnID = settings.latitudeColumnID;
        if (GColumn* acceleration = world->GetColumn(dataSet->GetName(), Key(L"ZUZI_SCALAR_ACCELERATION")))
            settings.lineColumnID = acceleration->GetID();
        else
            for (int id : validIDs)
                if (id != settings.latitudeColumnID && id != settings.longitudeColumnID)
                {
                    settings.lineColumnID = id;
                    break;
                }
    }
    // The third valid column, or the first when there are just two: IDs 4, 7, 9 give 9, and IDs 4,
    // 7 give 4.
    if (!ColumnFromID(settings.valueColumnID))
        settings.valueColumnID = validIDs.size() < 3 ? validIDs[0] : validIDs[2];
}

void GGoogleMaps::GetDrawLineVector(int latitudeColumnID, int longitudeColumnID, int lineColumnID, bool smooth,
                                    std::vector<double>* values)
{
    GColumn* line = ColumnFromID(lineColumnID);
    // On failure the caller's vector keeps its contents; it is cleared only after this check.
    if (!GUtils::Assert(line != nullptr && values != nullptr, __FILE__, "GGoogleMaps::GetDrawLineVector",
                        __LINE__))
        return;
    values->clear();
    // A first row without a number has no colour of its own: NaN, which the
    // page shows in the single colour.
    double previous = kNaN;
    for (int row : ValidRows(World(), latitudeColumnID, longitudeColumnID))
    {
        double value = 0;
        // A row without a number still adds an entry, to keep the values in step with the
        // positions: cells 3, none, 5 give 3, 3, 5, and none, 3 gives NaN, 3.
        if (line->GetValue(static_cast<std::uint32_t>(row), value, true))
            previous = value;
        values->push_back(previous);
    }
    // Smoothing comes last, so it works on the series with its gaps already filled by repeated
    // values.
    if (smooth && !values->empty())
        *values = GMathEngine::tv_smoothAve(GTreeValue::MakeColumn(*values)).Values;
}

// Starts with the version tag and adds one record of up to eight template lines for each valid
// position. If the world or either coordinate column cannot be found, the tag alone is returned.
std::wstring GGoogleMaps::BuildRecords()
{
    GDataWorld* world = World();
    GColumn* latitude = ColumnFromID(mSettings.latitudeColumnID);
    GColumn* longitude = ColumnFromID(mSettings.longitudeColumnID);
    std::wstring text = Key(L"ZUZI_GOOGLE_MAPS_VERSION_TAG");
    if (!GUtils::Assert(world && latitude && longitude, __FILE__, "GGoogleMaps::BuildRecords", __LINE__))
        return text;
    const std::vector<int> rows = ValidRows(world, mSettings.latitudeColumnID, mSettings.longitudeColumnID);
    // May be null; marker option 2 then leaves out the label line.
    GColumn* valueColumn = world->GetColumn(mSettings.valueColumnID);

    // Stays empty when no line is drawn; the records then take the white default.
    std::vector<std::wstring> colors;
    if (mSettings.drawLine && ColumnFromID(mSettings.lineColumnID))
    {
        // Both limits are static: they are read the first time a line is drawn and kept until the
        // program ends.
        static const double kShortest = GTextUtils::GetNumberByKey(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_WAVELENGTH_MIN", 400);
        static const double kLongest = GTextUtils::GetNumberByKey(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_WAVELENGTH_MAX", 700);
        std::vector<double> values;
        GetDrawLineVector(mSettings.latitudeColumnID, mSettings.longitudeColumnID, mSettings.lineColumnID,
                          mSettings.smooth, &values);
        // The colour carries over from value to value. It starts as the single colour, so leading
        // NaNs get that one, while a later non-finite value repeats the colour before it.
        std::wstring current = ColorToHexText(mSettings.color);
        for (double& value : values)
        {
            if (!mSettings.singleColor && std::isfinite(value))
            {
                // Clamping first keeps the wavelength inside the range. With limits 400 and 700,
                // minimum 0 and maximum 10, a value of 2.5 gives 400 + 300 * 0.25 = 475, and 12 is
                // clamped to 10 and gives 700.
                value = std::max(value, mSettings.minimum);
                value = std::min(value, mSettings.maximum);
                const double wavelength = kShortest + (kLongest - kShortest) * (value - mSettings.minimum) /
                                                          (mSettings.maximum - mSettings.minimum);
                current = ColorToHexText(GUIGraph2D::WavelengthToColor(wavelength));
            }
            // Added for non-finite values too, so that colour j belongs to position j.
            colors.push_back(current);
        }
    }

    // The number token is replaced before the value token, so an annotation that happens to
    // contain the number token is written as it stands.
    const std::wstring numberToken = Key(L"ZUZI_GOOGLE_MAPS_HTML_NUM_SUB");
    const std::wstring valueToken = Key(L"ZUZI_GOOGLE_MAPS_HTML_VALUE_SUB");
    static const wchar_t* const kLineKeys[] = {
        L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE1", L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE2",
        L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE3", L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE4",
        L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE5", L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE6",
        L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE7", L"ZUZI_GOOGLE_MAPS_HTML_RECORD_LINE8"};
    for (size_t j = 0; j < rows.size(); ++j)
    {
        const auto row = static_cast<std::uint32_t>(rows[j]);
        // Counts the valid positions from 1, whereas marker option 1 shows the row in the column.
        // With valid rows 0, 2 and 3, the third position has number 3 but label 4.
        const std::wstring number = std::to_wstring(j + 1);
        double latitudeValue = 0, longitudeValue = 0;
        // The results are not tested because the list holds only rows where both columns have
        // valid numbers.
        latitude->GetValue(row, latitudeValue, true);
        longitude->GetValue(row, longitudeValue, true);
        std::wstring label;
        bool withLabel = true;
        if (mSettings.markerOption == 1)
            label = std::to_wstring(static_cast<unsigned long>(row) + 1);
        else if (mSettings.markerOption == 2 && valueColumn)
            label = EscapeForPage(valueColumn->GetCellString(row, false));
        else
            withLabel = false;
        // The order must match kLineKeys, and the loop below relies on index 6 being the label and
        // index 7 the line that opens annotations. Annotations go by position, not by row: the
        // first belongs to the first valid position, and positions beyond the list get an empty
        // one.
        const std::wstring values[8] = {
            ScriptNumber(longitudeValue),
            ScriptNumber(latitudeValue),
            mSettings.drawLine ? L"1" : L"0",
            mSettings.showMarkers ? L"1" : L"0",
            j < colors.size() ? colors[j] : std::wstring(L"#ffffff"),
            EscapeForPage(j < mSettings.annotations.size() ? mSettings.annotations[j] : std::wstring()),
            label,
            std::wstring()};
        std::wstring record;
        for (int line = 0; line < 8; ++line)
        {
            // These lines are left out altogether, not written with an empty value.
            if ((line == 6 && !withLabel) || (line == 7 && !mSettings.openAnnotations))
                continue;
            // Each line takes its own value: a value that holds a token is
            // never substituted again by a later line.
            record += GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(Key(kLineKeys[line]), numberToken, number),
                                             valueToken, values[line]);
        }
        text += record;
    }
    return text;
}

// --- Texts ---

std::wstring GGoogleMaps::ColorToHexText(const GXColor& color)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text = L"#";
    for (std::uint16_t channel : {color.red, color.green, color.blue})
    {
        // Scales the 16-bit channel so that 65535 becomes 255, dropping the fraction: 32768 gives
        // 127, written "7f". The product fits easily in 32 bits.
        const unsigned byte = static_cast<unsigned>(channel) * 255u / 65535u;
        text += kDigits[(byte >> 4) & 0xF];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// Looks at each input character once, so the ampersands that the replacements bring in are not
// escaped again, as they could be with successive replacements over the whole text.
std::wstring GGoogleMaps::EscapeForPage(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text)
        switch (c)
        {
        case L'&':
            escaped += L"&amp;";
            break;
        case L'<':
            escaped += L"&lt;";
            break;
        case L'>':
            escaped += L"&gt;";
            break;
        case L'"':
            escaped += L"&quot;";
            break;
        case L'\'':
            escaped += L"&#39;";
            break;
        // In a script string a backslash would start an escape sequence and change the character
        // after it.
        case L'\\':
            escaped += L"&#92;";
            break;
        case L'\n':
            escaped += L"<br>";
            break;
        // Dropped so that a carriage return and line feed pair gives one break, not two.
        case L'\r':
            break;
        default:
            escaped += c;
        }
    return escaped;
}

// --- Document ---

void GGoogleMaps::RemapColumnIDs(int oldID, int newID)
{
    // The settings are tested one by one because several may name the same column. Each call
    // compares with the current IDs, so calls build on each other: 3 to 5 and then 5 to 8 turns a
    // 3 into 8.
    for (int* id : {&mSettings.latitudeColumnID, &mSettings.longitudeColumnID, &mSettings.valueColumnID,
                    &mSettings.lineColumnID})
        if (*id == oldID)
            *id = newID;
}

// Every setting written here has a matching case in ProcessTag; a new one needs both, or it is
// lost when the document is read. The annotations are not part of this block.
void GGoogleMaps::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagGoogleMapsSettings, true);
    GFileIO::WriteInt(stream, GFileIO::kTagGoogleMapsLatitudeColumnID, mSettings.latitudeColumnID);
    GFileIO::WriteInt(stream, GFileIO::kTagGoogleMapsLongitudeColumnID, mSettings.longitudeColumnID);
    GFileIO::WriteFlag(stream, GFileIO::kTagGoogleMapsShowMarkers, mSettings.showMarkers);
    GFileIO::WriteInt(stream, GFileIO::kTagGoogleMapsMarkerOptions, mSettings.markerOption);
    GFileIO::WriteInt(stream, GFileIO::kTagGoogleMapsValueColumnID, mSettings.valueColumnID);
    GFileIO::WriteFlag(stream, GFileIO::kTagGoogleMapsOpenAnnotations, mSettings.openAnnotations);
    GFileIO::WriteFlag(stream, GFileIO::kTagGoogleMapsDrawLine, mSettings.drawLine);
    GFileIO::WriteFlag(stream, GFileIO::kTagGoogleMapsDrawLineSingleColor, mSettings.singleColor);
    GFileIO::WriteTag(stream, GFileIO::kTagGoogleMapsingleColor, GFileIO::RGBColorToString(mSettings.color));
    GFileIO::WriteInt(stream, GFileIO::kTagGoogleMapsDrawLineColumnID, mSettings.lineColumnID);
    GFileIO::WriteFlag(stream, GFileIO::kTagGoogleMapsDrawLineAutoScale, mSettings.autoScale);
    GFileIO::WriteFlag(stream, GFileIO::kTagGoogleMapsDrawLineSmooth, mSettings.smooth);
    GFileIO::WriteDouble(stream, GFileIO::kTagGoogleMapsDrawLineMin, mSettings.minimum);
    GFileIO::WriteDouble(stream, GFileIO::kTagGoogleMapsDrawLineMax, mSettings.maximum);
    GFileIO::WriteEndTag(stream, GFileIO::kTagGoogleMapsSettings, true);
}

// Returns true when the tag belongs to this block and false to leave it to the caller. Values are
// stored as read, without looking up the columns; an ID that no longer resolves is replaced at the
// next launch. Settings whose tags are absent keep their present values.
bool GGoogleMaps::ProcessTag(GFileIO& reader, int tag)
{
    // The helpers fetch the content only when a case calls them, so an unknown tag is turned down
    // with its content unread.
    const auto integer = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)); };
    // Only 1 means true; any other number reads as false.
    const auto flag = [&] { return integer() == 1; };
    const auto number = [&] { return GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)); };
    switch (tag)
    {
    case GFileIO::kEndTag:
        // The block's own end: nothing to read past it.
        return true;
    case GFileIO::kTagGoogleMapsLatitudeColumnID:
        mSettings.latitudeColumnID = integer();
        return true;
    case GFileIO::kTagGoogleMapsLongitudeColumnID:
        mSettings.longitudeColumnID = integer();
        return true;
    case GFileIO::kTagGoogleMapsShowMarkers:
        mSettings.showMarkers = flag();
        return true;
    case GFileIO::kTagGoogleMapsMarkerOptions:
        mSettings.markerOption = integer();
        return true;
    case GFileIO::kTagGoogleMapsValueColumnID:
        mSettings.valueColumnID = integer();
        return true;
    case GFileIO::kTagGoogleMapsOpenAnnotations:
        mSettings.openAnnotations = flag();
        return true;
    case GFileIO::kTagGoogleMapsDrawLine:
        mSettings.drawLine = flag();
        return true;
    case GFileIO::kTagGoogleMapsDrawLineSingleColor:
        mSettings.singleColor = flag();
        return true;
    case GFileIO::kTagGoogleMapsingleColor:
        mSettings.color = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagGoogleMapsDrawLineColumnID:
        mSettings.lineColumnID = integer();
        return true;
    case GFileIO::kTagGoogleMapsDrawLineAutoScale:
        mSettings.autoScale = flag();
        return true;
    case GFileIO::kTagGoogleMapsDrawLineSmooth:
        mSettings.smooth = flag();
        return true;
    case GFileIO::kTagGoogleMapsDrawLineMin:
        mSettings.minimum = number();
        return true;
    case GFileIO::kTagGoogleMapsDrawLineMax:
        mSettings.maximum = number();
        return true;
    default:
        return false;
    }
}
