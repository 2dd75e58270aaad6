// What wins where an opened document's sensors and the connected ones
// disagree, and the map-like graph of a single GPS receiver.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SSensorConflictDlgData.h"
#include "SSensorRecord.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <algorithm>

namespace
{
const int kGarminGPSType = 39;
const int kHGPSType = 45;
const int kCartesianGraphType = 70;
const double kGPSAutoscaleHint = 0.0001;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// An empty list counts as being wholly of the status, so with no matches at all
// ReconcileSensorConflicts returns true at its first test.
bool AllOfStatus(const std::vector<SSensorMatch>& matches, int status)
{
    return std::all_of(matches.begin(), matches.end(),
                       [status](const SSensorMatch& match) { return match.status == status; });
}

bool SameFamily(const std::wstring& a, const std::wstring& b)
{
    SSensorRecord first;
    SSensorRecord second;
    // A failed look-up leaves a record without family: a conflict.
    ZIVASensorMap::FindSensorRecordByName(a, &first);
    ZIVASensorMap::FindSensorRecordByName(b, &second);
    // Two records without a family would compare equal, so both must have one before the
    // comparison counts.
    return !first.sensorFamily.empty() && !second.sensorFamily.empty() &&
           first.sensorFamily == second.sensorFamily;
}
} // namespace

// True comes back when the matches are settled, left as they are or accepted in the dialog. False
// comes back when the user keeps the file as it is or does not accept the dialog, and when no rule
// applies to a document without sensors, for example because its conflict question is turned off.
bool ZIVABrain::ReconcileSensorConflicts(std::vector<SSourceAutoIDValues>* autoIDs,
                                         std::vector<SSensorMatch>* matches)
{
    if (!GUtils::Assert(autoIDs && matches, __FILE__, "ZIVABrain::ReconcileSensorConflicts", __LINE__))
        return false;
    if (AllOfStatus(*matches, 0))
        return true;
    // A document set up before settles its conflicts without asking.
    if (mAutoSetupCount > 0)
    {
        ResolveAllConflicts(matches);
        return true;
    }

    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 0, 0);
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!sensors.empty())
    {
        // Detected sensors alone keep their status: the first set-up after
        // opening keeps exactly the document's sensors.
        if (std::none_of(matches->begin(), matches->end(),
                         [](const SSensorMatch& m) { return m.status == 1; }))
            return true;
        bool result = true;
        bool ask = true;
        // The message box is reached only when no match has a status other than 1. Its first
        // button, answer 0, keeps the file and skips the conflict dialog; the other one leads on
        // to that dialog.
        if (AllOfStatus(*matches, 1) &&
            GUtils::CustomButtonsMessageBox(
                Text(L"ZUZI_NO_SENSORS_FOUND"), Text(L"ZUZI_NO_SENSORS_FOUND_WHADDA_WANT"),
                {Text(L"ZUZI_NO_SENSORS_FOUND_USE_FILE"), Text(L"ZUZI_NO_SENSORS_FOUND_SETUP_SENSORS")}) == 0)
        {
            ask = false;
            result = false;
        }
        if (ask)
        {
            if (brain)
                brain->PreventSleep();
            // A device connected while the dialog shows starts no set-up
            // of its own.
            const bool autoSetupAfterConnect = mAutoSetupAfterConnect;
            mAutoSetupAfterConnect = false;
            mReconciling = true;
            // The dialog gets pointers to the caller's two lists, so what it changes there is
            // changed for the caller too.
            SSensorConflictDlgData data;
            data.matches = matches;
            data.autoIDs = autoIDs;
            const bool accepted = GDialogs::DoSensorConflictDlg(this, &data);
            // The saved value is put back instead of a plain true, so a flag that was already off
            // before the dialog stays off.
            mAutoSetupAfterConnect = autoSetupAfterConnect;
            result = accepted;
            mReconciling = false;
            if (brain)
                brain->AllowSleep();
        }
        return result;
    }

    // The document has no sensors, yet sensors were detected.
    if (document && document->CountsAsNewFile())
    {
        // A file that counts as new takes over the detected sensors without a question, even when
        // its conflict question is turned on.
        ResolveAllConflicts(matches);
        return true;
    }
    if (document && document->GetSensorConflictEnabled())
    {
        if (GUtils::CustomButtonsMessageBox(
                Text(L"ZUZI_SENSOR_CONFLICT_TITLE"), Text(L"ZUZI_EMPTY_FILE_CONFLICT"),
                {Text(L"ZUZI_USE_FILE_ASIS"), Text(L"ZUZI_SETUP_USING_SENSORS")}) == 0)
            return false;
        mReadingDocument = false;
        ResolveAllConflicts(matches);
        return true;
    }
    return false;
}

// Walks the list and settles a record of status 1 in one of three ways. It is merged into the
// detected sensor that claims its place, or kept beside it when the kinds differ or that record
// already has a document channel. With no rival, it is tied to its own place if its auto ID is 0.
// Statuses then become 0, except for a record with both channels at -1.
void ZIVABrain::ResolveAllConflicts(std::vector<SSensorMatch>* matches)
{
    if (!GUtils::Assert(matches != nullptr, __FILE__, "ZIVABrain::ResolveAllConflicts", __LINE__))
        return;
    for (std::size_t r = 0; r < matches->size();)
    {
        bool erased = false;
        if ((*matches)[r].status == 1)
        {
            // A copy, because the erase below shifts the list, and a reference to this entry would
            // then show another record.
            const SSensorMatch record = (*matches)[r];
            // A record that would place a detected sensor where this set-up
            // sensor sits.
            std::size_t x = 0;
            for (; x < matches->size(); ++x)
                if (!((*matches)[x] == record) && (*matches)[x].onlineSourceID == record.documentSourceID &&
                    (*matches)[x].onlineChannel == record.documentChannel)
                    break;
            if (x < matches->size())
            {
                SSensorMatch& other = (*matches)[x];
                const bool sameKind = record.documentSensorIDName == other.sensorIDName ||
                                      SameFamily(record.documentSensorIDName, other.sensorIDName);
                // Merged: the detected sensor takes the set-up sensor's place
                // and its columns.
                if (sameKind && other.documentChannel == -1)
                {
                    // Written before the erase, since other refers into the same vector. Say
                    // record 0 is set up at source 5, channel 1, and record 1 is detected there
                    // with document channel -1. Record 1 receives 5 and 1, record 0 goes, and the
                    // index stays at 0, so the merged record is looked at next.
                    other.documentSourceID = record.documentSourceID;
                    other.documentChannel = record.documentChannel;
                    matches->erase(matches->begin() + static_cast<std::ptrdiff_t>(r));
                    erased = true;
                }
            }
            else
            {
                ZIVASensor* sensor =
                    GetSensorForChannelIndex(record.documentSourceID, record.documentChannel);
                if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::ResolveAllConflicts", __LINE__))
                    return;
                // A sensor its interface cannot identify stays where it is.
                if (sensor->GetAutoID() == 0)
                {
                    SSensorMatch& stays = (*matches)[r];
                    stays.onlineSourceID = stays.documentSourceID;
                    stays.onlineChannel = stays.documentChannel;
                    stays.sensorIDName = stays.documentSensorIDName;
                }
            }
        }
        if (erased)
            continue;
        SSensorMatch& current = (*matches)[r];
        if (current.onlineChannel != -1 || current.documentChannel != -1)
            current.status = 0;
        ++r;
    }
}

// Needs exactly one receiver, counted over both source types, and a document with a graph.
// Longitude goes on the x axis and latitude becomes the trace; either half is set up alone if the
// other sensor is missing.
void ZIVABrain::SetupGPSGraph()
{
    std::vector<int> gpsIDs;
    std::vector<int> hgpsIDs;
    GetDUDSourceIDs(gpsIDs, kGarminGPSType);
    GetDUDSourceIDs(hgpsIDs, kHGPSType);
    gpsIDs.insert(gpsIDs.end(), hgpsIDs.begin(), hgpsIDs.end());
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (gpsIDs.size() != 1 || !document)
        return;
    const std::vector<int> graphIDs = document->GetObjectIDsOfType(kCartesianGraphType);
    if (graphIDs.empty())
        return;

    // The last graph that shows a latitude or longitude, else the first.
    auto* graph = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(graphIDs.front()));
    for (int id : graphIDs)
        if (auto* candidate = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(id)))
        {
            // There is no break, so a later graph replaces an earlier find: if the second and
            // third graphs show a position column, the third is used.
            for (int columnID : candidate->GetPlottedColumnIDsOfType68(true))
                if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
                    column && (column->GetGeoRole() == 1 || column->GetGeoRole() == 2))
                    graph = candidate;
        }
    if (!GUtils::Assert(graph != nullptr, __FILE__, "ZIVABrain::SetupGPSGraph", __LINE__))
        return;

    // The old traces go first, so that columns plotted before are not drawn against longitude
    // beside the latitude trace added below.
    for (int columnID : graph->GetPlottedColumnIDsOfType68(false))
        graph->RemoveTrace(columnID);

    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    const auto first = [&sensors](const wchar_t* idName) -> ZIVASensor*
    {
        for (ZIVASensor* sensor : sensors)
            if (sensor->GetIDName() == idName)
                return sensor;
        return nullptr;
    };
    if (ZIVASensor* longitude = first(L"GPS_LONG"))
    {
        graph->SetBaseColumnID(longitude->GetPrimaryColumnID(), true);
        graph->SetXScaleMode(0);
        SCalibrationRecord calibration;
        // The limits come from the y side of the calibration although they go to the x axis.
        // Without a current calibration the axis limits are not touched here.
        if (longitude->GetCurrentCalibrationRecord(&calibration))
        {
            graph->SetXMin(calibration.yMin, true);
            graph->SetXMax(calibration.yMax, true);
        }
        graph->SetXAutoscaleOnFirstData(true);
        graph->SetXAutoscaleHint(kGPSAutoscaleHint);
    }
    if (ZIVASensor* latitude = first(L"GPS_LAT"))
    {
        graph->AddTrace(latitude->GetPrimaryColumnID(), 0);
        graph->SetYScaleMode(0);
        SCalibrationRecord calibration;
        if (latitude->GetCurrentCalibrationRecord(&calibration))
        {
            graph->SetYMin(calibration.yMin, false, true);
            graph->SetYMax(calibration.yMax, false, true);
        }
        graph->SetYAutoscaleOnFirstData(true);
        graph->SetYAutoscaleHint(kGPSAutoscaleHint);
    }
}
