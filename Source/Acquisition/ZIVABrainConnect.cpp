// ZIVABrain: putting a sensor on a channel of a device source, the one road
// by which automatic identification, the device menus, a sensor dropped on
// an interface window and the device families themselves place sensors.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCellVector.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDisplayRangeChange.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "ZIVACommon.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const int kDocumentID = 5;
const int kAnalog10V = 3;
const int kFirstRangeAutoID = 20;
const int kTarvikSourceType = 32;
const int kSolvantaSourceType = 43;
const int kSolvantaMiniSourceType = 44;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is itself looked up by key, so the text to be replaced comes from the same
// string table as the sentence that contains it.
std::wstring Replace(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

GDocument* Document()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}

// An ID of 0 stands for no column. An ID that belongs to some other kind of object also gives
// null, through the dynamic_cast, so callers have just the one test to make.
GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The switch label of the auto-ID value in double quotes; empty quotes for
// a value the record has no label for.
std::wstring RangeLabel(const SSensorRecord& record, int autoIDValue)
{
    // Widened before the subtraction so that extreme values cannot overflow an int. With a
    // baseAutoID of 20, the value 22 gives index 2, the third label; a value below the base gives
    // a negative index, which the range test turns into empty quotes.
    const long long index = static_cast<long long>(autoIDValue) - record.baseAutoID;
    std::wstring label;
    if (index >= 0 && index < static_cast<long long>(record.switchLabels.size()))
        label = record.switchLabels[static_cast<std::size_t>(index)];
    return L"\"" + label + L"\"";
}

// The channel's auto-ID value as the source reads it now; the value given
// when the source does not answer.
int ReadAutoID(ZIVASource& source, int channelIndex, int fallback)
{
    // The fallback is written in before the call, so a source that leaves the value alone hands it
    // straight back.
    SAutoIDValue value;
    value.channel = channelIndex;
    value.autoIDValue = fallback;
    source.AutoIDOneChannel(value);
    return value.autoIDValue;
}

// What is put back into the first column of a sensor that took over
// the columns of the one it replaced.
struct STakenColumn
{
    // Filled by PlaceSensorOnChannel before it removes the old sensor, and written back once the
    // new sensor has its own first column.
    GCellVector cells;
    std::wstring name;
    std::wstring shortName;
    std::wstring units;
    int precision = 0;
    bool useDecimalPlaces = true;
    bool automaticDecimal = true;
};
} // namespace

bool ZIVABrain::ConnectSensorToChannel(const SConnectSensorRequest& request, bool takeOverColumns)
{
    return ConnectSensorToChannel(request.sourceID, request.channel, request.sensorIDName, request.autoIDValue,
                                  takeOverColumns);
}

// Makes the checks that can refuse a sensor, then leaves the work to PlaceSensorOnChannel. True
// means that the checks were passed and that method ran. An ID name without a sensor record also
// gets that far, but no new sensor is made for it. Nothing is placed while a collection runs.
bool ZIVABrain::ConnectSensorToChannel(int sourceID, int channelIndex, const std::wstring& idName, int autoIDValue,
                                       bool takeOverColumns)
{
    if (IsCollecting() || idName.empty())
        return false;
    ZIVASource* source = GetSourceByID(sourceID, true);
    if (!source)
        return false;

    bool accepted = true;
    if (!ZIVASensorMap::IsSensorSupportedOnInterface(idName, source->GetType()))
    {
        accepted = false;
        WarnUnsupportedSensor(*source, channelIndex, idName);
    }
    if (accepted && source->IsConflictingSensors(channelIndex, idName))
        accepted = false;

    SSensorRecord record;
    const bool recordFound = ZIVASensorMap::FindSensorRecordByName(idName, &record);
    // Works on the local copy, and has to come before typeCode is read below. The same adjusted
    // record goes on to PlaceSensorOnChannel, so both see the sensor as this source presents it.
    source->AdjustSensorRecord(&record);

    if (accepted && source->IsAnalogOutputChannel(channelIndex))
    {
        SAnalogOutSettings output = source->GetAnalogOutSettings();
        // The question stands last in the condition, so it appears only when the output has a
        // waveform and the sensor is not of type kAnalog10V. Answering no leaves the output
        // running, and the sensor is placed all the same.
        if (output.waveform != 0 && record.typeCode != kAnalog10V &&
            GUtils::YesNo(Text(L"ZUZI_ANALOG_OUT_NON_10V_SENSOR_PLUGIN_WARNING")))
        {
            // The settings were read as a whole and go back as a whole, so switching off the
            // waveform leaves the other output settings as they were.
            output.waveform = 0;
            source->SetAnalogOutSettings(output);
        }
    }
    if (!accepted)
        return false;

    PlaceSensorOnChannel(*source, channelIndex, idName, autoIDValue, takeOverColumns, recordFound, record);
    return true;
}

void ZIVABrain::WarnUnsupportedSensor(ZIVASource& source, int channelIndex, const std::wstring& idName)
{
    // One pair of source and channel is remembered. A further refusal for that same pair returns
    // without a word, which keeps repeated identification from raising the warning again and
    // again.
    if (mUnsupportedWarningSourceID == source.GetID() && mUnsupportedWarningChannel == channelIndex)
        return;
    std::wstring text = Text(L"ZUZI_SENSOR_NOT_SUPPORTED");
    text = Replace(text, L"ZUZI_SENSOR_NOT_SUPPORTED_SENSOR", ZIVASensorMap::GetSensorLongName(idName));
    text = Replace(text, L"ZUZI_SENSOR_NOT_SUPPORTED_SOURCE", source.GetSourceDescription(false));
    // The pair is stored before the box opens, so a call that comes in for the same channel while
    // the box is up already returns at the test above.
    mUnsupportedWarningSourceID = source.GetID();
    mUnsupportedWarningChannel = channelIndex;

    // The box repeats until the sensor is unplugged. Without a user every
    // box returns at once and only an unplug could end the loop, so the
    // sensor is refused once and the warning only traced.
    if (!ZIVASensor::OSIsUserInterfaceOn())
    {
        GUtils::Trace(L"Sensor refused without a user: " + text, __FILE__, "ZIVABrain::ConnectSensorToChannel",
                      __LINE__);
        return;
    }
    bool stillPlugged = true;
    while (stillPlugged)
    {
        GUtils::MessageBoxW(text);
        // A fresh list for each round, so no entry from an earlier reading can keep the loop
        // going.
        std::vector<SAutoIDValue> values;
        source.AutoIDAllChannels(values, true);
        // The channel counts as occupied when it is listed with a sensor name. A channel that is
        // missing from the list, or listed with an empty name, ends the loop. The name is not
        // compared, so a different sensor on the channel keeps the box coming.
        stillPlugged = std::any_of(values.begin(), values.end(), [channelIndex](const SAutoIDValue& value) {
            return value.channel == channelIndex && !value.sensorIDName.empty();
        });
    }
}

// Asks what to do when the range switch no longer matches the range in use. False means the switch
// is back at oldAutoID and the sensor may stay; true means the new range is to be used, with
// autoIDValue updated for the caller. There is no third way out: the box returns until one of the
// two holds.
bool ZIVABrain::ResolveRangeConflict(ZIVASource& source, int channelIndex, const SSensorRecord& record,
                                     ZIVASensor& oldSensor, int oldAutoID, int& autoIDValue)
{
    std::wstring location = source.GetSourceDescription(false);
    if (const std::wstring channelName = source.GetChannelLongName(channelIndex); !channelName.empty())
    {
        // The plain description is set aside because location is about to be overwritten by the
        // template that takes it in. A channel without a name leaves the source description
        // standing alone.
        const std::wstring sourceDescription = location;
        location = Replace(Text(L"ZUZI_CHANNEL_SOURCE"), L"ZUZI_CHANNEL_SOURCE_CHANNEL", channelName);
        location = Replace(location, L"ZUZI_CHANNEL_SOURCE_SOURCE", sourceDescription);
    }
    std::wstring message = Text(L"ZUZI_SENSOR_RANGE_CONFLICT");
    message = Replace(message, L"ZUZI_SENSOR_RANGE_SENSOR_SUB", record.longName);
    message = Replace(message, L"ZUZI_SENSOR_RANGE_SOURCE_SUB", location);
    message = Replace(message, L"ZUZI_SENSOR_RANGE_NEWRANGE_SUB", RangeLabel(record, autoIDValue));
    message = Replace(message, L"ZUZI_SENSOR_RANGE_OLDRANGE_SUB", RangeLabel(record, oldAutoID));
    // The order matters: the loop tests for 1, the position of the second button, and treats every
    // other answer as a promise to move the switch back.
    const std::vector<std::wstring> buttons = {Text(L"ZUZI_OK"), Text(L"ZUZI_USE_SENSOR_SETTING")};

    for (;;)
    {
        if (GUtils::CustomButtonsMessageBox(Text(L"ZUZI_CHANGE_SENSOR_SETTING"), message, buttons) != 1)
        {
            // The user was asked to move the switch back.
            if (ReadAutoID(source, channelIndex, autoIDValue) == oldAutoID)
                return false;
            // Not moved back yet, so ask again. With an old range of 20 and a new one of 21, a
            // reading of 20 ends the method and a reading of 21 repeats the box. A source that
            // does not answer yields autoIDValue, and so also repeats it.
            continue;
        }
        // Read again, since the switch may have been moved once more while the box was open.
        autoIDValue = ReadAutoID(source, channelIndex, autoIDValue);
        SCalibrationRecord oldCalibration;
        oldSensor.GetCurrentCalibrationRecord(&oldCalibration);
        SCalibrationRecord newCalibration;
        GDataSet* latest = GetLatestDataSetPtr();
        // The new range is looked up in the units the old calibration used, so the two pairs of
        // limits can be compared. Without a matching calibration, a data set or a column the
        // announcement is dropped, but the new range is still accepted.
        if (ZIVACommon::FindCalibrationRecord(record, &newCalibration, autoIDValue, &oldCalibration.units, -1, -1) &&
            latest)
        {
            if (GColumn* column = latest->GetColumn(GetColumnIDForChannel(source.GetID(), oldSensor.GetChannelIndex())))
            {
                SDisplayRangeChange change{oldCalibration.yMin, oldCalibration.yMax, newCalibration.yMin,
                                           newCalibration.yMax, column->GetID()};
                column->Broadcast(Msg::kSensorRangeChanged, &change);
            }
        }
        return true;
    }
}

// Handles three cases. An empty channel gets a new sensor; a different sensor, or the same one
// with an accepted new range, replaces the old; the same sensor with its range unchanged is kept
// and merely set up again. What is needed from the old sensor and its column is copied first, then
// the sensor is removed, the new one inserted, its columns added and the saved cells put back.
void ZIVABrain::PlaceSensorOnChannel(ZIVASource& source, int channelIndex, const std::wstring& idName,
                                     int autoIDValue, bool takeOverColumns, bool recordFound,
                                     const SSensorRecord& record)
{
    GDocument* document = Document();
    // Read before anything is touched and put back as the last step, so that placing a sensor does
    // not by itself change whether the document counts as modified.
    const bool wasModified = document && document->IsModified();
    // The guard needs its name: an unnamed temporary would be destroyed at the end of this line
    // instead of at the end of the method.
    const StStopDUDActivity pauseLiveReadouts;
    const int sourceID = source.GetID();

    // The sensor that sat on the channel so far.
    ZIVASensor* oldSensor = GetSensorForChannelIndex(sourceID, channelIndex);
    // Kept as a flag, like the values copied below, because oldSensor must not be used once
    // RemoveSensorFromChannel has run.
    const bool hadOldSensor = oldSensor != nullptr;
    SCalibrationRecord oldCalibration;
    bool oldHasCalibration = false;
    // Starts out equal to the new value, so an old sensor without a calibration never looks like a
    // changed range.
    int oldAutoID = autoIDValue;
    bool sameSensor = false;
    std::wstring oldIDName;
    std::wstring oldFamily;
    int oldConversion = -1;
    bool oldReverse = false;
    if (oldSensor)
    {
        oldHasCalibration = oldSensor->GetCurrentCalibrationRecord(&oldCalibration);
        if (oldHasCalibration)
            oldAutoID = oldCalibration.idValue;
        oldIDName = oldSensor->GetIDName();
        oldFamily = oldSensor->GetSensorFamily();
        oldConversion = oldSensor->GetUnitConversionIndex();
        oldReverse = oldSensor->GetReverse();
        // A sensor with an unknown record never counts as the same one, even under an equal ID
        // name, and is therefore replaced.
        sameSensor = !oldSensor->GetSensorMapRecord().unknown && oldIDName == idName;
    }

    bool replace = oldSensor && !sameSensor;
    bool setupUnchanged = true;
    // The box is the last condition, so it is reached only for the same sensor with a real change
    // of range. Old 21 and new 20 ask; a new value of 15 lies below kFirstRangeAutoID and does
    // not, nor does an old value of -1.
    if (oldSensor && sameSensor && autoIDValue >= kFirstRangeAutoID && autoIDValue != oldAutoID &&
        oldAutoID != -1 && ResolveRangeConflict(source, channelIndex, record, *oldSensor, oldAutoID, autoIDValue))
    {
        replace = true;
        setupUnchanged = false;
    }

    std::vector<SColumnMatch> takenColumns;
    STakenColumn taken;
    bool tookOver = false;
    if (replace)
    {
        if (takeOverColumns)
        {
            // A sensor connected while a document was read has no column:
            // then there is nothing to take over.
            if (GColumn* first = ColumnOf(oldSensor->GetPrimaryColumnID()))
            {
                takenColumns = oldSensor->GetColumnMatches();
                taken.cells = first->CopyCellVector();
                taken.name = first->GetName();
                taken.shortName = first->GetShortName();
                taken.units = first->GetUnits();
                taken.precision = first->GetPrecision();
                taken.useDecimalPlaces = first->GetUseDecimalPlaces();
                taken.automaticDecimal = first->GetAutomaticDecimal();
                tookOver = true;
            }
            else
                GUtils::Trace(L"The sensor replaced on channel " + std::to_wstring(channelIndex) +
                                  L" has no column to take over.",
                              __FILE__, "ZIVABrain::ConnectSensorToChannel", __LINE__);
        }
        // Empty columns may stay only if a sensor of the same family follows. Without a record no
        // sensor will be made, so recordFound is part of the test.
        const bool keepEmptyColumns = recordFound && record.sensorFamily == oldFamily;
        RemoveSensorFromChannel(sourceID, channelIndex, false, keepEmptyColumns);
    }

    // Null after a removal until a new sensor is made. If no record was found it stays null, and
    // the steps below that need a sensor are skipped.
    ZIVASensor* sensor = replace ? nullptr : oldSensor;
    bool placed = false;
    if ((!hadOldSensor || replace) && recordFound)
    {
        SCalibrationRecord calibration = ZIVACommon::GetDefaultCalibrationRecord(record, autoIDValue);
        calibration.storageKind = record.dds ? 1 : 2;
        calibration.ddsIndex = -1;
        sensor = new ZIVASensor(record, sourceID, channelIndex, calibration);
        if (replace)
        {
            // The replacement looks for a calibration in the units of its predecessor, but keeps
            // its own ID value, and then takes over the unit conversion and the reverse setting.
            SCalibrationRecord wanted;
            wanted.units = oldHasCalibration ? oldCalibration.units : std::wstring();
            wanted.prettyUnits = oldHasCalibration ? oldCalibration.prettyUnits : std::wstring();
            wanted.idValue = calibration.idValue;
            wanted.storageKind = 1;
            wanted.ddsIndex = -1;
            sensor->SelectMatchingCalibration(wanted, false);
            sensor->SetUnitConversionIndex(oldConversion);
            sensor->SetReverse(oldReverse);
            // The units could not be kept, so the measured run no longer suits the channel. It has
            // to be stored before it is cleared; the other way round there would be nothing left
            // to store.
            if (sensor->GetCalibrationUnits() != wanted.units && LatestDataSetHasData(false))
            {
                StoreLatestRun(false);
                ClearLatestDataSet(true);
                if (GApplicationBrain* brain = GetAppBrain())
                    brain->ClearUndoAndRedo();
            }
        }
        else
        {
            sensor->SetUsePageUnits(record.dds || record.unknown);
            sensor->SetSelectSmartCalibrationWhenRead(record.dds || record.unknown);
        }
        InsertSensor(sensor);
        if (tookOver)
            sensor->SetColumnMatches(takenColumns);
        placed = true;
    }

    // Used in two places: before the columns are added for a sensor just placed, or after
    // SetupSensor for one that was kept or that is placed while a document is read. memoryRead
    // prevents a second reading.
    const bool readMemory =
        autoIDValue > 0 && (record.dds || record.unknown) && source.GetDeviceIO() != nullptr;
    bool memoryRead = false;
    if (placed && !mReadingDocument)
    {
        if (readMemory)
        {
            // Comes before AddColumnsForSensor, so the columns are added for a sensor whose memory
            // has already been read.
            sensor->ReadDDSMemory(true);
            memoryRead = true;
        }
        if (record.unknown && sensor->GetCalibrationIDName() == L"UNKNOWN_ANALOG1")
        {
            SCalibrationRecord wanted;
            wanted.units = tookOver ? taken.units : std::wstring();
            SCalibrationRecord current;
            sensor->GetCurrentCalibrationRecord(&current);
            wanted.idValue = current.idValue;
            wanted.storageKind = 1;
            wanted.ddsIndex = -1;
            sensor->SelectMatchingCalibration(wanted, false);
        }

        SSensorRecord oldRecord;
        // An empty channel counts as the same kind. Otherwise the old ID name must still have a
        // record, and the two families must agree.
        const bool sameKind = !hadOldSensor || (ZIVASensorMap::FindSensorRecordByName(oldIDName, &oldRecord) &&
                                                oldRecord.sensorFamily == record.sensorFamily);
        AddColumnsForSensor(sensor, sameKind, takeOverColumns && tookOver, setupUnchanged);
        if (record.showZeroButton)
            GMessenger::SendMessageToObject(kDocumentID, Msg::kShowZeroButton, nullptr);
        if (GCollectionRecord* collection = GetCollectionRecord(false))
        {
            // Oversampling is the user's choice on the collection page: a
            // sensor plugged in does not change how the next run is taken.
            if (!record.sampleAtTimeZeroSupported)
                collection->SetSampleAtZero(false);
        }
    }

    // The run kept in the first column of the sensor it replaced, when the
    // units still fit.
    if (placed && tookOver)
        if (GDataSet* latest = GetLatestDataSetPtr())
            if (GColumn* first = latest->GetColumn(sensor->GetPrimaryColumnID());
                first && first->GetUnits() == taken.units)
            {
                first->TakeCellVector(taken.cells);
                first->SetName(latest->MakeUniqueDataObjectName(taken.name, first->GetName()), true);
                first->SetShortName(taken.shortName);
                first->SetUnits(taken.units);
                first->SetUseDecimalPlaces(taken.useDecimalPlaces);
                first->SetAutomaticDecimal(taken.automaticDecimal);
                first->SetPrecision(taken.precision);
            }

    if (placed && mNotifySetupChange)
        SensorSetupHasChanged(true);

    // Runs for a kept sensor as well; for that one, this block is the whole of its new setup.
    if (sensor)
    {
        source.SetupSensor(sensor);
        if (!memoryRead && readMemory)
            sensor->ReadDDSMemory(true);
        sensor->SetIDValue(autoIDValue);
        // Looked up afresh, because the primary column may have been added above. There may be
        // none, as when a document is being read.
        if (GColumn* first = ColumnOf(sensor->GetPrimaryColumnID()))
        {
            first->SetDataSourceID(sourceID);
            first->SetGeoRoleFromMatchTag(idName);
        }
        source.CalibrationChanged(sensor);
        if (ZIVADataCalibration* calibration = sensor->GetCalibrationPtr())
            calibration->SetSource(&source);
    }

    GCollectionRecord* collection = GetCollectionRecord(false);
    if (IsSetupSettled() && idName != L"OO_FULL")
        SetTimeAxisForGraphs();
    // Comes after the general SetSampleAtZero above, so for this ID name the source type has the
    // last word: type 32 turns it on, 43 and 44 turn it off, and other types leave it alone.
    if (idName == L"RM" && collection)
    {
        if (source.GetType() == kTarvikSourceType)
            collection->SetSampleAtZero(true);
        else if (source.GetType() == kSolvantaSourceType || source.GetType() == kSolvantaMiniSourceType)
            collection->SetSampleAtZero(false);
    }
    if (record.channelKind == 1 && collection)
    {
        collection->SetEWEAverageData(false);
        collection->SetSEAverageData(false);
    }
    // Marked only when the latest data set holds data; a change of sensor before the first run
    // does not set it.
    if (const GDataSet* latest = GetLatestDataSetPtr(); latest && !latest->IsEmpty())
        mSensorChanged = true;
    if (document)
        document->SetModified(wasModified);
}
