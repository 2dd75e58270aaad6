// The platform window that shows a dialog, a property page, a property sheet
// or a floating window, as the portable code holds it: an opaque handle that
// only the bridge of GDialogs looks into.
#pragma once

class QWidget;
using GXPlatformWindow = QWidget;
