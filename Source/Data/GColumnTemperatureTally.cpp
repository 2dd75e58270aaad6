#include "GColumnTemperatureTally.h"

#include "GColumn.h"
#include "GColumnUnitsGeneration.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"

#include <utility>
#include <vector>

int GColumnTemperatureTally::KindOf(GColumn& column) const
{
    const std::wstring units = column.GetUnits();
    for (int k = 0; k < 3; ++k)
        if (units == mUnits[k])
            return k + 1;
    return 0;
}

void GColumnTemperatureTally::Take(int id, int kind)
{
    const auto known = mKinds.find(id);
    if (known != mKinds.end())
    {
        --mCounts[known->second];
        if (kind == 0)
        {
            mKinds.erase(known);
            return;
        }
        known->second = kind;
    }
    else if (kind == 0)
        return;
    else
        mKinds.emplace(id, kind);
    ++mCounts[kind];
}

void GColumnTemperatureTally::ReadEvery(GDataWorld& world)
{
    mKinds.clear();
    for (std::uint64_t& count : mCounts)
        count = 0;
    for (int id : world.GetColumnIDs())
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            Take(id, KindOf(*column));
}

int GColumnTemperatureTally::Setting(GDataWorld& world, const std::wstring& sensorUnits)
{
    if (!mRead)
    {
        mUnits[0] = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
        mUnits[1] = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
        mUnits[2] = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_KELVIN");
    }
    // A data set comes or goes with its columns, which are not noted one by
    // one: every column is read again.
    std::vector<int> dataSets;
    dataSets.reserve(static_cast<std::size_t>(world.GetChildCount()));
    for (int i = 0; i < world.GetChildCount(); ++i)
        if (const GStdObject* dataSet = world.GetChildPtrFromIndex(i))
            dataSets.push_back(dataSet->GetID());
    std::vector<int> noted;
    const bool whole = !mRead || dataSets != mDataSets || sensorUnits != mSensorUnits ||
                       !GColumnUnitsGeneration::NotedSince(mNotes, &noted);
    // Taken before reading: a sensor column's units brought up to date while
    // it is read are noted again, and read again next time.
    mNotes = GColumnUnitsGeneration::Current();
    if (whole)
        ReadEvery(world);
    else
        for (int id : noted)
        {
            // Noted: made, units changed, joined or left a data set, destroyed.
            auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
            const GStdObject* dataSet = column ? column->GetHolder() : nullptr;
            const bool inWorld =
                dataSet && dynamic_cast<const GDataSet*>(dataSet) && dataSet->GetHolder() == &world;
            Take(id, inWorld ? KindOf(*column) : 0);
        }
    mRead = true;
    mDataSets = std::move(dataSets);
    mSensorUnits = sensorUnits;
    int kinds = 0;
    int setting = 0;
    for (int k = 1; k <= 3; ++k)
        if (mCounts[k] > 0)
        {
            ++kinds;
            setting = k + 1;
        }
    return kinds > 1 ? 1 : setting;
}
