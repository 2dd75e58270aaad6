/*
 * Keeps the settings common to the objects of a data set and passes their changes on. Setters of
 * name, colour and source ID notify the holding data set directly, while name, short name and
 * latest value raise a flag for the live readout. WriteToXDUDStream saves the settings as tags,
 * and ProcessTag restores them one at a time through the same setters with broadcasts silenced.
 * Some tags depend on earlier ones, so the order of writing matters.
 */
#include "GQZTData.h"

#include "GDataSet.h"
#include "GDataSource.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensorMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

// NaN stands for no latest value. It compares unequal to everything, so the first finite value
// always gets past the equality test in SetLatestValue.
GQZTData::GQZTData(int type, GStdObject* parent)
    : GStdObject(type, parent), mColor(GXColor::GetStandardColor(46)),
      mLatestValue(std::numeric_limits<double>::quiet_NaN())
{
}

// The derived parts are gone by now, so the data set may use the pointer only as a GQZTData.
GQZTData::~GQZTData()
{
    // While the data set itself is being destroyed it is no data set any more.
    if (auto* dataSet = dynamic_cast<GDataSet*>(GetHolder()))
        dataSet->DataObjectDestroyed(this);
}

void GQZTData::IndexedFieldsChanged()
{
    if (auto* dataSet = dynamic_cast<GDataSet*>(GetHolder()))
        dataSet->DataObjectChanged(this);
}

// Notifies the data set even when the colour is the same, as SetDataSourceID does for its ID; only
// SetName compares first.
void GQZTData::SetColor(const GXColor& color)
{
    mColor = color;
    IndexedFieldsChanged();
}

void GQZTData::SetDataSourceID(int id)
{
    mDataSourceID = id;
    IndexedFieldsChanged();
}

void GQZTData::Copy(GStdObject* source)
{
    auto* data = dynamic_cast<GQZTData*>(source);
    // A null source or one of another class leaves this object unchanged.
    if (!GUtils::Assert(data != nullptr, __FILE__, "GQZTData::Copy", __LINE__))
        return;
    SetName(data->GetName(), true);
    SetShortName(data->GetShortName());
    // Colour and source ID are assigned directly and announced by the one call at the end, rather
    // than once for each setter.
    mColor = data->mColor;
    SetUseDecimalPlaces(data->mUseDecimalPlaces);
    // Goes through the virtual setter, so a derived class that overrides it takes part in the
    // copy.
    SetPrecision(data->mPrecision);
    SetAutomaticDecimal(data->mAutomaticDecimal);
    mDataSourceID = data->mDataSourceID;
    mThickLines = data->mThickLines;
    IndexedFieldsChanged();
}

void GQZTData::DeleteAllData() {}

std::wstring GQZTData::GetInfoText()
{
    return std::wstring();
}

bool GQZTData::SetPrecision(int precision)
{
    const bool changed = precision != mPrecision;
    mPrecision = precision;
    return changed;
}

// The data set hears of the new name before the listeners do, so its indexes can be current when a
// listener looks something up. The readout flag is raised even for an unchanged name.
void GQZTData::SetName(const std::wstring& name, bool broadcast)
{
    const bool changed = name != mName;
    mName = name;
    mReadoutChanged = true;
    if (changed)
        IndexedFieldsChanged();
    if (broadcast && changed)
        Broadcast(Msg::kNameChanged, this);
}

void GQZTData::SetShortName(const std::wstring& shortName)
{
    if (shortName == mShortName)
        return;
    mShortName = shortName;
    mReadoutChanged = true;
}

// With both flags on, passing false clears both; passing true afterwards brings back decimal
// places only, and automatic precision stays off.
bool GQZTData::SetUseDecimalPlaces(bool useDecimalPlaces)
{
    const bool changed = useDecimalPlaces != mUseDecimalPlaces;
    mUseDecimalPlaces = useDecimalPlaces;
    if (!useDecimalPlaces)
        mAutomaticDecimal = false;
    return changed;
}

bool GQZTData::SetAutomaticDecimal(bool automatic)
{
    const bool changed = automatic != mAutomaticDecimal;
    mAutomaticDecimal = automatic;
    if (automatic)
        mUseDecimalPlaces = true;
    return changed;
}

void GQZTData::SetLatestValue(double value)
{
    // NaN and infinities are dropped and the last finite value stays. A repeated value does not
    // raise the flag, which spares the readout a rebuild.
    if (!std::isfinite(value) || value == mLatestValue)
        return;
    mLatestValue = value;
    mReadoutChanged = true;
}

void GQZTData::ClearLatestValue()
{
    // Leaves the readout flag alone, unlike the reset messages handled in Message.
    mLatestValue = std::numeric_limits<double>::quiet_NaN();
}

std::wstring GQZTData::GetDataSetName() const
{
    if (auto* dataSet = dynamic_cast<GDataSet*>(GetParent()))
        return dataSet->GetName();
    return std::wstring();
}

// When the parent is no data set, the result still begins with the separator.
std::wstring GQZTData::GetQualifiedName() const
{
    return GetDataSetName() + GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR") + mName;
}

std::wstring GQZTData::GetQualifiedDisplayName() const
{
    return GetDataSetName() + L" " + GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR") + L" " + mName;
}

// Looked up by ID on each call, so no pointer is kept that could outlive the source.
GDataSource* GQZTData::GetDataSourcePtr() const
{
    return dynamic_cast<GDataSource*>(GetObjectPtrFromID(mDataSourceID));
}

int GQZTData::GetDataSourceType() const
{
    return GetTypeFromID(mDataSourceID);
}

int GQZTData::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kRename: // rename
        if (!data)
            return -1;
        SetName(*static_cast<const std::wstring*>(data), true);
        return 0;
    case Msg::kGetInfoText: // the info text, into the text pointed to
        if (!data)
            return -1;
        *static_cast<std::wstring*>(data) = GetInfoText();
        return 0;
    case Msg::kStartReplay: // a replay is about to start
    case Msg::kResetLatestValues: // a collection is about to start
        // The flag goes up with the reset, so that the readout drops the old value before new ones
        // arrive.
        mLatestValue = std::numeric_limits<double>::quiet_NaN();
        mReadoutChanged = true;
        return 0;
    case Msg::kObjectRenumbered: // IDs renumbered after a read
    {
        // The base class handles the renumbering first, and its result is not passed on. With a
        // stored source of 12, the pair 12 and 40 changes it to 40, while the pair 7 and 41
        // changes nothing.
        GStdObject::Message(message, data);
        if (const auto* pair = static_cast<const IDPair*>(data))
            RemapDataSourceID(pair->first, pair->second);
        return 0;
    }
    default:
        return GStdObject::Message(message, data);
    }
}

void GQZTData::RemapDataSourceID(int oldID, int newID)
{
    // Uses the setter, so the data set learns of the new ID.
    if (oldID != 0 && oldID == mDataSourceID)
        SetDataSourceID(newID);
}

void GQZTData::DebugTrace()
{
    GStdObject::DebugTrace();
    std::wostringstream text;
    text << L"    " << mName << L" DataSourceID: " << mDataSourceID << L"\n";
    GUtils::Trace(text.str(), nullptr, nullptr, -1);
}

namespace
{
// The most decimals (or significant figures) the program shows.
constexpr int kMaxReadPrecision = 15;
} // namespace

// The name goes before the short name and the decimal flag before the automatic flag, because
// ProcessTag relies on that order.
void GQZTData::WriteToXDUDStream(std::wostream& stream)
{
    GStdObject::WriteToXDUDStream(stream);
    GFileIO::WriteTag(stream, GFileIO::kTagDataObjectName, GTextUtils::EscapeForTag(mName, true));
    GFileIO::WriteTag(stream, GFileIO::kTagDataObjectShortName, GTextUtils::EscapeForTag(mShortName, true));
    GFileIO::WriteTag(stream, GFileIO::kTagDataObjectColor, GFileIO::RGBColorToString(mColor));
    GFileIO::WriteUnsigned(stream, GFileIO::kTagDataObjectDataSource, static_cast<unsigned>(mDataSourceID));
    GFileIO::WriteFlag(stream, GFileIO::kTagDataObjectPrecisionDecimal, mUseDecimalPlaces);
    GFileIO::WriteInt(stream, GFileIO::kTagDataObjectPrecision, mPrecision);
    GFileIO::WriteFlag(stream, GFileIO::kTagDataObjectAutomaticDecimal, mAutomaticDecimal);
    GFileIO::WriteFlag(stream, GFileIO::kTagDataObjectThickLines, mThickLines);
}

bool GQZTData::ProcessTag(GFileIO& reader, int tag)
{
    // The count is restored on whichever return is taken. SetName is asked to broadcast below but
    // stays silent; the direct calls to the data set still happen.
    StQuietBroadcasts quiet(*this);
    switch (tag)
    {
    case GFileIO::kTagDataObjectName:
        SetName(GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)), true);
        // Gives a short name to files that store none; a short-name tag that follows replaces it.
        SetShortName(ZIVASensorMap::GetShortColumnNameFromColumnName(mName));
        return true;
    case GFileIO::kTagDataObjectShortName:
        SetShortName(GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDataObjectColor:
        SetColor(GFileIO::StringToRGBColor(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDataObjectDataSource:
        SetDataSourceID(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDataObjectThickLines:
        mThickLines = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case GFileIO::kTagDataObjectPrecisionDecimal:
        SetUseDecimalPlaces(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1);
        return true;
    // A stored 20 becomes 15 and a stored -3 becomes 0. The limit is applied here because
    // SetPrecision takes the number as it is.
    case GFileIO::kTagDataObjectPrecision:
        // No more decimals than the program can show.
        SetPrecision(
            std::clamp(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)), 0, kMaxReadPrecision));
        return true;
    case GFileIO::kTagDataObjectAutomaticDecimal:
    {
        // With decimal places stored as off and automatic as on, passing the flag straight on
        // would switch decimal places back on, since SetAutomaticDecimal(true) does that.
        const bool automatic = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        // A stored automatic precision counts only in decimal-places mode.
        SetAutomaticDecimal(mUseDecimalPlaces && automatic);
        return true;
    }
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}
