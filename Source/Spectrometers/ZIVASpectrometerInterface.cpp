/*
 * Carries settings between the panel's controls and the spectrometer source, keeping no copy of
 * its own. Refreshes go from source to window: SetupControls fills the edits and limit labels,
 * UpdateControls the information texts and button states. Handlers go the other way: they turn an
 * edit's text into a number, test it against the source's current limits and call the source's
 * setter. A refused entry stays in the edit while the source keeps its last accepted value, so the
 * two can differ. Refreshes find the source through the controller and give up quietly without
 * one; handlers look it up by object ID and assert that it is there.
 */
#include "ZIVASpectrometerInterface.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASpectrometerSource.h"

#include <cmath>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The key's text with the placeholder key's text replaced by the value.
std::wstring Replace(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    // The marker searched for is itself a looked-up text, so a template and its marker have to
    // agree in the string table, in each language.
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

// Fills two markers in two passes, the minimum first and the maximum in the result of that. With
// limits 10 and 100, a text reading "MIN to MAX" becomes "10 to MAX" and then "10 to 100".
std::wstring LimitsText(const wchar_t* key, const wchar_t* minKey, int minimum, const wchar_t* maxKey, int maximum)
{
    return Replace(Replace(Text(key), minKey, GTextUtils::ConvertIntToString(minimum)), maxKey,
                   GTextUtils::ConvertIntToString(maximum));
}

int Truncated(double value)
{
    return GUtils::ConvertDoubleToInt(value);
}
} // namespace

ZIVASpectrometerInterface::ZIVASpectrometerInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    // A virtual call made in a constructor reaches this class's version, not one of a class
    // derived from it.
    OSInitialize();
}

ZIVASpectrometerInterface::~ZIVASpectrometerInterface()
{
    // The dialog goes while this class's part of the object still exists; the base destructor runs
    // only afterwards.
    OSDeleteInterfaceDialog();
}

void ZIVASpectrometerInterface::Enable()
{
    OSUpdateControls();
}

void ZIVASpectrometerInterface::Disable()
{
    OSUpdateControls();
}

ZIVASpectrometerSource* ZIVASpectrometerInterface::FindSource() const
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return nullptr;
    // The cast gives null both when the controller has no such source and when the source is of
    // another type, so callers need just one test.
    return dynamic_cast<ZIVASpectrometerSource*>(controller->GetSourceByID(GetSourceID(), false));
}

ZIVASpectrometerSource* ZIVASpectrometerInterface::HandlerSource(const char* function) const
{
    // Goes by object ID and not through the controller, so it needs no controller. After the
    // assertion a null can still be returned, which is why the handlers test the result as well.
    auto* source = dynamic_cast<ZIVASpectrometerSource*>(GStdObject::GetObjectPtrFromID(GetSourceID()));
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

void ZIVASpectrometerInterface::SetupControls()
{
    // Looked up before the window is touched, so without a spectrometer the controls keep what
    // they show.
    ZIVASpectrometerSource* source = FindSource();
    if (!source)
        return;
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    GDialogs::OSSetDialogTitle(dialog, Replace(Text(L"ZUZI_SENSOR_SETUP"), L"ZUZI_SENSOR_SETUP_SUB",
                                               source->GetSourceDescription(false)));

    GDialogs::OSSetControlText(dialog, kSampleTimeID, GTextUtils::ConvertIntToString(source->GetSampleTime()));
    GDialogs::OSSetControlText(dialog, kBoxcarID, GTextUtils::ConvertIntToString(source->GetBoxcarWidth()));
    GDialogs::OSSetControlText(dialog, kAverageID, GTextUtils::ConvertIntToString(source->GetNumScans()));
    GDialogs::OSSetControlText(dialog, kRangeMinID,
                               GTextUtils::ConvertNumberToString(source->GetWavelengthRangeMin(), 3, 0, false));
    GDialogs::OSSetControlText(dialog, kRangeMaxID,
                               GTextUtils::ConvertNumberToString(source->GetWavelengthRangeMax(), 3, 0, false));

    // The labels quote the same limit getters the handlers test against, so the range a user reads
    // is the range that is enforced. They depend on the model and are asked anew at each fill.
    GDialogs::OSSetControlText(dialog, kSampleTimeLabelID,
                               LimitsText(L"ZUZI_SPECTROMETER_DLG_INTEGRATION_TIME",
                                          L"ZUZI_SPECTROMETER_DLG_INTEGRATION_TIME_MIN_SUB",
                                          source->GetSampleTimeMin(),
                                          L"ZUZI_SPECTROMETER_DLG_INTEGRATION_TIME_MAX_SUB",
                                          source->GetSampleTimeMax()));
    GDialogs::OSSetControlText(dialog, kBoxcarLabelID,
                               LimitsText(L"ZUZI_SPECTROMETER_DLG_WAVE_SMOOTING",
                                          L"ZUZI_SPECTROMETER_DLG_WAVE_SMOOTING_MIN_SUB", source->GetBoxcarMin(),
                                          L"ZUZI_SPECTROMETER_DLG_WAVE_SMOOTING_MAX_SUB", source->GetBoxcarMax()));
    GDialogs::OSSetControlText(dialog, kAverageLabelID,
                               LimitsText(L"ZUZI_SPECTROMETER_DLG_NUM_SAMPLES",
                                          L"ZUZI_SPECTROMETER_DLG_NUM_SAMPLES_MIN_SUB", source->GetNumScansMin(),
                                          L"ZUZI_SPECTROMETER_DLG_NUM_SAMPLES_MAX_SUB", source->GetNumScansMax()));
    GDialogs::OSSetControlText(dialog, kRangeLabelID,
                               LimitsText(L"ZUZI_SPECTROMETER_DLG_WAVELENGTHS",
                                          L"ZUZI_SPECTROMETER_DLG_WAVELENGTH_MIN_SUB",
                                          source->GetWavelengthLimitMin(),
                                          L"ZUZI_SPECTROMETER_DLG_WAVELENGTH_MAX_SUB",
                                          source->GetWavelengthLimitMax()));
    UpdateFirmwareControls();
}

void ZIVASpectrometerInterface::UpdateControls()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    // A firmware update of any source blocks the sensor button, not just one of this panel's
    // source.
    const bool busy = controller->IsCollecting() || controller->IsAnySourceUpdatingFirmware();
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    GDialogs::OSSetControlText(dialog, kSensorNameID, Text(L"ZUZI_SPECTROMETER"));
    GDialogs::OSEnableControl(dialog, kSensorButtonID, !busy);
    UpdateFirmwareControls();
    GDialogs::OSSetControlText(dialog, kVersionID, GetVersionInfo(true));

    // The controls above need no spectrometer and are refreshed in any case; serial number and
    // product name keep their earlier text when there is none.
    ZIVASpectrometerSource* source = FindSource();
    if (!source)
        return;
    // Stays empty for port type -1, and writing the empty text then blanks a serial number left
    // from an earlier device.
    std::wstring serial;
    if (source->GetPortRef().GetPortType() != -1)
        serial = Replace(Text(L"ZUZI_SPECTROMETER_SERIAL_NUMBER"), L"ZUZI_SPECTROMETER_SERIAL_NUMBER_SUB",
                         source->GetSpectrometerSerialNumber());
    GDialogs::OSSetControlText(dialog, kSerialNumberID, serial);
    GDialogs::OSSetControlText(dialog, kProductNameID,
                               Replace(Text(L"ZUZI_SPECTROMETER_PRODUCT_NAME"),
                                       L"ZUZI_SPECTROMETER_PRODUCT_NAME_SUB", source->GetModelName()));
}

double ZIVASpectrometerInterface::ReadFilteredEdit(int editID)
{
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    std::wstring text;
    GDialogs::OSGetControlText(dialog, editID, &text);
    // Starts as a copy of the typed text, so there is something to convert even if the filter
    // leaves its output alone.
    std::wstring filtered = text;
    GDialogs::FilterNumericEditText(dialog, editID, text, &filtered, true);
    return GTextUtils::ConvertStringToNumber(filtered);
}

// Reads without the numeric filter. The range handlers use it to look at the other edit of the
// pair, which the user is not typing in.
double ZIVASpectrometerInterface::ReadEdit(int editID)
{
    std::wstring text;
    GDialogs::OSGetControlText(OSGetPlatformDialog(), editID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

// Works on each change, so a half-typed number is judged too. With limits 10 to 100, typing 250
// gives 2, which is ignored, then 25, which is set, then 250, which is refused: the source stays
// at 25.
void ZIVASpectrometerInterface::OnSampleTime()
{
    const double value = ReadFilteredEdit(kSampleTimeID);
    if (!std::isfinite(value))
        return;
    ZIVASpectrometerSource* source = HandlerSource("ZIVASpectrometerInterface::OnSampleTime");
    if (source && GUtils::IsBetween(source->GetSampleTimeMin(), value, source->GetSampleTimeMax()))
        source->SetSampleTime(Truncated(value));
}

void ZIVASpectrometerInterface::OnBoxcar()
{
    const double value = ReadFilteredEdit(kBoxcarID);
    if (!std::isfinite(value))
        return;
    ZIVASpectrometerSource* source = HandlerSource("ZIVASpectrometerInterface::OnBoxcar");
    // The limits are tested on the typed number before it becomes an int, so 20.5 against a
    // maximum of 20 is refused and not cut down to fit.
    if (source && GUtils::IsBetween(source->GetBoxcarMin(), value, source->GetBoxcarMax()))
        source->SetBoxcarWidth(Truncated(value));
}

void ZIVASpectrometerInterface::OnAverage()
{
    const double value = ReadFilteredEdit(kAverageID);
    if (!std::isfinite(value))
        return;
    ZIVASpectrometerSource* source = HandlerSource("ZIVASpectrometerInterface::OnAverage");
    // The setter takes a new count during a collection as well, but leaves the effective count
    // alone until a later call outside one.
    if (source && GUtils::IsBetween(source->GetNumScansMin(), value, source->GetNumScansMax()))
        source->SetNumScans(Truncated(value));
}

void ZIVASpectrometerInterface::OnWavelengthRangeMin()
{
    const double value = ReadFilteredEdit(kRangeMinID);
    if (!std::isfinite(value))
        return;
    ZIVASpectrometerSource* source = HandlerSource("ZIVASpectrometerInterface::OnWavelengthRangeMin");
    if (!source || !GUtils::IsBetween(source->GetWavelengthLimitMin(), value, source->GetWavelengthLimitMax()))
        return;
    // A minimum is taken only below the maximum the other edit holds.
    const double maximum = ReadEdit(kRangeMaxID);
    // The comparison is strict: with 700 in the other edit, 650 is taken and 700 is not. An
    // unreadable maximum does not block the entry. The maximum passed on is the source's own, not
    // the other edit's text.
    if (!std::isfinite(maximum) || maximum > value)
        source->SetWavelengthRange(value, source->GetWavelengthRangeMax());
}

void ZIVASpectrometerInterface::OnWavelengthRangeMax()
{
    const double value = ReadFilteredEdit(kRangeMaxID);
    if (!std::isfinite(value))
        return;
    ZIVASpectrometerSource* source = HandlerSource("ZIVASpectrometerInterface::OnWavelengthRangeMax");
    if (!source || !GUtils::IsBetween(source->GetWavelengthLimitMin(), value, source->GetWavelengthLimitMax()))
        return;
    // Mirror of the minimum's handler: a maximum equal to the minimum in the other edit is
    // refused, and an unreadable minimum does not block the entry.
    const double minimum = ReadEdit(kRangeMinID);
    if (!std::isfinite(minimum) || minimum < value)
        source->SetWavelengthRange(source->GetWavelengthRangeMin(), value);
}

void ZIVASpectrometerInterface::OnRestoreDefaults()
{
    ZIVASpectrometerSource* source = HandlerSource("ZIVASpectrometerInterface::OnRestoreDefaults");
    if (!source)
        return;
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    // Each default goes to the source directly and is not read back from the edit, so neither the
    // text's rounding nor the handlers' limit tests affect it.
    const int sampleTime = source->GetDefaultSampleTime();
    GDialogs::OSSetControlText(dialog, kSampleTimeID, GTextUtils::ConvertNumberToPrecisionString(sampleTime, 0, true));
    source->SetSampleTime(sampleTime);

    // This default is looked up here and not asked from the source; only the SP2 has a key of its
    // own, and 0 applies where the key gives no number.
    const int boxcar = Truncated(GTextUtils::GetNumberByKey(
        source->IsSP2Model() ? L"ZUZI_SPECTROMETER_SP2_DEFAULTBOXCAR" : L"ZUZI_SPECTROMETER_DEFAULTBOXCAR", 0));
    GDialogs::OSSetControlText(dialog, kBoxcarID, GTextUtils::ConvertNumberToPrecisionString(boxcar, 0, true));
    source->SetBoxcarWidth(boxcar);

    const int scans = source->GetDefaultNumScans();
    GDialogs::OSSetControlText(dialog, kAverageID, GTextUtils::ConvertNumberToPrecisionString(scans, 0, true));
    source->SetNumScans(scans);

    // Both ends are fetched first and set in one call, so no mix of an old and a new end reaches
    // the source. For an SP1 the maximum depends on the sensor in channel 1.
    const double minimum = source->GetDefaultWavelengthRangeMin();
    const double maximum = source->GetDefaultWavelengthRangeMax();
    GDialogs::OSSetControlText(dialog, kRangeMinID, GTextUtils::ConvertNumberToPrecisionString(minimum, 1, true));
    GDialogs::OSSetControlText(dialog, kRangeMaxID, GTextUtils::ConvertNumberToPrecisionString(maximum, 1, true));
    source->SetWavelengthRange(minimum, maximum);
}

void ZIVASpectrometerInterface::OnUpdateFirmware()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || controller->IsCollecting())
        return;
    // The message carries the address of this local, so the receiver must read the ID before the
    // call returns and must not keep the pointer.
    int sourceID = GetSourceID();
    GMessenger::SendMessageToObject(kControllerObjectID, Msg::kUpdateFirmware, &sourceID);
}
