// ZIVABrain: a sensor's columns in the latest run (its input column and the
// calculated columns its calibration defines), and the equations of those
// calculated columns.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "ZIVACommon.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"

#include <string>
#include <vector>

namespace
{
// The set-up names this object twice: as the broadcast target given to the new columns, and as the
// receiver of the posted message to tidy the user parameters.
const int kControllerID = 4;
const int kDataWorldID = 6;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Gives null for ID 0, for an ID that finds no object and for an object that is no column, so
// callers need a single null test.
GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// Without an application brain the configuration counts as automatic. In manual mode the set-up
// forces sameKind to false and leaves the sensor displays as they are.
bool IsManualSensorConfiguration()
{
    const GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetSensorSetupMode() == 1;
}

// The latest run's time column, else its first events-with-entry column;
// null when it has neither.
GColumn* TimeOrEntryColumn(const GDataSet& latest)
{
    // The look-up by ID may give a column that is neither kind, so the result is checked again
    // before it is accepted.
    GColumn* column = latest.GetColumn(latest.GetTimeOrEWEColumnID());
    if (column && (column->GetID() == latest.GetTimeColumnID() || column->IsEWEColumn()))
        return column;
    return nullptr;
}

// The three flags are independent: a column with two of them set lands in two lists. The lists
// only collect IDs here; LayOutSensorDisplays receives them at the end of the set-up.
void AddMeters(SSensorColumnLists& lists, int columnID, bool digitalMeter, bool gauge, bool thermometer)
{
    if (digitalMeter)
        lists.digitalMeterIDs.push_back(columnID);
    if (gauge)
        lists.gaugeIDs.push_back(columnID);
    if (thermometer)
        lists.thermometerIDs.push_back(columnID);
}
} // namespace

// The entry point, which does its work through SetUpSensorColumns. A null sensor is asserted, and
// a sensor whose ID name has no calibrations is passed over without any change. With logging on,
// both log lines are written even then, so a pair in the log does not prove that columns were set
// up.
void ZIVABrain::AddColumnsForSensor(ZIVASensor* sensor, bool sameKind, bool takeOverColumns, bool primaryColumns)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Brain-AddColumnsForSensor", __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__);
    if (GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__) &&
        ZIVASensorMap::GetNumCalibrations(sensor->GetIDName()) > 0)
        SetUpSensorColumns(*sensor, sameKind, takeOverColumns, primaryColumns);
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Brain-AddColumnsForSensor-end", __FILE__, "ZIVABrain::AddColumnsForSensor",
                           __LINE__);
}

// Finds or makes the input column, dresses it from the calibration, does the same for the
// calculated columns, then announces the new ones, deletes the leftovers and lays out the
// displays. The order matters: equations need the final name of the input column, and the displays
// need the finished lists.
void ZIVABrain::SetUpSensorColumns(ZIVASensor& sensor, bool sameKind, bool takeOverColumns, bool primaryColumns)
{
    if (ZIVASource* source = GetSourceByID(sensor.GetSourceID(), true))
        source->DUDCreateCollectHandler();

    // The old matches are copied before the sensor's list is emptied, because AddColumnMatch
    // builds that list anew below. In the copy, a columnID set to 0 means that the column has been
    // dealt with; whatever still has an ID near the end is a candidate for deletion.
    std::vector<SColumnMatch> previous = sensor.GetColumnMatches();
    sensor.SetColumnMatches({});
    GDataSet* latest = FindOrCreateLatestDataSet();
    if (primaryColumns)
        HandlePrimaryColumns(false, takeOverColumns);
    SetNumPlacesForTime();

    // The calibration supplies names, units, places, ranges and the calculated columns, so without
    // one the set-up stops here.
    SCalibrationRecord calibration;
    if (!GUtils::Assert(sensor.GetCurrentCalibrationRecord(&calibration), __FILE__,
                        "ZIVABrain::AddColumnsForSensor", __LINE__))
        return;

    // The input column: the sensor's own, else an orphaned one of a sensor
    // of the kind, else a new one.
    SSensorColumnLists lists;
    GColumn* input = nullptr;
    // A column taken back in units of a conversion that no calibration of
    // the catalogue has: shown in those, with their places.
    std::wstring convertedUnits;
    int convertedPlaces = -1;
    if (!previous.empty())
    {
        // The first record is the input column's, as the set-up adds that match before the others.
        // Its ID is cleared in all the records, so that a repeated one can neither be reused as a
        // calculated column nor deleted later: IDs 7, 8, 7 become 0, 8, 0.
        const int id = previous.front().columnID;
        for (SColumnMatch& record : previous)
            if (record.columnID == id)
                record.columnID = 0;
        // The ID may belong to a column that the latest run doesn't have. Then input stays null
        // and the search for an orphaned column follows.
        if ((input = latest->GetColumn(id)) != nullptr)
        {
            input->SetMatchedToOldSensor(false);
            input->SetSensorColumn(true);
            input->SetSensorInputColumn(true);
            sensor.SetSensorColumnIDs({id});
        }
    }
    if (!input)
    {
        // Stays -1 unless the match was made through one of the sensor's unit conversions;
        // otherwise it is an index into the conversion entries.
        int unitChoice = -1;
        if ((input = GColumn::MatchOldSensorColumn(&sensor, latest, &unitChoice, 0, std::wstring())) != nullptr)
        {
            input->SetMatchedToOldSensor(false);
            if (unitChoice != -1)
            {
                sensor.SetUnitConversionIndex(unitChoice);
                const std::vector<SUnitRecord> conversions = sensor.GetUnitConversionEntries();
                SCalibrationRecord byUnits;
                if (unitChoice < static_cast<int>(conversions.size()))
                {
                    const std::wstring& toUnits = conversions[static_cast<std::size_t>(unitChoice)].toUnits;
                    // A calibration found for the converted units replaces the whole record, so
                    // names, ranges and calculated columns below come from it. If there is none,
                    // the sensor's calibration stays in force and just the shown units and decimal
                    // places differ.
                    if (ZIVACommon::GetCalibrationRecordByPrettyUnits(sensor.GetSensorMapRecord(), &byUnits, toUnits,
                                                                      calibration.idValue, -1))
                        calibration = byUnits;
                    else
                    {
                        // The calibration's places are for its own units (2
                        // of kPa would show 0.4253 atm as 0.43): those that
                        // the catalogue gives the units, else those that show
                        // the sensor's resolution in them, as Change Units
                        // gives them.
                        convertedUnits = toUnits;
                        if (!ZIVASensor::FindDecimalPlaces(sensor.GetSensorMapRecord(), calibration.idValue, toUnits,
                                                           &convertedPlaces))
                            convertedPlaces = sensor.GetResolutionPlaces(unitChoice);
                    }
                }
            }
            // A sensor that keeps its columns keeps this one as its first.
            if (takeOverColumns)
                sensor.SetSensorColumnIDs({input->GetID()});
        }
    }
    // Must be noted before a new column is made, since input is non-null afterwards. A column
    // taken back keeps its colour and does not adapt the graph ranges, and the layout is told
    // whether the input column is new.
    const bool takenBack = input != nullptr;
    if (!input)
    {
        input = latest->AddNewDefaultColumn();
        if (!GUtils::Assert(input != nullptr, __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__))
            return;
        input->SetSensorColumn(true);
        // A numPP of -1 asks for the automatic interval. Any other value is used as a fixed one: 5
        // switches the automatic interval off and sets the point interval to 5.
        input->SetAutomaticInterval(calibration.numPP == -1);
        if (calibration.numPP != -1)
            input->SetPointInterval(calibration.numPP);
        if (sensor.ShouldShowLiveReadout())
            input->SetShowLiveReadout(true);
        // A wavelength above 0 marks a sensor that must belong to a spectrometer source. If the
        // cast fails, that is asserted and the column is set up without the call.
        if (sensor.GetWavelength() > 0.0)
        {
            auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(GetSourceByID(sensor.GetSourceID(), false));
            if (GUtils::Assert(spectrometer != nullptr, __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__))
                spectrometer->SetColumnName(&sensor);
        }
        // Only columns made in this set-up go into this list. It decides which ones are announced
        // and given the broadcast target, so columns taken back must stay out of it.
        lists.newColumnIDs.push_back(input->GetID());
    }

    if (IsManualSensorConfiguration())
        sameKind = false;
    // When columns are to be taken over, an input column that was found keeps its name, units and
    // calculated columns, and nothing is announced or deleted. If none was found, the new column
    // goes through the full set-up even with takeOverColumns set.
    if (takenBack && takeOverColumns)
        return;

    // An input column taken back is still listed for plotting, but the ranges of the graphs are
    // adapted for a new one only.
    if (calibration.trace)
    {
        lists.plotColumns.push_back({input->GetID(), calibration.stripChart, calibration.yMin, calibration.yMax});
        if (!takenBack)
            AdaptGraphRangesForColumn(input->GetID(), calibration.yMin, calibration.yMax, sameKind,
                                      &calibration.prettyUnits);
    }

    // A calibration without a column name leaves the column's present name as the base. The name
    // is made unique within the latest run, so it can differ from the calibration's name.
    const std::wstring base = calibration.columnName.empty() ? input->GetName() : calibration.columnName;
    input->SetName(latest->MakeUniqueDataObjectName(base, input->GetName()), true);
    input->SetShortName(calibration.shortColumnName);
    input->SetUnits(convertedUnits.empty() ? calibration.prettyUnits : convertedUnits);
    // The converted places count only if converted units are in use and a number of places was
    // found. With units atm and 4 places the column shows 4; with atm and -1 it falls back on the
    // calibration's numPlaces.
    input->SetDecimalPlaces(convertedUnits.empty() || convertedPlaces < 0 ? calibration.numPlaces : convertedPlaces);
    input->SetLocked(true);
    input->SetUserEditable(false);
    input->SetThickLines(true);
    // IsColumnFilledByCollection reads this flag: a column of the latest run that is not
    // user-created counts as filled by a running collection.
    input->SetUserCreated(false);
    input->SetAllowUserDelete(false);
    input->SetSensorColumn(true);
    input->SetGeoRoleFromMatchTag(sensor.GetIDName());
    input->SetDataSourceID(sensor.GetSourceID());
    input->SetSensorInputColumn(true);
    input->SetMatchTag(calibration.columnName);
    // This match has to be added before those of the calculated columns, because the next set-up
    // takes the first record as the input column.
    sensor.AddColumnMatch({input->GetID(), calibration.columnName});
    AdjustColumnNames(calibration.columnName, calibration.shortColumnName);
    if (!takenBack)
        latest->ChooseColumnColor(input);
    // The meters of the input column are decided by the sensor's catalogue record, whereas each
    // calculated column carries its own flags in its calibration entry.
    const SSensorRecord& catalogue = sensor.GetSensorMapRecord();
    AddMeters(lists, input->GetID(), catalogue.autoAddDigitalMeter, catalogue.autoAddGauge,
              catalogue.autoAddThermometer);

    // The calculated columns, in the calibration's order.
    GColumn* time = TimeOrEntryColumn(*latest);
    // Without a time or entry column the name is empty and the units fall back on the abbreviation
    // for seconds, so units built from the time placeholder still read properly.
    const std::wstring timeName = time ? time->GetName() : std::wstring();
    std::wstring timeUnits = time ? time->GetUnits() : std::wstring();
    if (timeUnits.empty())
        timeUnits = Text(L"ZUZI_SECONDS_ABBREVIATION");
    const std::wstring distanceSub = Text(L"ZUZI_D_SUB");
    // Holds the final names of the calculated columns made so far, where index n belongs to entry
    // n of the calibration. An equation can therefore refer only to entries before its own, and
    // the calibration's order must be kept.
    std::vector<std::wstring> calcNames;
    int distanceColumnID = 0;
    for (std::size_t i = 0; i < calibration.calcColumns.size(); ++i)
    {
        const SColumnInfo& entry = calibration.calcColumns[i];
        // With time units of s, a units text of m/ followed by the placeholder becomes m/s.
        const std::wstring units = GTextUtils::ReplaceAll(entry.units, Text(L"ZUZI_T_UNITS_SUB"), timeUnits);
        // Placeholders are filled first and the result is normalized for this run. The same text
        // then serves to update a column, to match an orphaned one or to create a new one.
        const std::wstring equation = GCalcColumnSource::NormalizeEquationText(
            FillInCalcColumnEquation(entry.equation, input->GetName(), calibration.userParameterUnits, timeName,
                                     calcNames, sensor.GetSourceID(), sensor.GetChannelIndex()),
            latest->GetID());

        GColumn* column = nullptr;
        for (SColumnMatch& record : previous)
        {
            GColumn* candidate = record.matchTag == entry.name ? latest->GetColumn(record.columnID) : nullptr;
            if (!candidate)
                continue;
            auto* calculation = dynamic_cast<GCalcColumnSource*>(candidate->GetDataSourcePtr());
            // Cleared before the column's kind is checked, so that a column which turns out not to
            // be calculated is also passed over by the deletions at the end.
            record.columnID = 0;
            if (!calculation)
            {
                // A damaged or edited document: the column is left alone.
                GUtils::Trace(L"Sensor column " + std::to_wstring(candidate->GetID()) +
                                  L" is no calculated column and is not taken back.",
                              __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__);
                continue;
            }
            candidate->SetName(latest->MakeUniqueDataObjectName(entry.name, candidate->GetName()), true);
            candidate->SetShortName(entry.shortName);
            candidate->SetUnits(units);
            calculation->SetEquation(equation);
            column = candidate;
        }
        if (!column)
        {
            // Number 0 stood for the input column in the earlier search, so the calculated columns
            // count from 1: the entry at index 2 is searched for as number 3. The filled-in
            // equation is part of the match.
            if ((column = GColumn::MatchOldSensorColumn(&sensor, latest, nullptr, static_cast<int>(i) + 1,
                                                        equation)) != nullptr)
            {
                column->SetMatchedToOldSensor(false);
                // The match may be a column that an old record still names, for instance under
                // another tag. Unless its ID is cleared there, the deletion loop would remove the
                // column just taken back.
                for (SColumnMatch& record : previous)
                    if (record.columnID == column->GetID())
                        record.columnID = 0;
            }
            else
            {
                column = latest->AddNewNamedColumn(entry.name, entry.shortName, units, equation);
                if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__))
                    return;
                latest->ChooseColumnColor(column);
                // Set only on a new column; one taken back keeps its own live readout setting.
                column->SetShowLiveReadout(entry.liveReadouts);
                lists.newColumnIDs.push_back(column->GetID());
            }
        }
        if (entry.trace)
        {
            lists.plotColumns.push_back({column->GetID(), entry.stripChart, entry.yMin, entry.yMax});
            AdaptGraphRangesForColumn(column->GetID(), entry.yMin, entry.yMax, sameKind, nullptr);
        }
        column->SetDecimalPlaces(entry.decimalPlaces);
        column->SetMatchTag(entry.name);
        // The tag recorded is the calibration's name, not the column's own, which may have been
        // changed to be unique. The next set-up compares the tag with entry.name to find the
        // column again.
        sensor.AddColumnMatch({column->GetID(), entry.name});
        AdjustColumnNames(entry.name, entry.shortName);
        // The column's actual name is stored, since later equations must refer to the column as it
        // is called in this run.
        calcNames.push_back(column->GetName());
        // The template is searched, not the filled-in equation, where the placeholder may already
        // be replaced. The test for an empty placeholder is needed because an empty text is found
        // in any string, which would make each entry a distance column.
        if (!distanceSub.empty() && entry.equation.find(distanceSub) != std::wstring::npos)
            distanceColumnID = column->GetID();
        AddMeters(lists, column->GetID(), entry.autoAddDigitalMeter, entry.autoAddGauge, entry.autoAddThermometer);
        // Keeps the template with its placeholders, while the column's own calculation has the
        // filled-in equation.
        column->SetGaugetonCalcEquation(entry.equation);
    }

    const std::wstring meters = Text(L"ZUZI_SENSORMAP_UNITS_METERS");
    // A second pass over the input and calculated columns, run when all of them exist, because
    // dependence on the distance column can be judged only then.
    for (const SColumnMatch& record : sensor.GetColumnMatches())
    {
        GColumn* column = ColumnOf(record.columnID);
        if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__))
            continue;
        column->SetThickLines(true);
        column->SetLocked(true);
        column->SetUserCreated(false);
        column->SetSensorColumn(true);
        // Only columns that depend on the distance column change units. If the text for meters is
        // m and the photogate's units are cm, m/s becomes cm/s.
        if (calibration.setDistance && distanceColumnID != 0 && column->DependsOnColumn(distanceColumnID))
            column->SetUnits(GTextUtils::ReplaceAll(column->GetUnits(), meters, sensor.GetPhotogateUnits()));
    }

    // Announce the new columns and drop what the previous set-up left.
    GMessenger::SendMessage(Msg::kNewDataObjects, &lists.newColumnIDs);
    int controllerID = kControllerID;
    GMessenger::SendMessageToObjects(&lists.newColumnIDs, Msg::kAddBroadcastTarget, &controllerID, true);
    for (const SColumnMatch& record : previous)
    {
        GColumn* column = latest->GetColumn(record.columnID);
        if (!column)
            continue;
        // Only the calculated columns of a sensor go with it; a record that
        // names another column (a damaged document) leaves it alone.
        if (!dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()))
        {
            GUtils::Trace(L"Sensor column " + std::to_wstring(record.columnID) +
                              L" is no calculated column and is not deleted.",
                          __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__);
            continue;
        }
        GStdObject::DeleteChildByID(latest, record.columnID);
    }
    if (auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID)))
        world->DeleteEmptyAutoCreatedDataSet();
    GMessenger::PostMessageToObject(kControllerID, Msg::kTidyUserParameters, "ZIVABrain::AddColumnsForSensor",
                                    __FILE__, __LINE__);

    // A heat pulser: every column takes its point protectors' places from
    // the heat pulser's first column.
    std::vector<ZIVASensor*> heatPulsers;
    GetSensorPtrVector(heatPulsers, std::wstring(L"HP"), 0);
    if (!heatPulsers.empty())
    {
        // With several heat pulsers the first in display order supplies the protector column for
        // all columns of the latest run, not just for those of this sensor.
        const int protectorID = heatPulsers.front()->GetPrimaryColumnID();
        for (int id : latest->GetColumnIDs(true))
        {
            GColumn* column = ColumnOf(id);
            if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::AddColumnsForSensor", __LINE__))
                continue;
            column->SetUseProtectorColumn(true);
            column->SetProtectorColumnID(protectorID);
        }
    }

    // Comes last because it needs the complete lists of new columns, plots and meters.
    if (!IsManualSensorConfiguration())
        LayOutSensorDisplays(&sensor, lists, sameKind, !takenBack, calibration.prettyUnits);
}

// Replaces the placeholders for the input column, the time column, the earlier calculated columns
// and finally the photogate distance. Column names are put in quotes; the distance becomes the
// unquoted name of a user parameter. A placeholder that can't be filled stays in the returned
// text.
std::wstring ZIVABrain::FillInCalcColumnEquation(const std::wstring& equationTemplate,
                                                 const std::wstring& inputColumnName,
                                                 const std::wstring& constantUnits,
                                                 const std::wstring& timeColumnName,
                                                 const std::vector<std::wstring>& calcColumnNames, int sourceID,
                                                 int channel)
{
    const std::wstring quote = Text(L"ZUZI_QUOTE");
    std::wstring text =
        GTextUtils::ReplaceAll(equationTemplate, Text(L"ZUZI_COLUMNID_SUB"), quote + inputColumnName + quote);
    text = GTextUtils::ReplaceAll(text, Text(L"ZUZI_T_SUB"), quote + timeColumnName + quote);
    const std::wstring calcSub = Text(L"ZUZI_CC_SUB");
    for (std::size_t n = 0; n < calcColumnNames.size(); ++n)
        text = GTextUtils::ReplaceAll(text, calcSub + std::to_wstring(n), quote + calcColumnNames[n] + quote);

    // The distance is filled in only for a digital channel of a known source and only if the text
    // asks for it, so that other sensors add no user parameter to the document.
    ZIVASource* source = GetSourceByID(sourceID, true);
    const std::wstring distanceSub = Text(L"ZUZI_D_SUB");
    if (!source || !source->IsDigitalChannel(channel) || distanceSub.empty() ||
        text.find(distanceSub) == std::wstring::npos)
        return text;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return text;
    // Every set-up of a photogate takes a further name: once all are taken
    // the distance stays unfilled (the column computes nothing) rather than
    // sharing another photogate's constant.
    const std::wstring name = document->GetPhotogateConstantName();
    // A suggested name that the document already defines is treated like no name at all.
    if (name.empty() || document->GetMathConstant(name, nullptr))
    {
        GUtils::Trace(L"No free user-parameter name: the distance of \"" + equationTemplate + L"\" stays unfilled.",
                      __FILE__, "ZIVABrain::FillInCalcColumnEquation", __LINE__);
        return text;
    }
    text = GTextUtils::ReplaceAll(text, distanceSub, name);
    document->AddMathConstant(name, GTextUtils::GetNumberByKey(L"ZUZI_QPG_DEFAULT_DISTANCE", 0.05),
                              GTextUtils::GetNumberByKey(L"ZUZI_QPG_DEFAULT_INCREMENT", 0.001), constantUnits);
    return text;
}

// --- Messages about the sensors' columns ---

int ZIVABrain::MsgObjectDeleted(int, void* data)
{
    // An object was deleted: no sensor lists it among its columns.
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    // The message data points to the ID of the deleted object, which may be anything, not just a
    // column.
    const int deletedID = *static_cast<int*>(data);
    std::vector<ZIVASensor*> sensors;
    // An empty name and source 0 select all sensors, outputs included, unlike the two messages
    // below, which handle input sensors only.
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (ZIVASensor* sensor : sensors)
        sensor->RemoveColumnID(deletedID);
    return 0;
}

// The lists are stored by position in display order, without the sensors they belong to. A second
// save replaces the first, so each save must be followed by its restore before the next one.
int ZIVABrain::MsgSaveSensorColumns(int, void*)
{
    // An undo step with data is about to replace the columns: each
    // input sensor's column IDs are kept to be given back afterwards.
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 1, 0);
    mSavedSensorColumnLists.clear();
    for (const ZIVASensor* sensor : sensors)
        mSavedSensorColumnLists.push_back(sensor->GetColumnIDs());
    return 0;
}

int ZIVABrain::MsgRestoreSensorColumns(int, void*)
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 1, 0);
    // Each list goes back to the sensor at the same position, so the input sensors and their order
    // must be as they were when saved. If the numbers differ, no sensor is changed.
    if (!CheckMessage(sensors.size() == mSavedSensorColumnLists.size(), __FILE__, __LINE__))
        return 0;
    for (std::size_t i = 0; i < sensors.size(); ++i)
        sensors[i]->SetSensorColumnIDs(mSavedSensorColumnLists[i]);
    return 0;
}
