#include "GHelperDataLinearFitOptsDlg.h"

// Everything is the curve fit's, on the ids of the linear-fit template.
