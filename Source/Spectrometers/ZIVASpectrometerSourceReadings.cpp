// What the spectrometer source does with readings: one device read with the
// range and the intensity factors, the nearest pixel, the live readouts,
// auto-ID, the full-spectrum transfer into the latest run, and the
// source's document element.
#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVACollectHandlerSpectrometer.h"
#include "ZIVASensor.h"

#include <algorithm>

// ----- Device reads -----

bool ZIVASpectrometerSource::ReadFromDevice(bool dark, std::vector<double>& values, int integrationTime, int boxcar,
                                            int samples, bool restrictToRange, bool applyFactors)
{
    if (!mDevice)
        return false;
    bool success = false;
    // The time arrives in milliseconds and the wrapper takes microseconds, so 20 is sent as 20000.
    // If the device refuses it, no scan is made and success stays false.
    if (GHSpecSetIntegrationTime(mDevice, integrationTime * 1000) == kSpecSuccess)
    {
        GHSpecSetBoxcarWidth(mDevice, boxcar);
        GHSpecSetScansToAverage(mDevice, samples);
        success = (dark ? GHSpecGetDarkScan(mDevice, mScanBuffer) : GHSpecGetScan(mDevice, mScanBuffer)) ==
                  kSpecSuccess;
    }
    // During a collection the effective settings are taken from the members, not from this call's
    // arguments, and they are set before the success test, so a failed scan updates them too.
    if (const ZIVABrain* controller = GetDUDBrain(false))
        if (controller->IsCollecting())
        {
            mEffectiveIntegrationTime = mIntegrationTime;
            mEffectiveSamplesToAverage = mSamplesToAverage;
        }
    if (!success)
        return false;
    // The scan and the wavelength table may differ in length; the shorter one limits the loop, so
    // neither is read past its end.
    const size_t pixels = std::min(mScanBuffer.size(), mWavelengths.size());
    // Factors are used only when there is one for each pixel. A shorter table switches them off
    // for the whole spectrum instead of scaling just its first part.
    const bool factors = applyFactors && mIntensityFactors.size() >= pixels && !mIntensityFactors.empty();
    mLastSpectrum.assign(pixels, NAN);
    for (size_t i = 0; i < pixels; ++i)
    {
        // A pixel outside the range keeps its NAN and its place, so index i still means
        // mWavelengths[i] in the result.
        if (restrictToRange && !GUtils::IsBetween(mWavelengthRangeMin, mWavelengths[i], mWavelengthRangeMax))
            continue;
        mLastSpectrum[i] = factors ? mScanBuffer[i] * mIntensityFactors[i] : mScanBuffer[i];
    }
    // The caller's vector is written only here, after a successful scan; on failure it keeps what
    // it held, and so does mLastSpectrum.
    values = mLastSpectrum;
    return true;
}

bool ZIVASpectrometerSource::GetValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar,
                                                 int samples, bool restrictToRange, bool applyFactors)
{
    return ReadFromDevice(false, values, integrationTime, boxcar, samples, restrictToRange, applyFactors);
}

// Takes the same path as a normal read, range and factors included; only the scan call differs.
bool ZIVASpectrometerSource::GetDarkValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar,
                                                     int samples, bool restrictToRange, bool applyFactors)
{
    return ReadFromDevice(true, values, integrationTime, boxcar, samples, restrictToRange, applyFactors);
}

bool ZIVASpectrometerSource::GetDarkValues(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                                           bool restrictToRange, bool applyFactors)
{
    return GetDarkValuesFromDevice(values, integrationTime, boxcar, samples, restrictToRange, applyFactors);
}

// Binary search for the nearest pixel, which needs mWavelengths in ascending order. Values outside
// the table are clamped to its first or last pixel. An empty table also gives 0, so the result
// alone does not prove that a pixel exists.
int ZIVASpectrometerSource::GetIndexFromWavelength(double x) const
{
    const int n = static_cast<int>(mWavelengths.size());
    if (n == 0 || x <= mWavelengths.front())
        return 0;
    if (x >= mWavelengths.back())
        return n - 1;
    int lo = 0;
    int hi = n - 1;
    // The wanted x stays between the entries at lo and hi, and mid lies strictly between them, so
    // each pass narrows the gap until the two are neighbours. For 400, 410, 420, 430 and x = 416,
    // lo and hi go from 0 and 3 to 1 and 3, then to 1 and 2.
    while (hi > lo + 1)
    {
        if (x == mWavelengths[static_cast<size_t>(lo)])
            return lo;
        if (x == mWavelengths[static_cast<size_t>(hi)])
            return hi;
        const int mid = (lo + hi) / 2;
        if (x == mWavelengths[static_cast<size_t>(mid)])
            return mid;
        if (x < mWavelengths[static_cast<size_t>(mid)])
            hi = mid;
        else
            lo = mid;
    }
    if (x == mWavelengths[static_cast<size_t>(lo)])
        return lo;
    if (x == mWavelengths[static_cast<size_t>(hi)])
        return hi;
    // The closer neighbour wins and a tie goes to the lower one: between 410 and 420, 416 gives
    // the upper pixel, while 415 gives the lower.
    return mWavelengths[static_cast<size_t>(hi)] - x < x - mWavelengths[static_cast<size_t>(lo)] ? hi : lo;
}

// Unlike the reverse lookup this does not clamp: an index outside the table asserts and gives NAN.
double ZIVASpectrometerSource::GetWavelengthFromIndex(int index)
{
    if (!GUtils::Assert(index >= 0 && static_cast<size_t>(index) < mWavelengths.size(), __FILE__,
                        "ZIVASpectrometerSource::GetWavelengthFromIndex", __LINE__))
        return NAN;
    return mWavelengths[static_cast<size_t>(index)];
}

// Asks the brain for the sensors of this source that go with the given ID name. Without a brain
// the list is empty, which callers treat like having no such sensor.
std::vector<ZIVASensor*> ZIVASpectrometerSource::GetSensors(const wchar_t* idName) const
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, std::wstring(idName), GetID());
    return sensors;
}

// ----- Live readouts -----

bool ZIVASpectrometerSource::QueryForLiveData(int channel, double* value)
{
    // Channel 1 triggers the device read and higher channels are answered from the spectra it
    // stored, so a round of queries has to begin with channel 1.
    const ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* first = controller ? controller->GetSensorForChannelIndex(GetID(), 1) : nullptr;
    if (!GUtils::Assert(value != nullptr && first != nullptr, __FILE__, "ZIVASpectrometerSource::QueryForLiveData",
                        __LINE__))
        return false;
    // The sensor on channel 1 decides for all channels whether raw intensities or adjusted values
    // are reported.
    const bool intensity = IsSensorIntensityType(first);
    const std::vector<ZIVASensor*> chosen = GetSensors(L"OO_WAVE");
    const std::vector<ZIVASensor*> full = GetSensors(L"OO_FULL");
    // Channel 1 is index 0 of the chosen wavelengths. A channel beyond them can only be answered
    // when there is a full-spectrum sensor.
    const size_t index = static_cast<size_t>(channel - 1);
    if (index >= chosen.size() && full.empty())
        return false;
    bool read = false;
    if (channel == 1)
    {
        // Both spectra are emptied before the read, so that after a failure the higher channels
        // find nothing instead of values from an earlier round.
        mLiveSpectrum.clear();
        mLiveAdjustedSpectrum.clear();
        // Live readouts use a single scan whatever mSamplesToAverage says, with the range and the
        // factors applied.
        read = GetValuesFromDevice(mLiveSpectrum, mIntegrationTime, mBoxcarWidth, 1, true, true);
        if (read && !intensity)
            mLiveAdjustedSpectrum = AdjustValues(mLiveSpectrum);
    }
    if (mLiveSpectrum.empty())
        return channel == 1 ? read : false;
    if (index < chosen.size())
        *value = ComputeValueForSensor(chosen[index], mLiveSpectrum, mLiveAdjustedSpectrum, false, intensity);
    else
    {
        // The pixel just above the one nearest the middle of the range; the
        // last pixel has none above it and is read itself.
        const std::vector<double>& spectrum = intensity ? mLiveSpectrum : mLiveAdjustedSpectrum;
        // For a range of 400 to 800 the middle is 600. If its nearest pixel were 511 of 512,
        // adding one would give 512, which the next test brings back to 511.
        size_t pixel = static_cast<size_t>(
            GetIndexFromWavelength(mWavelengthRangeMin + (mWavelengthRangeMax - mWavelengthRangeMin) / 2) + 1);
        if (pixel >= spectrum.size())
            pixel = spectrum.empty() ? 0 : spectrum.size() - 1;
        *value = pixel < spectrum.size() ? spectrum[pixel] : NAN;
    }
    return true;
}

bool ZIVASpectrometerSource::QueryChannelForID(int, int* autoID)
{
    // The channel number is ignored: each query succeeds and reports the ID 0.
    if (!GUtils::Assert(autoID != nullptr, __FILE__, "ZIVASpectrometerSource::QueryChannelForID", __LINE__))
        return false;
    *autoID = 0;
    return true;
}

void ZIVASpectrometerSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    values.clear();
    // No hardware is asked here. The list is built from the sensors the brain already holds for
    // this source, each with the auto-ID value 0.
    const std::vector<ZIVASensor*> sensors = GetSensors(L"");
    for (const ZIVASensor* sensor : sensors)
    {
        SAutoIDValue value;
        value.channel = sensor->GetChannelIndex();
        value.sensorIDName = sensor->GetIDName();
        value.autoIDValue = 0;
        values.push_back(value);
    }
    // With no sensors yet, one full-spectrum entry on channel 1 is reported, so the list never
    // comes back empty.
    if (sensors.empty())
    {
        SAutoIDValue value;
        value.channel = 1;
        value.sensorIDName = L"OO_FULL";
        value.autoIDValue = 0;
        values.push_back(value);
    }
}

void ZIVASpectrometerSource::DUDCreateCollectHandler()
{
    // The activity of this source is stopped before its handlers are deleted, and the old handlers
    // go before the new one is added.
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->StopDUDActivity(GetID());
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerSpectrometer(this);
    DUDAddCollectHandler(handler);
}

// ----- Full-spectrum transfer -----

int ZIVASpectrometerSource::DUDProcessCollectedData()
{
    // Only full-spectrum collection is handled here. Without a record, or in another collect mode,
    // the base class processes the data.
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record || record->GetCollectMode() != GCollectionRecord::kFullSpectrum)
        return ZIVASource::DUDProcessCollectedData();
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!handler)
        return 0;
    std::vector<SCollectSharedData> copied;
    {
        // The inner block keeps the lock just for copying and emptying the shared data; the slower
        // column work happens after it is released. If the lock is not obtained, nothing is
        // cleared and the data waits for a later call.
        StLockSharedData lock(handler, 5);
        if (!lock.IsLocked())
            return 0;
        // This is a real copy, so clearing the shared values afterwards does not touch it.
        // Clearing them keeps the same spectrum from being transferred twice.
        copied = handler->GetSharedData();
        for (SCollectSharedData& data : handler->GetSharedData())
            data.values.clear();
    }
    // Entry 0 holds the wavelengths and entry 1 their values, so both must be present, filled and
    // equally long. Anything else is dropped, since the shared side is already empty.
    if (copied.size() != 2 || copied[0].values.empty() || copied[0].values.size() != copied[1].values.size())
        return 0;
    TransferFullSpectrum(copied[0].values, copied[1].values);
    return 0;
}

void ZIVASpectrometerSource::TransferFullSpectrum(const std::vector<double>& wavelengths,
                                                  const std::vector<double>& values)
{
    // The caller has checked that both vectors have the same length, which the indexing below
    // relies on. The wavelengths must also ascend for the merge and for the search for the middle.
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    const size_t n = wavelengths.size();
    if (GApplicationBrain* brain = GetAppBrain())
        if (GDocument* document = brain->GetDocument())
            document->SetModified(true);

    // The wavelength column is looked up before any storing, because the start time belongs to the
    // run about to be stored.
    GDataSet* latest = controller->GetLatestDataSetPtr();
    GColumn* x = latest ? latest->GetColumn(latest->GetWavelengthColumnID()) : nullptr;
    // The state counts down to the next stored run. With a maximum of 3 it goes 3, 2, 1, and the
    // transfer that finds 1 stores the latest run and sets it back to 3, so one transfer in three
    // stores. At 0 or below nothing is stored.
    const int maximum = static_cast<int>(controller->GetCollectionRecord(true)->GetStoreLatestMax());
    if (controller->GetStoreLatestState() == 1)
    {
        if (x)
            x->SetStartTime(GTimeUtils::GetSecondsSince1970());
        controller->StoreLatestRun(true);
        controller->SetStoreLatestState(maximum);
    }
    else if (controller->GetStoreLatestState() > 0)
        controller->SetStoreLatestState(controller->GetStoreLatestState() - 1);

    // Storing the run made a new latest data set.
    latest = controller->GetLatestDataSetPtr();
    x = latest ? latest->GetColumn(latest->GetWavelengthColumnID()) : nullptr;
    const std::vector<ZIVASensor*> own = GetSensors(L"OO_FULL");
    GColumn* y = nullptr;
    if (latest && !own.empty() && !own.front()->GetColumnIDs().empty())
        y = latest->GetColumn(own.front()->GetColumnIDs().front());
    if (!GUtils::Assert(latest && x && y, __FILE__, "ZIVASpectrometerSource::TransferFullSpectrum", __LINE__))
        return;

    // This list is not limited to this source: with two or more full-spectrum sensors the
    // wavelength column is shared, and its rows must be merged instead of replaced.
    std::vector<ZIVASensor*> allFull;
    controller->GetSensorPtrVector(allFull, std::wstring(L"OO_FULL"), 0);
    std::vector<SColumnRowRange> ranges;
    bool xChanged = false;
    // rows[k] will hold the row of the x column where wavelength k ended up, so that its value can
    // be written to the same row of y.
    std::vector<std::uint32_t> rows(n, 0);
    if (allFull.size() < 2)
    {
        // The old cells are cleared first, so that a shorter spectrum leaves no tail of the
        // previous one. The count is tested because an empty column has no last row to name.
        if (x->GetNumCells() > 0)
            x->ClearCells(0, x->GetNumCells() - 1);
        x->SetValues(0, wavelengths);
        if (y->GetNumCells() > 0)
            y->ClearCells(0, y->GetNumCells() - 1);
        y->SetValues(0, values);
        for (size_t k = 0; k < n; ++k)
            rows[k] = static_cast<std::uint32_t>(k);
        xChanged = true;
    }
    else
    {
        // One forward walk over the sorted column and the sorted incoming
        // wavelengths.
        bool inserted = false;
        // Take a column of 400, 500, 600 and incoming 450, 500, 650. 450 is inserted at row 1, 500
        // matches what is now row 2, and 650 is appended at row 4, so rows becomes 1, 2, 4.
        std::uint32_t j = 0;
        size_t k = 0;
        while (k < n)
        {
            if (j < x->GetNumCells())
            {
                const double existing = x->GetValueAt(j);
                if (wavelengths[k] <= existing)
                {
                    // Only an exactly equal wavelength shares an existing row; the slightest
                    // difference inserts a new one.
                    if (wavelengths[k] != existing)
                    {
                        x->InsertValue(j, wavelengths[k]);
                        xChanged = true;
                        inserted = true;
                    }
                    rows[k] = j;
                    ++k;
                }
                // After an insertion this steps to the old entry, which has moved down one row.
                // After a match it leaves the used row, so two incoming wavelengths never get the
                // same one.
                ++j;
            }
            else
            {
                // Past the end of the column everything left is larger and is simply appended.
                // This also uses up k and so ends the outer loop.
                for (; k < n; ++k, ++j)
                {
                    x->SetValue(j, wavelengths[k]);
                    rows[k] = j;
                }
                xChanged = true;
            }
        }
        // An insertion moves rows in the x column only, so values already in the y columns would
        // stand beside the wrong wavelengths; the first column of each full-spectrum sensor is
        // therefore cleared. Appending moves nothing and needs no clearing.
        if (inserted)
        {
            for (ZIVASensor* sensor : allFull)
            {
                const std::vector<int> ids = sensor->GetColumnIDs();
                GColumn* column = ids.empty() ? nullptr : latest->GetColumn(ids.front());
                if (!column)
                    continue;
                // Read before the clearing, so that the announced range reflects the rows the
                // column had.
                const std::uint32_t former = column->GetNumCells();
                column->ClearData(true);
                SColumnRowRange range;
                range.columnID = column->GetID();
                range.lastRow = static_cast<std::int32_t>(former);
                ranges.push_back(range);
            }
        }
        for (size_t i = 0; i < n; ++i)
            y->SetValue(rows[i], values[i]);
    }

    // The value at the middle of the range is written last, which makes it
    // the column's latest value; a spectrum that does not reach the middle
    // has nothing to write again.
    const double middle = mWavelengthRangeMin + (mWavelengthRangeMax - mWavelengthRangeMin) / 2;
    // For a range of 400 to 800 and wavelengths 599.4, 600.1 and 600.8, the value at 600.1 is
    // written again. The cell's content stays the same; only the order of writing matters.
    for (size_t k = 0; k < n; ++k)
        if (wavelengths[k] >= middle)
        {
            y->SetValue(rows[k], values[k]);
            break;
        }

    // The x column is announced only when its rows changed, the y column after each transfer.
    if (xChanged)
    {
        SColumnRowRange range;
        range.columnID = x->GetID();
        // The count is made signed before one is subtracted, so an empty column would give -1 and
        // not a huge row number.
        range.lastRow = static_cast<std::int32_t>(x->GetNumCells()) - 1;
        ranges.push_back(range);
    }
    SColumnRowRange range;
    range.columnID = y->GetID();
    range.lastRow = static_cast<std::int32_t>(y->GetNumCells()) - 1;
    ranges.push_back(range);
    // The messages go out after all columns are written, so a listener that reads another column
    // finds it finished. A missing column is skipped and the others are still announced.
    for (SColumnRowRange& record : ranges)
    {
        GColumn* column = latest->GetColumn(record.columnID);
        if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASpectrometerSource::TransferFullSpectrum", __LINE__))
            continue;
        column->Broadcast(Msg::kColumnRowsChanged, &record);
    }
}

// ----- Document element -----

void ZIVASpectrometerSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDOceanOpticsSource, true);
    // The base class writes its part inside this element, ahead of the spectrometer's own tags.
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDOceanOpticsDSF, mIntegrationTime);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDOceanOpticsBoxcar, mBoxcarWidth);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDOceanOpticsAverage, mSamplesToAverage);
    GFileIO::WriteDouble(stream, GFileIO::kTagDUDOceanOpticsWavelengthRangeMin, mWavelengthRangeMin);
    GFileIO::WriteDouble(stream, GFileIO::kTagDUDOceanOpticsWavelengthRangeMax, mWavelengthRangeMax);
    GFileIO::WriteInt(stream, GFileIO::kTagDUDSpectrometerWavelengthSampleMode, mWavelengthSampleMode);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDOceanOpticsSource, true);
}

bool ZIVASpectrometerSource::ProcessTag(GFileIO& reader, int tag)
{
    // Tags are matched one by one, so their order in the document does not matter here.
    // Integration time and scan count go through their setters, the other values straight into the
    // members, and unknown tags are left to the base class.
    switch (tag)
    {
    case GFileIO::kTagDUDOceanOpticsDSF:
        SetSampleTime(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDUDOceanOpticsBoxcar:
        mBoxcarWidth = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagDUDOceanOpticsAverage:
        SetNumScans(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    case GFileIO::kTagDUDOceanOpticsWavelengthRangeMin:
        mWavelengthRangeMin = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagDUDOceanOpticsWavelengthRangeMax:
        mWavelengthRangeMax = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagDUDSpectrometerWavelengthSampleMode:
        mWavelengthSampleMode = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    default:
        return ZIVASource::ProcessTag(reader, tag);
    }
}

// ----- Sensors and graphs -----

bool ZIVASpectrometerSource::RemoveUnsupportedCalibrations(SSensorRecord* record)
{
    // True means that this model keeps all calibrations, and it is returned even for a null
    // record. False is returned with or without a removal, so it does not tell whether anything
    // was erased.
    if (IsSP2Model())
        return true;
    if (!record)
        return false;
    const auto relative = [](const std::wstring& text) { return text == L"Rel" || text == L"Rel."; };
    std::vector<SCalibrationRecord>& calibrations = record->calibrations;
    // Either the units or the ID name is enough to remove a calibration, but the text must match
    // exactly. The remaining ones keep their order.
    calibrations.erase(std::remove_if(calibrations.begin(), calibrations.end(),
                                      [&](const SCalibrationRecord& calibration)
                                      { return relative(calibration.prettyUnits) || relative(calibration.idName); }),
                       calibrations.end());
    return false;
}

void ZIVASpectrometerSource::AdjustSensorRecord(SSensorRecord* record)
{
    RemoveUnsupportedCalibrations(record);
}

bool ZIVASpectrometerSource::HasFullSpectrum()
{
    return !GetSensors(L"OO_FULL").empty();
}

void ZIVASpectrometerSource::SetUpGraphForSensor(ZIVASensor* sensor, GUIGraph2D* graph)
{
    // Graphs of other sensors keep their own scaling; only the full spectrum gets the wavelength
    // range as its x axis.
    if (!sensor || !graph || sensor->GetIDName() != L"OO_FULL")
        return;
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    graph->SetRightYScaleMode(2);
    graph->SetXMin(mWavelengthRangeMin, true);
    graph->SetXMax(mWavelengthRangeMax, true);
    graph->SetDrawRainbow(true);
}
