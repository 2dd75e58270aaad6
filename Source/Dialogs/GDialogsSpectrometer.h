// The spectrometer's dialog factories, apart from GDialogs.h so that the
// spectrometer's code alone depends on them. Stand-ins work as for every
// factory.
#pragma once

#include "GDialogs.h"

struct SSelectWavelengthsDlgData;
struct SSpectrometerCalibrationDlgData;

namespace GDialogs
{
// The dark and reference calibration on the record's source; true on OK,
// the record then holding the spectra, the integration time found and the
// disable choice.
bool DoSpectrometerCalibrationDlg(SSpectrometerCalibrationDlgData* data);
// The wavelength selection on the record; true on OK, the record then
// holding the mode, the selection and the column texts.
bool DoSelectWavelengthsDlg(SSelectWavelengthsDlgData* data);
} // namespace GDialogs
