// The spectrometer source's dark and reference calibration.
#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "GDialogsSpectrometer.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSpectrometerCalibrationDlgData.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASpectrometerInterface.h"

#include <cmath>

// Runs the calibration dialog and takes over its result. It turns the user away without a device,
// or when channel 1 measures intensity, and a stop guard lives until the function returns. Panel
// and preferences come last, so that they pick up the new spectra and sample time.
void ZIVASpectrometerSource::DoCalibration()
{
    if (!mDevice)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_CALIBRATE_ONLINE"));
        return;
    }
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        const ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1);
        if (sensor && IsSensorIntensityType(sensor))
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_CALIBRATE_ABSORBANCE"));
            return;
        }
    }
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Launch CalibrationDialog", __FILE__, "ZIVASpectrometerSource::DoCalibration", __LINE__);

    const StStopDUDActivity stopped;
    SSpectrometerCalibrationDlgData data;
    data.source = this;
    if (!GDialogs::DoSpectrometerCalibrationDlg(&data))
        return;

    // Done and calibrated are separate states: accepting the dialog with calibration disabled
    // counts as done, but leaves mCalibrated false and the stored spectra untouched.
    mCalibrationDone = true;
    if (data.calibrationDisabled)
    {
        mCalibrated = false;
        return;
    }
    // The masking loop below indexes both spectra by the length of the dark one, so unequal
    // lengths must stop here.
    if (!GUtils::Assert(data.darkSpectrum.size() == data.referenceSpectrum.size(), __FILE__,
                        "ZIVASpectrometerSource::DoCalibration", __LINE__))
        return;
    mCalibrated = true;
    mDarkSpectrum = data.darkSpectrum;
    mReferenceSpectrum = data.referenceSpectrum;
    // A pixel whose reference hardly rises above its dark would give
    // meaningless absorbance: both become missing.
    const double threshold =
        GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_TOLERANCE_PCT", 0.8) / 100.0 * GetMaximumIntensity();
    // With the fallback of 0.8 percent and a maximum of 4095 the threshold is 32.76: a reference
    // of 130 over a dark of 100 becomes missing, 140 over 100 stays.
    for (std::size_t i = 0; i < mDarkSpectrum.size(); ++i)
        if (mReferenceSpectrum[i] - mDarkSpectrum[i] < threshold)
        {
            mDarkSpectrum[i] = NAN;
            mReferenceSpectrum[i] = NAN;
        }

    SetSampleTime(data.integrationTime);
    auto* panel = dynamic_cast<ZIVASpectrometerInterface*>(GStdObject::GetObjectPtrFromID(GetInterfaceWindowID()));
    if (GUtils::Assert(panel != nullptr, __FILE__, "ZIVASpectrometerSource::DoCalibration", __LINE__))
        panel->SetupControls();
    if (GPreferences* preferences = GetAppPrefs())
    {
        SetPrefs();
        preferences->WriteSpectrometerPreferences();
    }
}
