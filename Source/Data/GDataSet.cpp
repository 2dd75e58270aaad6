// GDataSet: names, messages, the dialog's record and the curve-fit data set.
#include "GDataSet.h"

#include "GColumn.h"
#include "GColumnUnitsGeneration.h"
#include "GColumnLookIndex.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SNameIDRecord.h"

#include <string>

// The data set is found again by this name alone, so with another text GetOrCreateCurveFitDataSet
// would miss an existing one and create a second.
const wchar_t* const GDataSet::kCurveFitDataSetName = L"&&^% CurveFitFunctions %^&&";

namespace
{
GDataWorld* FindDataWorld()
{
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(6));
}
} // namespace

GDataSet::GDataSet(GStdObject* parent)
    : GStdObject(65, parent), mName(GTextUtils::GetStringByKey(L"ZUZI_BLANK")),
      mComments(GTextUtils::GetStringByKey(L"ZUZI_BLANK")),
      mSourceName(GTextUtils::GetStringByKey(L"ZUZI_BLANK"))
{
    ++mBroadcastCount; // broadcasts from now on
}

GDataSet::~GDataSet()
{
    // The world's index lists this data set's columns.
    if (auto* world = dynamic_cast<GDataWorld*>(GetHolder()))
        if (GColumnLookIndex* index = world->GetKeptColumnLookIndex())
            index->Invalidate();
}

// --- Reports of the data objects ---

void GDataSet::IndexNames() const
{
    // The index is built at the first need, in MakeUniqueDataObjectName; before that, linked
    // children are not counted one by one, since this walk will find them. mIndexedNames keeps the
    // name under which each object was counted, because after a rename the object itself only
    // knows the new one.
    if (mNamesIndexed)
        return;
    mIndexedNames.clear();
    mNameCounts.clear();
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* object = dynamic_cast<GQZTData*>(GetChildPtrFromIndex(i)))
        {
            const std::wstring name = object->GetName();
            mIndexedNames[object] = name;
            CountName(name, 1, object);
        }
    mNamesIndexed = true;
}

// Keeps one entry per name in use, with the number of its bearers and, where known, the only one.
// Two objects called A give count 1 with the first as sole, then count 2 with sole null; when one
// goes, count is 1 again but sole stays null.
void GDataSet::CountName(const std::wstring& name, int delta, const GQZTData* object) const
{
    SNamed& named = mNameCounts[name];
    named.count += delta;
    // An entry must not stay at zero, because MakeUniqueDataObjectName takes the mere presence of
    // a name as taken. The erase also ends the life of `named`, hence the return.
    if (named.count <= 0)
    {
        mNameCounts.erase(name);
        return;
    }
    // Of several bearers, which is left after one goes is found by a walk.
    named.sole = delta > 0 && named.count == 1 ? object : nullptr;
}

void GDataSet::ChildLinked(GStdObject* child)
{
    auto* object = dynamic_cast<GQZTData*>(child);
    if (!object)
        return;
    // An object already in the index is skipped, as counting it twice would leave its name taken
    // after it has gone.
    if (mNamesIndexed && mIndexedNames.count(object) == 0)
    {
        const std::wstring name = object->GetName();
        mIndexedNames[object] = name;
        CountName(name, 1, object);
    }
    if (auto* column = dynamic_cast<GColumn*>(object))
    {
        // Noted at linking, so that a reader of the units log learns of a column it has never
        // read.
        GColumnUnitsGeneration::Note(column->GetID());
        ++mColumnCount;
        if (auto* world = dynamic_cast<GDataWorld*>(GetHolder()))
            if (GColumnLookIndex* index = world->GetKeptColumnLookIndex(); index && index->IndexesDataSet(this))
                index->Add(column);
    }
}

void GDataSet::ChildUnlinked(GStdObject* child)
{
    auto* object = dynamic_cast<GQZTData*>(child);
    if (!object)
        return;
    if (dynamic_cast<GColumn*>(object))
    {
        --mColumnCount;
        // What reads every column's units reads this one again.
        GColumnUnitsGeneration::Note(object->GetID());
    }
    // Removal from the name counts and the world's index is shared with DataObjectDestroyed.
    DataObjectDestroyed(object);
}

void GDataSet::DataObjectChanged(GQZTData* object)
{
    // The old name comes from the index. Renaming A to B takes one from A, adds one to B and then
    // stores B; the stored name has to be replaced last, since it is what tells which count to
    // lower.
    if (mNamesIndexed)
        if (const auto it = mIndexedNames.find(object); it != mIndexedNames.end())
            if (std::wstring name = object->GetName(); name != it->second)
            {
                CountName(it->second, -1, object);
                CountName(name, 1, object);
                it->second = std::move(name);
            }
    if (auto* column = dynamic_cast<GColumn*>(object))
        if (auto* world = dynamic_cast<GDataWorld*>(GetHolder()))
            if (GColumnLookIndex* index = world->GetKeptColumnLookIndex())
                index->Refresh(column);
}

// The object serves only as a key here and is not asked for its name, which the index supplies. A
// second report of the same object finds no entry, so its name is not counted down twice.
void GDataSet::DataObjectDestroyed(const GQZTData* object)
{
    if (const auto it = mIndexedNames.find(object); it != mIndexedNames.end())
    {
        CountName(it->second, -1, object);
        mIndexedNames.erase(it);
    }
    if (auto* world = dynamic_cast<GDataWorld*>(GetHolder()))
        if (GColumnLookIndex* index = world->GetKeptColumnLookIndex())
            index->Remove(object);
}

// --- Names ---

void GDataSet::SetName(const std::wstring& name)
{
    // Stored before the broadcast, so that a listener asking for the name gets the new one.
    mName = name;
    Broadcast(Msg::kNameChanged, this);
}

std::wstring GDataSet::MakeUniqueDataObjectName(const std::wstring& base, const std::wstring& exclusion) const
{
    std::wstring stem = base.empty() ? GTextUtils::GetStringByKey(L"ZUZI_DATA_OBJECT") : base;
    // The separator joins data set and object names in qualified names.
    stem = GTextUtils::ReplaceAll(stem, GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR"),
                                  GTextUtils::GetStringByKey(L"ZUZI_BLANK"));
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    // The names are counted once and then kept as children come, go and are
    // renamed: each new column of a wide file would otherwise look at all.
    IndexNames();
    // With "Run" and "Run 2" taken, the result is "Run 3". If the exclusion is "Run 2", the loop
    // stops there and returns it although it is taken, so an object being renamed can keep the
    // name it already bears.
    auto taken = [this](const std::wstring& name) { return mNameCounts.count(name) != 0; };
    std::wstring candidate = stem;
    for (int counter = 2; taken(candidate) && candidate != exclusion; ++counter)
        candidate = stem + space + std::to_wstring(counter);
    return candidate;
}

// --- Messages ---

int GDataSet::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        MessageToAllChildren(message, data, false);
        return 0;
    case Msg::kGetName:
    case Msg::kGetDataSetName:
        if (GUtils::Assert(data != nullptr, __FILE__, "GDataSet::Message", __LINE__))
            *static_cast<std::wstring*>(data) = mName;
        return 0;
    case Msg::kDuplicateDataObjects:
        if (GUtils::Assert(data != nullptr, __FILE__, "GDataSet::Message", __LINE__))
            AddNewSimilarDataObjects(static_cast<std::vector<int>*>(data), true);
        return 0;
    case Msg::kGetInfoText:
        if (GUtils::Assert(data != nullptr, __FILE__, "GDataSet::Message", __LINE__))
            *static_cast<std::wstring*>(data) = mComments;
        return 0;
    case Msg::kFindNamedObject: // the ID of the data set or data object of that name
    {
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDataSet::Message", __LINE__))
            return 0;
        auto* record = static_cast<SNameIDRecord*>(data);
        // The data set's own name wins over a data object of the same name. Without a match the
        // record's id is left as it came, so the caller has to preset the value that means not
        // found.
        if (record->name == mName)
            record->id = GetID();
        else if (GQZTData* object = GetDataObjectByName(record->name))
            record->id = object->GetID();
        return 0;
    }
    case Msg::kSetDataSetName:
        if (!data)
            return -1;
        SetName(*static_cast<const std::wstring*>(data));
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    // Returning here keeps these two from the default path below, which would pass them to the
    // children.
    case Msg::kUndo: // undo and redo concern the data set only
    case Msg::kRedo:
        return GStdObject::Message(message, data);
    default:
        break;
    }
    // An answer of 0 from the base class counts as not handled, and only then do the children get
    // the message.
    if (const int answer = GStdObject::Message(message, data); answer != 0)
        return answer;
    return MessageToAllChildren(message, data, false);
}

void GDataSet::DebugTrace()
{
    GStdObject::DebugTrace();
    std::wstring line = L"    " + mName;
    if (!mShowInDataBrowser)
        line += L" (Hidden)";
    if (mHistogram)
        line += L" (Histogram)";
    if (mFFT)
        line += L" (FFT)";
    if (mLatest)
        line += L" (Latest)";
    if (mAutoCreated)
        line += L" (AutoCreated)";
    if (mStoredRun)
        line += L" (StoredRun)";
    GUtils::Trace(line + L"\n", nullptr, nullptr, -1);
}

// --- The data set dialog's record ---

SDataSetOptions GDataSet::GetDataSetOptions()
{
    SDataSetOptions options;
    options.name = mName;
    options.comments = mComments;
    options.sourceName = mSourceName;
    // Stays blank unless the time column exists, has cells and carries a start time above 0.
    options.startTime = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    // Derived and predicted data has no start of its own.
    if (!mPrediction && !mFFT && !mHistogram)
        if (GColumn* column = GetColumn(GetTimeOrEWEColumnID());
            column && column->GetNumCells() > 0 && column->GetStartTime() > 0)
            options.startTime = GTimeUtils::ConvertToTimeOfDayFormat(
                0, GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_COMPLETE_FORMAT"),
                column->GetStartTime(), true);
    options.hidden = !IsVisible();
    options.dataSet = this;
    return options;
}

void GDataSet::SetDataSetOptions(const SDataSetOptions& options)
{
    // From here to ResumeBroadcastsAndNotify the name and visibility changes are made with
    // broadcasts suspended. The two calls belong together: a return added between them would leave
    // the data set silent.
    SuspendBroadcasts();
    GDataWorld* world = FindDataWorld();
    GUtils::Assert(world != nullptr, __FILE__, "GDataSet::SetDataSetOptions", __LINE__);
    std::wstring name = options.name;
    // Finding this data set itself under the name is no clash; only another bearer leads to a new
    // unique name.
    if (world)
        if (GDataSet* other = world->GetDataSet(name); other && other != this)
            name = world->MakeUniqueDataSetName(name);
    // Compared after the name was made unique and remembered before SetName overwrites mName,
    // because the columns are told only after broadcasts resume.
    const bool renamed = name != mName;
    if (renamed)
        SetName(name);
    mComments = options.comments;
    mSourceName = options.sourceName;
    bool visible = !options.hidden;
    SetVisible(visible);
    // The children receive the address of the local flag, the same value the data set took.
    MessageToAllChildren(Msg::kSetVisible, &visible, false);
    ResumeBroadcastsAndNotify();
    // Qualified column names shown elsewhere are renewed.
    if (renamed)
        for (int id : GetColumnIDs(true))
            if (GColumn* column = GetColumn(id))
                column->Broadcast(Msg::kNameChanged, this);
}

// --- The curve-fit data set ---

GDataSet* GDataSet::GetCurveFitDataSet(bool mustExist)
{
    GDataWorld* world = FindDataWorld();
    GDataSet* dataSet = world ? world->GetDataSet(std::wstring(kCurveFitDataSetName)) : nullptr;
    // mustExist only adds the assertion; null is returned either way when there is no world or no
    // such data set.
    if (mustExist)
        GUtils::Assert(dataSet != nullptr, __FILE__, "GDataSet::GetCurveFitDataSet", __LINE__);
    return dataSet;
}

GDataSet* GDataSet::GetOrCreateCurveFitDataSet()
{
    // Asks with false because a missing data set is the normal case on first use and must not
    // raise an assertion.
    if (GDataSet* dataSet = GetCurveFitDataSet(false))
        return dataSet;
    GDataWorld* world = FindDataWorld();
    GDataSet* dataSet = world ? world->CreateDataSet(kCurveFitDataSetName) : nullptr;
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GDataSet::GetOrCreateCurveFitDataSet", __LINE__))
        return nullptr;
    // Keeps it out of lists made for the user; GColumn::GenerateData, for one, skips such data
    // sets when it fills a column with data set names.
    dataSet->SetShowInDataBrowser(false);
    return dataSet;
}
