// Data logged on devices away from the computer: finding and retrieving it,
// deciding whether the devices keep it, and turning the retrieved runs into
// data sets or documents.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GGeoDataUtils.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"
#include "SRemoteDataDetectedDlgData.h"
#include "SRemoteRetrieveDlgData.h"
#include "StStopDUDActivity.h"
#include "StWaitCursor.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace
{
const int kControllerID = 4;
const int kDataWorldID = 6;
const int kDataSetType = 65;
// The only version of a logged-run header this program reads.
const double kRemoteVersion = 1.1;

GDataWorld* World()
{
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
}

// Posted, not sent, so the work on the runs starts after the check has returned and its dialogs
// and its pause are over.
void PostToController(int message)
{
    GMessenger::PostMessageToObject(kControllerID, message, "ZIVABrain::CheckAndRetrieveRemoteData", __FILE__,
                                    __LINE__);
}

void AddOnce(std::vector<std::wstring>& names, const std::wstring& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

std::wstring Join(const std::vector<std::wstring>& names)
{
    std::wstring joined;
    for (const std::wstring& name : names)
        joined += (joined.empty() ? L"" : L", ") + name;
    return joined;
}

std::wstring FillIn(const wchar_t* key, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), GTextUtils::GetStringByKey(placeholderKey),
                                  value);
}

// The first row of the time values whose magnitude is below a thousandth of
// the first step: the row at time zero. 0 without two rows or such a row.
std::size_t ZeroRow(const std::vector<double>& times)
{
    if (times.size() < 2)
        return 0;
    // For times -0.2, -0.1, 0 and 0.1 the limit is 0.0001 and row 2 is found. A test for exactly 0
    // would miss a zero that rounding has shifted slightly. If the first two times are equal the
    // limit is 0, no magnitude is below it, and row 0 results.
    const double limit = std::fabs(times[1] - times[0]) / 1000.0;
    for (std::size_t k = 0; k < times.size(); ++k)
        if (std::fabs(times[k]) < limit)
            return k;
    return 0;
}

// Precision settings in the order that keeps the column's own checks happy:
// automatic precision needs decimal places, so it goes off first and on last.
void ApplyPrecision(GColumn& column, const ZIVARemoteColumnInfo& info)
{
    if (!info.useDecimalPlaces)
        column.SetAutomaticDecimal(false);
    column.SetUseDecimalPlaces(info.useDecimalPlaces);
    column.SetPrecision(info.precision);
    // Automatic precision wins over the run's own flag: with useDecimalPlaces false and
    // automaticPrecision true, decimal places are turned off above and on again here, before
    // automatic goes on.
    if (info.automaticPrecision)
        column.SetUseDecimalPlaces(true);
    column.SetAutomaticDecimal(info.automaticPrecision);
    column.SetForceScientific(info.forceScientific);
    column.SetPointInterval(static_cast<int>(info.displayInterval));
    column.SetAutomaticInterval(info.automaticDisplayInterval);
}
} // namespace

// --- The check ---

bool ZIVABrain::CheckAndRetrieveRemoteData(int sourceID, bool* dataRetrieved)
{
    if (dataRetrieved)
        *dataRetrieved = false;
    // Source 0 stands for a look at the online sources and ends in a question to the user. A given
    // source is retrieved without that question, even if its data was offered before.
    std::vector<int> ids;
    if (sourceID != 0)
        ids.push_back(sourceID);
    else
    {
        std::vector<int> online;
        GetOnlineDUDSourceIDs(online, 0);
        for (const int id : online)
        {
            ZIVASource* source = GetSourceByID(id, false);
            if (!source || !source->IsRemoteDataAvailable() || source->GetRemoteDataOffered())
                continue;
            // Marked before the dialog appears, so the next look skips this source whatever the
            // user answers.
            source->SetRemoteDataOffered(true);
            ids.push_back(id);
        }
    }
    // Runs left from an earlier retrieval are freed before new ones are added, so they do not mix
    // in the list. This happens even when no source has data to offer.
    DiscardRemoteData();
    if (ids.empty())
        return true;
    return RetrieveRemoteDataOfSources(ids, sourceID == 0, dataRetrieved);
}

// Takes the user's answer, retrieves if it is 0, then decides for each source whether the device's
// data is erased or protected, and finally posts the message that uses the runs. An answer of 1
// erases, 2 protects, and a call that does not ask counts as 0.
bool ZIVABrain::RetrieveRemoteDataOfSources(const std::vector<int>& ids, bool ask, bool* dataRetrieved)
{
    SRemoteDataDetectedDlgData detected;
    std::vector<std::wstring> noDelayNames;
    for (const int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false); source && source->GetRemoteRetrievalKind() == 0)
            AddOnce(noDelayNames, GStdObject::GetStdTypeName(source->GetType()));
    if (!noDelayNames.empty())
    {
        detected.description =
            FillIn(L"ZUZI_REMOTE_DATA_DETECTED_NODELAY", L"ZUZI_REMOTE_DATA_DETECTED_SUB", Join(noDelayNames));
        detected.allowCancel = true;
    }
    if (ask)
        GDialogs::DoRemoteDataDetectedDlg(&detected);
    else
        detected.answer = 0;
    if (dataRetrieved)
        *dataRetrieved = detected.answer == 0;

    mRemoteDataProtected = false;
    // Held until the method returns, so the pause covers the retrieval, the erasing or protecting
    // and the posting.
    StStopDUDActivity stopActivity;
    bool retrieved = false;
    int importChoice = 0;
    // The sources whose retrieval delivered their runs whole and without a
    // message: only their logged data may be erased after a retrieval.
    std::vector<int> delivered;

    if (detected.answer == 2)
        mRemoteDataProtected = true;
    else if (detected.answer == 0)
    {
        SRemoteRetrieveDlgData choices;
        std::vector<std::wstring> availableNames;
        std::vector<std::wstring> sensorNames;
        for (const int id : ids)
        {
            ZIVASource* source = GetSourceByID(id, false);
            if (!source)
                continue;
            const std::wstring name = GStdObject::GetStdTypeName(source->GetType());
            if (source->GetRemoteRetrievalKind() == 0 || source->ClearsRemoteDataAfterRetrieval())
                AddOnce(availableNames, name);
            if (source->ListsRemoteSensorChoice())
                AddOnce(sensorNames, name);
        }
        if (!availableNames.empty())
            choices.makeAvailableLabel = FillIn(L"ZUZI_RETREIVE_REMOTE_DATA_MAKE_AVAILABLE",
                                               L"ZUZI_RETREIVE_REMOTE_DATA_SUB", Join(availableNames));
        if (!sensorNames.empty())
            choices.disableSensorsLabel = FillIn(L"ZUZI_RETREIVE_REMOTE_DATA_DISABLE_SENSORS",
                                                L"ZUZI_RETREIVE_REMOTE_DATA_SUB", Join(sensorNames));
        // Leaving this dialog counts as protecting: no run is read and no device data is erased.
        if (!GDialogs::DoRemoteRetrieveDlg(&choices))
            mRemoteDataProtected = true;
        else
        {
            mDeviceNotificationsAccepted = false;
            std::wstring text;
            for (const int id : ids)
            {
                ZIVASource* source = GetSourceByID(id, false);
                if (!source)
                    continue;
                // The sources share one list, so the runs from this index on are the ones that
                // this source added.
                const std::size_t first = mRemoteDataList.size();
                std::wstring part;
                source->DoRetrieveRemoteData(mRemoteDataList, part);
                // A run read from a device's memory may be damaged: it is left
                // out, and its source keeps its data.
                bool whole = true;
                // The index moves on only past a good run, because erasing pulls the next one into
                // its place. If runs 2, 3 and 4 came from this source and 3 is damaged, 4 moves to
                // 3 and is checked next. The two good runs are kept, yet the source does not count
                // as delivered.
                for (std::size_t i = first; i < mRemoteDataList.size();)
                {
                    if (mRemoteDataList[i] && IsRemoteRunUsable(*mRemoteDataList[i]))
                    {
                        ++i;
                        continue;
                    }
                    GUtils::Trace(L"*** A retrieved run whose values do not fit its columns is left out.", __FILE__,
                                  "ZIVABrain::CheckAndRetrieveRemoteData", __LINE__);
                    delete mRemoteDataList[i];
                    mRemoteDataList.erase(mRemoteDataList.begin() + static_cast<std::ptrdiff_t>(i));
                    whole = false;
                }
                // A message text also disqualifies the source, as does a retrieval that added no
                // run, since then nothing shows that its data has arrived.
                if (whole && part.empty() && mRemoteDataList.size() > first)
                    delivered.push_back(id);
                text += part;
            }
            // A text equal to the cancel text suppresses the message, but runs that had arrived by
            // then are still used.
            if (text != GTextUtils::GetStringByKey(L"ZUZI_CANCEL"))
            {
                if (!text.empty())
                    GUtils::MessageBoxW(text);
                else if (mRemoteDataList.empty())
                    GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NO_ACTIVE_DATA"));
            }
            retrieved = !mRemoteDataList.empty();
            importChoice = choices.destination;
            if (choices.makeAvailable)
                mRemoteDataProtected = true;
            else
                for (const int id : delivered)
                    if (ZIVASource* source = GetSourceByID(id, false); source && source->ClearsRemoteDataAfterRetrieval())
                        source->ClearRemoteData();
            if (dataRetrieved)
                *dataRetrieved = choices.disableSensors;
        }
    }

    for (const int id : ids)
    {
        ZIVASource* source = GetSourceByID(id, true);
        if (!source || source->KeepsRemoteDataAfterRetrieval())
            continue;
        // Answering No erases the data; after a retrieval only what arrived
        // whole is erased, and the rest stays protected on the device.
        const bool erase = !mRemoteDataProtected &&
                           (detected.answer == 1 ||
                            std::find(delivered.begin(), delivered.end(), id) != delivered.end());
        if (erase)
            source->ClearRemoteData();
        else
        {
            source->ProtectRemoteData();
            GDialogs::DoWaitForDisconnectDlg(
                source, GTextUtils::GetStringByKey(L"ZUZI_DEVICE_IS_STILL_ONLINE_PROTECT_REMOTE_DATA"));
        }
    }

    // importChoice can leave 0 only through an accepted retrieve dialog, so protecting by answer
    // or by leaving that dialog gives false. An accepted dialog with destination 0 and
    // makeAvailable does so too. The flag must be read here, before the next line resets it.
    const bool result = !(mRemoteDataProtected && importChoice == 0);
    mRemoteDataProtected = false;

    if (retrieved)
    {
        const ZIVARemoteDataInfo* withDocument = nullptr;
        for (const ZIVARemoteDataInfo* run : mRemoteDataList)
            if (!run->documentFile.GetPath().empty())
            {
                withDocument = run;
                break;
            }
        if (importChoice == 1)
            PostToController(Msg::kUseRemoteDataInSavedFile);
        else if (importChoice == 2 && withDocument)
        {
            SPendingMessage record;
            record.target = kControllerID;
            record.message = Msg::kOpenRemoteDocument;
            // The message is handled later, and its handler discards the runs before it deletes
            // the file, so it gets a copy of its own. Setting ownsData hands that copy to the
            // message.
            record.data = new GFileRef(withDocument->documentFile);
            record.ownsData = true;
            GMessenger::PostAsyncMessage(std::move(record), "ZIVABrain::CheckAndRetrieveRemoteData", __FILE__,
                                         __LINE__);
        }
        else
        {
            // Choice 2 without any delivered document still has runs to use.
            PostToController(Msg::kUseRemoteData);
        }
    }
    PostToController(Msg::kAcceptDeviceNotifications);
    return result;
}

// Values belong to columns by position, so BuildRemoteDataSet relies on this check when it indexes
// them. With three columns and two value lists the run passes if the third is calculated and not a
// time column. If the second is the calculated one, the third has no list and the run is refused.
// An empty list counts as present.
bool ZIVABrain::IsRemoteRunUsable(const ZIVARemoteDataInfo& run)
{
    if (run.values.size() > run.columns.size())
        return false;
    for (std::size_t i = 0; i < run.columns.size(); ++i)
    {
        const ZIVARemoteColumnInfo& info = run.columns[i];
        if ((info.timeColumn || !info.calculatedColumn) && i >= run.values.size())
            return false;
    }
    return true;
}

// The list owns its runs through plain pointers, so clearing it without deleting them first would
// leak them.
void ZIVABrain::DiscardRemoteData()
{
    for (ZIVARemoteDataInfo* run : mRemoteDataList)
        delete run;
    mRemoteDataList.clear();
}

bool ZIVABrain::IsRemoteVersionValid(double version)
{
    // Tested first, because NaN fails both comparisons below and would be reported as too large.
    if (!std::isfinite(version))
    {
        GUtils::Trace(L"Version Is NAN!", __FILE__, "ZIVABrain::IsRemoteVersionValid", __LINE__);
        return false;
    }
    // Both bounds are the same number, so the value must equal the double 1.1 exactly; a 1.1
    // widened from a float is slightly larger and is refused.
    if (version >= kRemoteVersion && version <= kRemoteVersion)
        return true;
    // A device can send any number here, 1e300 among them.
    GUtils::Trace(GCheckedNumbers::FormatFixed(version, 1) +
                      (version < kRemoteVersion ? L" Is too small" : L" Is too large"),
                  __FILE__, "ZIVABrain::IsRemoteVersionValid", __LINE__);
    return false;
}

bool ZIVABrain::IsPrivateTemporaryFile(const GFileRef& file)
{
    const std::wstring folder = GUtils::OSGetApplicationTemporaryFolder();
    const std::wstring path = file.GetPath();
    if (folder.empty() || path.empty())
        return false;
    // Compared after folding "." and ".." away, so that a name cannot climb
    // out of the folder.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path base = std::filesystem::path(folder).lexically_normal();
    const std::filesystem::path relative = normal.lexically_relative(base);
    if (relative.empty() || relative.is_absolute())
        return false;
    const std::wstring first = relative.begin()->wstring();
    return first != L".." && first != L".";
}

// --- The follow-up messages ---

void ZIVABrain::UseTemporaryRemoteData()
{
    StWaitCursor waitCursor;
    // Serves as start time for runs that bring none: ten seconds before this call, taken once so
    // that such runs share it.
    const std::int64_t collectionStart = GTimeUtils::GetSecondsSince1970() - 10;
    if (mRemoteDataList.empty())
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = World();
    if (!GUtils::Assert(brain != nullptr && world != nullptr, __FILE__, "ZIVABrain::UseTemporaryRemoteData",
                        __LINE__))
        return;
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_RETRIEVEREMOTEDATA"), true, true);

    if (GDataSet* latest = GetLatestDataSetPtr(); latest && latest->IsEmpty())
        world->ShowDataSet(latest->GetName(), false, false);
    // Names are gathered first and the sets deleted in a second loop, so no data set disappears
    // while the children are being walked.
    std::vector<std::wstring> emptyNames;
    for (GStdObject* child : world->GetChildPtrVectorOfType(kDataSetType))
        if (auto* dataSet = dynamic_cast<GDataSet*>(child);
            dataSet && dataSet->IsDeletable() && dataSet->IsEmpty() && dataSet->GetAutoCreated())
            emptyNames.push_back(dataSet->GetName());
    for (const std::wstring& name : emptyNames)
        world->DeleteDataSet(name, false);

    std::vector<int> newColumnIDs;
    std::vector<std::pair<int, int>> graphPairs;
    const std::wstring remoteName = GTextUtils::GetStringByKey(L"ZUZI_TARVIK_REMOTE");
    for (ZIVARemoteDataInfo* run : mRemoteDataList)
    {
        if (!run->documentFile.GetPath().empty())
        {
            // A document outside the temporary folder is neither imported nor deleted; the loop
            // goes on with the next run.
            if (!IsPrivateTemporaryFile(run->documentFile))
            {
                GUtils::Trace(L"*** A retrieved document outside the temporary folder is refused: " +
                                  run->documentFile.GetPath(),
                              __FILE__, "ZIVABrain::UseTemporaryRemoteData", __LINE__);
                continue;
            }
            GDocument* document = brain->GetDocument();
            if (!document)
                continue;
            const GDocument::SImportResult imported =
                document->OnFileImportDunmarPro(2, &run->documentFile, nullptr, false, true);
            std::wstring baseLabel;
            // The import names one base column, but each data set needs an x column of its own, so
            // it is found again by name and units. If the base is called Time (s), the first
            // column with that label in each set becomes x and the others are paired with it.
            // Without a match x stays 0.
            if (auto* base = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(imported.baseColumnID)))
                baseLabel = base->GetNameWithUnits();
            for (const int dataSetID : imported.dataSetIDs)
            {
                auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(dataSetID));
                if (!GUtils::Assert(dataSet != nullptr, __FILE__, "ZIVABrain::UseTemporaryRemoteData", __LINE__))
                    continue;
                dataSet->SetName(world->MakeUniqueDataSetName(remoteName));
                const std::vector<int> columnIDs = dataSet->GetColumnIDs(true);
                int x = 0;
                for (const int columnID : columnIDs)
                    if (GColumn* column = dataSet->GetColumn(columnID);
                        column && !baseLabel.empty() && column->GetNameWithUnits() == baseLabel)
                    {
                        x = columnID;
                        break;
                    }
                for (const int columnID : columnIDs)
                    if (columnID != x)
                        graphPairs.emplace_back(x, columnID);
            }
            run->documentFile.OSDelete();
            continue;
        }
        BuildRemoteDataSet(*run, collectionStart, newColumnIDs, graphPairs);
    }

    // Calculated columns are told once the runs are built, since an equation may refer to columns
    // made after its own.
    for (const int id : newColumnIDs)
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)); column && column->IsComputedColumn())
            GMessenger::SendMessageToObject(column->GetDataSourceID(), Msg::kColumnChanged, nullptr);
    if (!newColumnIDs.empty())
        GMessenger::SendMessage(Msg::kNewDataObjects, &newColumnIDs);
    const bool mayCreateGraphs = GTextUtils::GetNumberByKey(L"ZUZI_REMOTE_ALLOW_GRAPH_CREATION", 1.0) == 1.0;
    brain->EnsureColumnsAreGraphed(graphPairs, mayCreateGraphs);
    if (GDocument* document = brain->GetDocument())
        document->SetModified(true);
    DiscardRemoteData();
}

// Makes one data set from one run. The values of a column that is not calculated pass through time
// unit, calibration, equation and zero shift in that order before they are stored, so each step
// works on the result of the one before. New column IDs and graph pairs are appended to the
// caller's lists, which may already hold those of earlier runs.
bool ZIVABrain::BuildRemoteDataSet(const ZIVARemoteDataInfo& run, std::int64_t collectionStart,
                                   std::vector<int>& newColumnIDs, std::vector<std::pair<int, int>>& graphPairs)
{
    const char* const function = "ZIVABrain::UseTemporaryRemoteData";
    GDataWorld* world = World();
    // The retrieval left damaged runs out already; this guards the runs a
    // family puts in the list by another road.
    if (!world || !IsRemoteRunUsable(run))
    {
        GUtils::Trace(L"*** A retrieved run whose values do not fit its columns is left out.", __FILE__, function,
                      __LINE__);
        return false;
    }
    world->DeleteEmptyAutoCreatedDataSet();
    GDataSet* dataSet = world->CreateDataSet(GTextUtils::GetStringByKey(L"ZUZI_TARVIK_REMOTE"));
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, function, __LINE__))
        return false;
    dataSet->SetComments(FillIn(L"ZUZI_REMOTE_DATASET_COMMENTS", L"ZUZI_REMOTE_DATASET_COMMENTS_SUB",
                                run.description));

    // Pairs from here on belong to this run. The x column may stand after the columns drawn
    // against it, so they are entered with 0 and completed at the end: with column 30 drawn and 31
    // as x, (0, 30) becomes (31, 30).
    const std::size_t firstPair = graphPairs.size();
    int x = 0;
    const std::vector<double>* times = nullptr;
    for (std::size_t i = 0; i < run.columns.size(); ++i)
    {
        const ZIVARemoteColumnInfo& info = run.columns[i];
        GColumn* column = info.calculatedColumn
                              ? dataSet->AddNewNamedColumn(info.name, info.shortName, info.units, info.equation)
                              : dataSet->AddNewDefaultColumn();
        if (!GUtils::Assert(column != nullptr, __FILE__, function, __LINE__))
            return false;
        newColumnIDs.push_back(column->GetID());
        column->SetLocked(true);
        column->SetName(info.name, true);
        column->SetShortName(info.shortName);
        column->SetUnits(info.units);
        ApplyPrecision(*column, info);
        if (info.geographicRole != 0)
            column->SetGeoRole(info.geographicRole, GGeoDataUtils::GetGlobalGeoDisplayType());
        if (info.graphThisColumn)
            graphPairs.emplace_back(0, column->GetID());
        if (info.graphXColumn)
            x = column->GetID();
        // A copy, so the run keeps its raw values. A calculated column without a list gets an
        // empty one, and the loops below have nothing to do.
        std::vector<double> values = i < run.values.size() ? run.values[i] : std::vector<double>();
        if (info.timeColumn)
        {
            column->SetStartTime(collectionStart);
            // A start time of 0 means that the run brought none: the start passed in stays, and
            // the column gets no time-of-day format.
            if (run.startTime != 0)
            {
                column->SetStartTime(static_cast<std::int64_t>(run.startTime));
                column->SetTimeOfDayFormat(GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME"));
                column->SetDataType(2);
            }
            const int unit = GTimeUtils::GetTimeUnitFromString(info.units);
            if (unit != 1)
                for (double& value : values)
                    value = GTimeUtils::ConvertSecondsToUnits(value, unit);
        }
        if (!info.calculatedColumn)
        {
            // A slope of 2 and an intercept of 1 turn a raw 3 into 7, and an equation below then
            // works on the 7.
            if (info.calibrationKind == 1)
                for (double& value : values)
                    value = info.slope * value + info.intercept;
            // If parsing gives no tree, the values stay as they are. A tree that does come back
            // belongs to this code and must be deleted.
            if (!info.equation.empty())
                if (GTreeNode* tree = GParser::ParseEquation(info.equation))
                {
                    GTreeNode::EvaluateAtXForEach(tree, values);
                    GTreeNode::DeleteTree(tree);
                }
            // Nothing to shift in an empty column.
            if (info.startAtZero && !values.empty())
            {
                // Values 5, 6 and 7 become 0, 1 and 2. With zeroAtTimeZero, time zero in row 1 and
                // a zero point value of 2, the offset is 6 - 2 = 4 and they become 1, 2 and 3, so
                // the row at time zero reads 2.
                double offset = values.front();
                if (info.zeroAtTimeZero)
                {
                    // Without a time column before it the first row counts
                    // as time zero.
                    const std::size_t k = times ? ZeroRow(*times) : 0;
                    offset = (k < values.size() ? values[k] : values.front()) - info.zeroPointValue;
                }
                for (double& value : values)
                    value -= offset;
            }
        }
        // A calculated column computes its own values.
        if (!info.calculatedColumn && !values.empty())
            column->ReplaceData(values, 0, static_cast<std::uint32_t>(values.size() - 1));
        // Points into the run, because the local copy ends with this round of the loop. These
        // times are not converted to the column's unit, which does not matter to ZeroRow, as its
        // limit scales with the step.
        if (info.timeColumn && i < run.values.size())
            times = &run.values[i];
    }
    for (std::size_t p = firstPair; p < graphPairs.size(); ++p)
        graphPairs[p].first = x;
    return true;
}

void ZIVABrain::UseTemporaryRemoteDataInSavedFile()
{
    GApplicationBrain* brain = GetAppBrain();
    if (!brain || !brain->GetDocument())
        return;
    mCheckRemoteData = false;
    // Automatic set-up is off while the document opens and on again before the runs are used. The
    // open message is sent, not posted, because the runs are to go into the document it opens.
    mAutoSetupAfterConnect = false;
    GMessenger::SendMessageToObject(brain->GetDocument()->GetID(), Msg::kOpenDocument, nullptr);
    mAutoSetupAfterConnect = true;
    UseTemporaryRemoteData();
}

void ZIVABrain::OpenRemoteDocAndDiscardTemporaryRemoteData(GFileRef* file)
{
    if (!GUtils::Assert(file != nullptr, __FILE__, "ZIVABrain::OpenRemoteDocAndDiscardTemporaryRemoteData",
                        __LINE__))
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    // The name came from a device: only a file where the families put the
    // delivered documents is opened, and deleted afterwards.
    if (!IsPrivateTemporaryFile(*file))
    {
        GUtils::Trace(L"*** A retrieved document outside the temporary folder is refused: " + file->GetPath(),
                      __FILE__, "ZIVABrain::OpenRemoteDocAndDiscardTemporaryRemoteData", __LINE__);
        // The refused file is not deleted, but the retrieved runs are given up with it, and the
        // current document stays as it is.
        DiscardRemoteData();
        return;
    }
    mCheckRemoteData = false;
    mAutoSetupAfterConnect = false;
    document->OpenFile(file, false, std::wstring(), false);
    mAutoSetupAfterConnect = true;
    // Asked for again, since opening may have replaced the document fetched above.
    if (GDocument* opened = brain->GetDocument())
    {
        // Untitled, so that saving asks for a name instead of writing over
        // the deleted file.
        opened->SetFileRef(GFileRef());
        GMessenger::SendMessageToObject(opened->GetID(), Msg::kSetFileNameText, nullptr);
        opened->SetModified(true);
    }
    DiscardRemoteData();
    // Still valid after the discard, because the posted message carries its own copy of the
    // reference and not a pointer into a run.
    file->OSDelete();
}

// --- Messages that use the retrieved data ---

int ZIVABrain::MsgUseRemoteData(int, void*)
{
    UseTemporaryRemoteData();
    return 0;
}

int ZIVABrain::MsgUseRemoteDataInSavedFile(int, void*)
{
    UseTemporaryRemoteDataInSavedFile();
    return 0;
}

int ZIVABrain::MsgOpenRemoteDocument(int, void* data)
{
    // The reference is not deleted here, as the pending message was posted with ownsData set. A
    // null pointer is caught in the called method.
    OpenRemoteDocAndDiscardTemporaryRemoteData(static_cast<GFileRef*>(data));
    return 0;
}
