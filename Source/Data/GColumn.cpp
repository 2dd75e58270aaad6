// GColumn: construction, copying, units, labels, display options, the debug
// trace and the message handler.
#include "GColumn.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumnUnitsGeneration.h"
#include "GDataFilterSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GGeoDataUtils.h"
#include "GMessageIds.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <utility>

namespace
{
// Keeps a column's settings, units and cells consistent while it is built, copied, edited through
// display options and told of events elsewhere. Setters report whether something changed, and
// changes that matter to others go out as broadcasts. Message is the receiving end: it passes on
// changes heard from columns this one listens to and follows the deletion or renumbering of
// columns it refers to. The statistics and the sorted test are caches over the cells, so code that
// replaces or reorders cells must invalidate those caches or copy them along.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// The order of the body counts. Whatever is assigned after ApplyOptionsFromNewestColumn wins over
// the look taken from there, so automatic decimals, precision 0 and point style 0 hold for a new
// column whatever the newest one uses.
GColumn::GColumn(GStdObject* parent)
    : GQZTData(68, parent), mSortLastValue(kNaN), mGeoDisplay(GGeoDataUtils::GetGlobalGeoDisplayType()),
      mGroupID(GetNextObjectID(68))
{
    // A column's cells are the document's: they count towards its most cells.
    mCells.SetCounted(true);
    InvalidateCachedStatistics();

    SetColumnOptions(GetDefaultColumnOptions());
    // A new column takes over the look of the column made before it.
    ApplyOptionsFromNewestColumn();

    mCells.Clear();
    mLocked = false;
    mUserEditable = true;
    mUserCreated = true;
    SetAutomaticDecimal(true);
    SetVisible(true);
    mPrecisionFollowsCollection = false;
    mPrecision = 0;
    SetUnits(GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS"));
    SetPointStyle(0);
    mSensorColumn = false;
    mSensorInputColumn = false;
    mAllowUserDelete = true;
    mMatchedToOldSensor = false;
    SetDataType(0);
    mTimeOfDayFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
    mStartTime = GTimeUtils::GetSecondsSince1970();
    mAutomaticInterval = false;
    // Needed a second time because the cells were cleared after the first call.
    InvalidateCachedStatistics();

    // Stays last, so that setters called above, such as SetVisible, do not announce a column that
    // is still being set up.
    ++mBroadcastCount; // broadcasts from now on
}

GColumn::~GColumn()
{
    // The end of a column counts as a change of units for its ID, the same note SetUnits makes.
    // The ID can still be read here, since the base parts are destroyed after this body.
    GColumnUnitsGeneration::Note(GetID());
}

GDataWorld* GColumn::FindDataWorld()
{
    // Null when no object has the ID 6 or when it is of another type, so callers must test the
    // result.
    return dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
}

// --- Units and labels ---

void GColumn::SetPointStyle(int style)
{
    mPointStyle = style;
    IndexedFieldsChanged();
}

// Not a plain getter. For a sensor input column it first stores the sensor's current units through
// SetUnits, which tells dependent columns. With "m" stored and a sensor now showing "ft", the call
// returns "ft" and leaves "ft" in mUnits. Columns with geo role 1 or 2 keep their own units, and
// without a sensor or a calibration record the stored units stand.
std::wstring GColumn::GetUnits()
{
    // A sensor input column shows its sensor's display units.
    if (mSensorInputColumn && mGeoRole != 1 && mGeoRole != 2)
        if (ZIVABrain* dudBrain = GetDUDBrain(false); dudBrain && GetObjectPtrFromID(mDataSourceID))
            if (ZIVASensor* sensor = dudBrain->GetSensorForColumnID(GetID());
                sensor && sensor->GetCurrentCalibrationRecord(nullptr))
                SetUnits(sensor->GetCurrentUnits());
    return mUnits;
}

void GColumn::SetUnits(const std::wstring& units)
{
    // GetUnits calls this on each read of a sensor input column, so equal units must end here,
    // before anything is noted or sent.
    if (units == mUnits)
        return;
    // The new units are stored before anyone is told. A dependent column that reads GetUnits
    // meanwhile gets the new text, and a nested call with the same units returns at the test
    // above.
    const std::wstring oldUnits = std::exchange(mUnits, units);
    GColumnUnitsGeneration::Note(GetID());
    IndexedFieldsChanged();
    // Without a data world there is no column to tell. Only calculated
    // columns take their units from their inputs': their sources are the
    // source server's, and those that read this column listen to it. Asked
    // in place of every column, a column made among many costs what it
    // costs among few.
    if (FindDataWorld())
    {
        GApplicationBrain* brain = GetAppBrain();
        GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
        std::vector<GStdObject*> sources;
        if (server)
            sources = server->GetChildPtrVectorOfType(26);
        // Adds calculation sources that listen to this column but are not among the server's
        // children. The search keeps a source found both ways from being told twice: children A
        // and B with listeners B and C give A, B, C.
        for (int listener : GetBroadcastTargetIDVectorOfType(26))
            if (GStdObject* object = GetObjectPtrFromID(listener);
                object && std::find(sources.begin(), sources.end(), object) == sources.end())
                sources.push_back(object);
        const int id = GetID();
        // It is the output column of a source that is told, not the source. It receives this
        // column's ID and the units that were replaced, which it could no longer read from here.
        // Sources whose output column does not exist are passed over.
        for (GStdObject* object : sources)
            if (auto* source = dynamic_cast<GCalcColumnSource*>(object))
                if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(source->GetOutputColumnID())))
                    column->DependentColumnChangedUnits(id, oldUnits);
    }
    mReadoutChanged = true;
}

std::wstring GColumn::GetNameWithUnits()
{
    // A time-of-day column shows its format where other columns show units.
    return ComposeNameWithUnits(mName, IsTimeOfDay() ? mTimeOfDayFormat : GetUnits());
}

std::wstring GColumn::GetQualifiedNameWithUnits()
{
    return ComposeNameWithUnits(GetQualifiedName(), GetUnits());
}

std::wstring GColumn::GetShortNameWithUnits()
{
    // Without a short name the first character of the name stands in, so "Temperature" gives "T".
    // An empty name gives an empty text, since substr accepts position 0 there.
    const std::wstring name = !mShortName.empty() ? mShortName : mName.substr(0, 1);
    return ComposeNameWithUnits(name, GetUnits());
}

std::wstring GColumn::GetParenthesizedUnits()
{
    const std::wstring units = IsTimeOfDay() ? mTimeOfDayFormat : GetUnits();
    // No units means no text at all, rather than an empty pair of parentheses.
    if (units.empty())
        return std::wstring();
    return GTextUtils::GetStringByKey(L"ZUZI_LPAREN") + units + GTextUtils::GetStringByKey(L"ZUZI_RPAREN");
}

std::wstring GColumn::GetInfoText()
{
    // The equation comes before the read-only text, so a locked calculated column still shows its
    // equation. A source of another kind falls through to the test of the lock.
    if (mDataSourceID != 0)
        if (auto* source = dynamic_cast<GCalcColumnSource*>(GetObjectPtrFromID(mDataSourceID)))
            return source->GetEquation();
    if (mLocked)
        return GTextUtils::GetStringByKey(L"ZUZI_INFO_READ_ONLY");
    return L"---";
}

bool GColumn::SetPrecision(int precision)
{
    // An explicit precision ends the following of the collection's, even when the number stays the
    // same. SetDisplayOptions counts the returned value as a change of precision.
    mPrecisionFollowsCollection = false;
    return GQZTData::SetPrecision(precision);
}

void GColumn::SetVisible(bool visible)
{
    if (visible == IsVisible())
        return;
    GStdObject::SetVisible(visible);
    // The receivers get the address of this local, so it is valid only until this call returns and
    // must not be kept.
    int id = GetID();
    Broadcast(Msg::kColumnVisibilityChanged, &id);
}

// --- Copying ---

void GColumn::Copy(GStdObject* source)
{
    // The base part is copied before the type is tested, so a source that is not a column still
    // hands over its base settings and nothing more.
    GQZTData::Copy(source);
    auto* column = dynamic_cast<GColumn*>(source);
    if (!GUtils::Assert(column != nullptr, __FILE__, "GColumn::Copy", __LINE__))
        return;
    // Asks the source through GetUnits, so a sensor input column brings its units up to date
    // before they are copied.
    SetUnits(column->GetUnits());

    mCollectionTimeUnit = column->mCollectionTimeUnit;
    SetBoolIfChanged(column->mLocked, mLocked);
    SetBoolIfChanged(column->mUserEditable, mUserEditable);
    SetDataType(column->mDataType);
    mStartTime = column->mStartTime;
    mTimeOfDayFormat = column->mTimeOfDayFormat;

    SetPointStyle(column->mPointStyle);
    SetIntIfChanged(column->mPointSize, mPointSize);
    mPointInterval = column->mPointInterval;
    SetBoolIfChanged(column->mAutomaticInterval, mAutomaticInterval);
    SetBoolIfChanged(column->mUseErrorCalculations, mUseErrorCalculations);
    SetBoolIfChanged(column->mErrorFixed, mErrorFixed);
    SetBoolIfChanged(column->mErrorConstant, mErrorConstant);
    mErrorValue = column->mErrorValue;
    // Goes through the setter because this column must also become a listener of the error column.
    // Copying the bare ID would leave it unaware of that column's changes. The protector column
    // below needs the same.
    SetErrorColumnID(column->mErrorColumnID);
    SetBoolIfChanged(column->mForceScientific, mForceScientific);
    SetBoolIfChanged(column->mUseProtectorColumn, mUseProtectorColumn);
    SetProtectorColumnID(column->mProtectorColumnID);

    mGaugetonCalcEquation = column->mGaugetonCalcEquation;
    mGenerateValues = column->mGenerateValues;
    mGenerateType = column->mGenerateType;
    mGenerateStart = column->mGenerateStart;
    mGenerateEnd = column->mGenerateEnd;
    mGenerateIncrement = column->mGenerateIncrement;
    mNameStart = column->mNameStart;
    mNumber = column->mNumber;
    mPrecisionFollowsCollection = column->mPrecisionFollowsCollection;
    mUserCreated = column->mUserCreated;
    mStartCollectTime = column->mStartCollectTime;
    mRowsBeforeCollection = column->mRowsBeforeCollection;
    mCalculationEnabled = column->mCalculationEnabled;
    mMatchTag = column->mMatchTag;
    mAllowUserDelete = column->mAllowUserDelete;

    // Takes the cached statistics along with the cells, so the copy need not work them out again.
    CopyCells(*column);

    SetGeoRole(column->mGeoRole, column->mGeoDisplay);
}

void GColumn::TakeCellVector(GCellVector cells)
{
    // The vector comes by value and is moved on, so a caller that moves its own in avoids a copy
    // of the cells. The old statistics describe the cells just replaced.
    mCells = std::move(cells);
    InvalidateCachedStatistics();
}

void GColumn::CopyCells(const GColumn& source)
{
    // Copying onto itself would gain nothing and would drop mExtremes.
    if (&source == this)
        return;
    mCells = source.mCells;
    mExtremes.reset();
    // The source's extremes and sorted test describe the same cells.
    std::copy(std::begin(source.mStatistics), std::end(source.mStatistics), std::begin(mStatistics));
    // These four fields describe one state and must travel together. If the source has tested 100
    // of its 120 rows, the copy also has 100 tested and the check still pending for the rest.
    mSortCheckNeeded = source.mSortCheckNeeded;
    mSorted = source.mSorted;
    mSortCheckedRows = source.mSortCheckedRows;
    mSortLastValue = source.mSortLastValue;
}

void GColumn::ReorderRows(const std::vector<std::int32_t>& order)
{
    mCells.Reorder(order);
    // The cached extremes name rows that have moved, and the sorted test no
    // longer holds.
    InvalidateCachedStatistics();
}

// --- Point protectors and error bars ---

bool GColumn::SetErrorColumnID(int id)
{
    // The ID is stored even when it names no existing column. The link below is made even when the
    // ID has not changed, so setting the same ID again once the column exists makes this column
    // hear it.
    const bool changed = SetIntIfChanged(id, mErrorColumnID);
    // A column named as its own (a damaged document) does not hear itself.
    if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id)); column && column != this)
        column->AddBroadcastTarget(GetID());
    return changed;
}

bool GColumn::SetProtectorColumnID(int id)
{
    // Works as the error column does, but the two references are independent and may name the same
    // column.
    const bool changed = SetIntIfChanged(id, mProtectorColumnID);
    if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id)); column && column != this)
        column->AddBroadcastTarget(GetID());
    return changed;
}

void GColumn::ForgetDeletedColumn(int id)
{
    // A column can be both the error and the protector column: both
    // references go, or a dangling ID would be saved.
    if (id == mErrorColumnID)
        SetErrorColumnID(0);
    // A separate test, not an else, because one deleted ID can match both references.
    if (id == mProtectorColumnID)
        SetProtectorColumnID(0);
}

// Returns the entry of the interval list nearest to n. The list consists of the string table
// entries after the automatic one and before the last key, so the order of those strings matters
// here.
int GColumn::SnapPointInterval(int n)
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_PP_INTERVAL_AUTOMATIC") + 1;
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_PP_INTERVAL_LAST");
    int result = 1;
    // Also the limit of the search: when n lies more than 10000 from each entry, the result stays
    // 1.
    long long best = 10000;
    for (unsigned index = first; index < last; ++index)
    {
        const int entry = GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByIndex(index));
        // Widened before subtracting, since the difference of two ints can overflow an int.
        const long long distance = std::llabs(static_cast<long long>(n) - entry);
        // With equal distances the later entry wins. If the list holds 10 and then 20, n = 15 is 5
        // from both and gives 20.
        if (distance <= best)
        {
            result = entry;
            best = distance;
        }
        if (distance == 0)
            break;
    }
    return result;
}

bool GColumn::SetBoolIfChanged(bool value, bool& field)
{
    // Writes the field and reports the difference without telling anyone. Callers collect the
    // results and decide themselves what to broadcast.
    const bool changed = value != field;
    field = value;
    return changed;
}

bool GColumn::SetIntIfChanged(int value, int& field)
{
    const bool changed = value != field;
    field = value;
    return changed;
}

// --- Display options ---

SColumnDisplayOptions GColumn::GetDisplayOptions()
{
    // Fills in this column's settings with their set flags on, so SetDisplayOptions would apply
    // them to another column.
    SColumnDisplayOptions options;
    options.pointStyleSet = true;
    options.pointStyle = mPointStyle;
    options.pointSizeSet = true;
    options.pointSize = mPointSize;
    options.pointIntervalSet = true;
    options.pointInterval = mPointInterval;
    options.automaticIntervalSet = true;
    options.automaticInterval = mAutomaticInterval;
    options.useColumnSet = true;
    options.useColumn = mUseProtectorColumn;
    options.protectorColumnSet = true;
    // An index into a list of names that is not filled in here. While that list is empty,
    // SetDisplayOptions finds no column for index 0 and leaves the stored reference alone. The
    // error column index below works the same way.
    options.protectorColumnIndex = 0;
    options.colorSet = true;
    options.color = mColor;
    options.decimalPlacesModeSet = true;
    options.decimalPlacesMode = mUseDecimalPlaces;
    options.precisionSet = true;
    options.precision = mPrecision;
    // Has no set flag and is not applied by SetDisplayOptions; the same goes for the three column
    // kinds at the end.
    options.userEditable = mUserEditable;
    options.automaticPrecisionSet = true;
    options.automaticPrecision = mAutomaticDecimal;
    options.scientificSet = true;
    options.forceScientific = mForceScientific;
    options.errorCalculationsSet = true;
    options.useErrorCalculations = mUseErrorCalculations;
    options.errorFixedSet = true;
    options.errorFixed = mErrorFixed;
    options.errorConstantSet = true;
    options.errorConstant = mErrorConstant;
    options.errorValueSet = true;
    options.errorValue = mErrorValue;
    options.errorColumnSet = true;
    options.errorColumnIndex = 0;
    options.isTimeOfDay = IsTimeOfDay();
    options.isHistogramColumn = IsHistogramColumn();
    options.isFFTColumn = IsFFTColumn();
    return options;
}

// Applies only the options whose set flag is on and returns whether anything changed, so one set
// of options can be given to several columns without overwriting what it leaves open.
bool GColumn::SetDisplayOptions(const SColumnDisplayOptions& options)
{
    bool changed = false;
    bool errorUseChanged = false;
    bool errorSettingChanged = false;
    {
        // Holds back broadcasts from the setters until the inner block ends. The two broadcasts
        // after the block must stay outside it, or they would be held back too.
        StQuietBroadcasts quiet(*this);
        if (options.pointStyleSet)
        {
            // SetPointStyle does not report a change, so its two steps are done here by hand.
            changed |= SetIntIfChanged(options.pointStyle, mPointStyle);
            IndexedFieldsChanged();
        }
        if (options.pointSizeSet)
            changed |= SetIntIfChanged(options.pointSize, mPointSize);
        if (options.pointIntervalSet)
            changed |= SetIntIfChanged(options.pointInterval, mPointInterval);
        if (options.automaticIntervalSet)
            changed |= SetBoolIfChanged(options.automaticInterval, mAutomaticInterval);
        if (options.useColumnSet)
            changed |= SetBoolIfChanged(options.useColumn, mUseProtectorColumn);
        auto chosenColumn = [&](const std::vector<std::wstring>& choices, int index) -> GColumn*
        {
            // An index outside the list means no choice was made: the caller then leaves the
            // stored column ID as it is.
            if (index == -1 || index < 0 || static_cast<std::size_t>(index) >= choices.size())
                return nullptr;
            GDataWorld* world = FindDataWorld();
            if (!GUtils::Assert(world != nullptr, __FILE__, "GColumn::SetDisplayOptions", __LINE__))
                return nullptr;
            return world->GetColumnByFullName(choices[static_cast<std::size_t>(index)]);
        };
        if (options.protectorColumnSet)
            if (GColumn* column = chosenColumn(options.protectorColumnChoices, options.protectorColumnIndex))
                changed |= SetProtectorColumnID(column->GetID());
        if (options.scientificSet)
            changed |= SetBoolIfChanged(options.forceScientific, mForceScientific);
        if (options.colorSet && options.color != mColor)
        {
            SetColor(options.color);
            changed = true;
        }
        bool precisionChanged = false;
        if (options.precisionSet)
            precisionChanged |= SetPrecision(options.precision);
        if (options.decimalPlacesModeSet)
            precisionChanged |= SetUseDecimalPlaces(options.decimalPlacesMode);
        changed |= precisionChanged;
        // A changed precision alone is enough to enter. With automatic decimals on and a precision
        // of 3, options asking for 2 first set 2, and then the automatic precision is worked out
        // again from the cells, so the 2 does not last.
        if (options.automaticPrecisionSet &&
            (options.automaticPrecision != mAutomaticDecimal || precisionChanged))
        {
            SetAutomaticDecimal(options.automaticPrecision);
            if (options.automaticPrecision)
            {
                // The precision starts again from the values already stored.
                SetPrecision(0);
                for (std::size_t row = 0; row < mCells.Size(); ++row)
                    if (mCells.IsValidNumber(row))
                        UpdateAutomaticPrecision(mCells.GetValue(row));
            }
            changed = true;
        }
        if (options.errorCalculationsSet &&
            SetBoolIfChanged(options.useErrorCalculations, mUseErrorCalculations))
            changed = errorUseChanged = true;
        if (options.errorFixedSet && SetBoolIfChanged(options.errorFixed, mErrorFixed))
            changed = errorSettingChanged = true;
        if (options.errorConstantSet && SetBoolIfChanged(options.errorConstant, mErrorConstant))
            changed = errorSettingChanged = true;
        // A NaN differs from itself, so a NaN error value counts as a change each time.
        if (options.errorValueSet && options.errorValue != mErrorValue)
        {
            mErrorValue = options.errorValue;
            changed = errorSettingChanged = true;
        }
        if (options.errorColumnSet)
            if (GColumn* column = chosenColumn(options.errorColumnChoices, options.errorColumnIndex))
                if (SetErrorColumnID(column->GetID()))
                    changed = errorSettingChanged = true;
        // Texts made under the old precision or number format must not outlive it; any change
        // drops them.
        if (changed)
            ClearNumberCellTexts();
    }
    // Both messages can go out for one call. Other options send nothing from here, so the caller
    // learns of a new color or point size from the returned value alone.
    if (errorUseChanged)
        Broadcast(Msg::kErrorUseChanged, this);
    if (errorSettingChanged)
        Broadcast(Msg::kErrorSettingsChanged, this);
    return changed;
}

// --- Messages and the debug trace ---

int GColumn::Message(int message, void* data)
{
    switch (message)
    {
    // Data equal to this column marks its own broadcast come back, which goes no further.
    // Otherwise this column takes the sender's place: when A changes and C listens to B, which
    // listens to A, C is given B.
    case Msg::kRecalculate:
    case Msg::kDeferredRecalculate:
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    case Msg::kChanged:
        // Changes travel on to the column's dependants.
        if (data != this)
            Broadcast(message, this);
        return 0;
    case Msg::kColumnRowsChanged:
        // Passed on as a row range of this column: receivers of 95 read a
        // column ID from its data.
        if (data)
        {
            const auto* range = static_cast<const SColumnRowRange*>(data);
            if (range->columnID != GetID())
            {
                // A copy, because the sender's range is still being read by its other listeners.
                // If column 12 reports a range and column 20 listens to it, 20 sends the same rows
                // under its own ID. A range that already has this column's ID is not sent again.
                SColumnRowRange own = *range;
                own.columnID = GetID();
                Broadcast(Msg::kColumnRowsChanged, &own);
            }
        }
        return 0;
    case Msg::kObjectDeleted: // an object was deleted
        if (data)
            ForgetDeletedColumn(*static_cast<const int*>(data));
        return 0;
    case Msg::kWriteBlock: // write yourself
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kDeleting: // about to be deleted: a computing source goes with the column
        if (auto* source = dynamic_cast<GDataFilterSource*>(GetDataSourcePtr()))
        {
            // A source of several columns (an FFT or histogram source with
            // other inputs) stays while another of its columns lives.
            std::vector<int> outputs;
            // With outputs 30 and 31, deleting 30 leaves the source in place while 31 exists;
            // deleting 31 later removes it, since 30 no longer resolves to an object. This
            // column's own ID must be left out, because it can still be found while it is being
            // deleted.
            source->GetOutputIDs(outputs);
            const bool othersLive =
                std::any_of(outputs.begin(), outputs.end(),
                            [this](int id) { return id != GetID() && GetObjectPtrFromID(id) != nullptr; });
            if (!othersLive)
                source->DeleteSelf();
        }
        return 0;
    case Msg::kObjectRenumbered:
    {
        // The base class handles its share first, and its result is not passed on.
        GQZTData::Message(message, data);
        if (!GUtils::Assert(data != nullptr, __FILE__, "GColumn::Message", __LINE__))
            return 0;
        // Holds the old ID first and the new one second. With 14 and 52, an error column reference
        // of 14 becomes 52, and the protector reference is tested on its own since it may be 14 as
        // well.
        const auto* pair = static_cast<const IDPair*>(data);
        // Through the setters: this column hears the renumbered column as it
        // would have under its written ID.
        if (mErrorColumnID == pair->first)
            SetErrorColumnID(pair->second);
        if (mProtectorColumnID == pair->first)
            SetProtectorColumnID(pair->second);
        return 0;
    }
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    // The answer goes into the caller's string. The result is 0 with or without one, so it does
    // not tell whether the string was filled.
    case Msg::kGetName:
    case Msg::kGetColumnName:
        if (GUtils::Assert(data != nullptr, __FILE__, "GColumn::Message", __LINE__))
            *static_cast<std::wstring*>(data) = mName;
        return 0;
    case Msg::kGetUnits:
        // Can store new units and tell dependent columns on the way, as GetUnits does.
        if (GUtils::Assert(data != nullptr, __FILE__, "GColumn::Message", __LINE__))
            *static_cast<std::wstring*>(data) = GetUnits();
        return 0;
    case Msg::kClearColumn:
        ClearData(true);
        return 0;
    case Msg::kCollectionPreparing: // a collection is being prepared
        // The row count from before the collection, put back to 0 by the next message once the
        // preparation is over.
        mRowsBeforeCollection = static_cast<int>(GetNumCells());
        return 0;
    case Msg::kCollectionPrepared:
        mRowsBeforeCollection = 0;
        return 0;
    case Msg::kDocumentOpened: // a document has been read
    case Msg::kNewDocumentMade: // a new document has been made
        UpdateGeoRoleAfterOpen();
        return 0;
    case Msg::kReplayStarting: // a replay starts on these columns: their sources stop recomputing
    case Msg::kReplayEnded: // the replay has ended: the sources recompute everything
    {
        // The IDs of the columns being replayed. Both messages are ignored when the list is null,
        // when this column is not in it, or when the column is not computed.
        const auto* ids = static_cast<const std::vector<int>*>(data);
        if (!ids || !IsComputedColumn() || std::find(ids->begin(), ids->end(), GetID()) == ids->end())
            return 0;
        GStdObject* source = GetObjectPtrFromID(mDataSourceID);
        if (message == Msg::kReplayStarting)
            source->SetAcceptsBroadcasts(false);
        else if (auto* filter = dynamic_cast<GDataFilterSource*>(source))
        {
            // The source hears broadcasts again before it recomputes, so changes made from then on
            // reach it.
            filter->SetAcceptsBroadcasts(true);
            filter->FilterData(nullptr);
        }
        return 0;
    }
    case Msg::kCollectionStarting: // a collection is being prepared: note its mode on a latest-run column
    {
        ZIVABrain* dudBrain = GetDUDBrain(true);
        // Only columns of the latest data set take the new mode; those of earlier runs keep the
        // mode noted for their own data.
        if (dudBrain && GetParent() &&
            dudBrain->GetLatestDataSetPtr() == dynamic_cast<GDataSet*>(GetParent()))
            if (GCollectionRecord* record = dudBrain->GetCollectionRecord(true))
                mLastDataCollectedMode = record->GetCollectMode();
        return 0;
    }
    case Msg::kWriteCellsOn:
        // Stays on until the opposite message arrives, so a sender has to send both.
        mWriteCells = true;
        return 0;
    case Msg::kWriteCellsOff:
        mWriteCells = false;
        return 0;
    default:
        return GQZTData::Message(message, data);
    }
}

void GColumn::DebugTrace()
{
    GQZTData::DebugTrace();
    std::wostringstream text;
    text << L"    Num Cells: " << GetNumCells() << L" Num Valid Cells: " << GetNumValidCells() << L"\n";
    // Minimum and maximum are printed from the cache as they stand, without being worked out
    // again, so after an invalidation they need not match the cells. CheckSorted is 1 when a check
    // is asked for or when rows are still untested, as with 100 of 120 rows checked.
    text << L"    Min: " << mStatistics[kMin].value << L" Max: " << mStatistics[kMax].value
         << L" CheckSorted: " << (mSortCheckNeeded || mSortCheckedRows < mCells.Size() ? 1 : 0)
         << L" Sorted: " << (mSorted ? 1 : 0) << L"\n";
    text << L"    Locked: " << (mLocked ? 1 : 0) << L" TreatAsText: " << (mDataType == 4 ? 1 : 0) << L"\n";
    text << L"    NumDependentPoints: " << GetLiveValueWindow() << L"MatchTag " << mMatchTag << L"\n";
    text << L"    SensorColumn " << (mSensorColumn ? 1 : 0) << L" SensorInputColumn "
         << (mSensorInputColumn ? 1 : 0) << L"\n";
    if (mDataSourceID != 0)
        text << L"    DataSourceID " << mDataSourceID << L"\n";
    GUtils::Trace(text.str(), nullptr, nullptr, -1);
}
