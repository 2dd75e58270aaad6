// The page-object factory: every page and page object is made here from its
// type code, by the page's reader, the insert commands, the clipboard and
// page objects that make companions.
#include "GDocument.h"

#include "GPage.h"
#include "GUIAnimatedMeter.h"
#include "GUIArrowhead.h"
#include "GUIConstant.h"
#include "GUIDigitalMeter.h"
#include "GUIGauge.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperDataIntegral.h"
#include "GUIHelperDataInterpCalc.h"
#include "GUIHelperDataStatistics.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIHelperLegend.h"
#include "GUIHelperPhotoDistance.h"
#include "GUIHelperPointsTangent.h"
#include "GUIOval.h"
#include "GUIQuickTimeMovie.h"
#include "GUIQuickTimePicture.h"
#include "GUIRect.h"
#include "GUITable.h"
#include "GUITextAnnotation.h"
#include "GUITextEdit.h"
#include "GUIThermometer.h"

namespace
{
// Maps codes 70 to 94 to one class each and constructs it with the given parent. The object is not
// yet ready for use: CreateGUIObjectOfType still has to run its platform set-up.
GUIObject* MakePageObject(int type, GStdObject* parent)
{
    switch (type)
    {
    case 70:
        return new GUIGraphCartesian(parent);
    case 71:
        return new GUIGraphHistogram(parent);
    case 72:
        return new GUIGraphFFT(parent);
    case 73:
        // RemaximizeTables finds tables by this same number, through GetChildPtrVectorOfType(73),
        // so the two have to change together.
        return new GUITable(parent);
    case 74:
        return new GUIQuickTimeMovie(parent);
    case 75:
        return new GUIQuickTimePicture(parent);
    case 76:
        return new GUIDigitalMeter(parent);
    case 77:
        return new GUIThermometer(parent);
    case 78:
        return new GUIGauge(parent);
    case 79:
        return new GUIAnimatedMeter(parent);
    case 80:
        return new GUITextEdit(parent);
    case 81:
        return new GUITextAnnotation(parent);
    case 82:
        return new GUIRect(parent);
    case 83:
        return new GUIOval(parent);
    case 84:
        return new GUIHelperPointsTangent(parent);
    case 85:
        return new GUIHelperDataIntegral(parent);
    case 86:
        return new GUIHelperDataGCPeakIntegral(parent);
    case 87:
        return new GUIHelperDataInterpCalc(parent);
    case 88:
        return new GUIHelperDataStatistics(parent);
    case 89:
        return new GUIHelperDataCurveFit(parent);
    case 90:
        return new GUIHelperLegend(parent);
    case 91:
        return new GUIHelperPhotoDistance(parent);
    case 92:
        return new GUIHelperGCPeakIntegralSummary(parent);
    case 93:
        return new GUIArrowhead(parent);
    case 94:
        return new GUIConstant(parent);
    default:
        // An unknown code is not an error here. The null passes through CreateGUIObjectOfType to
        // its caller, which has to test for it.
        return nullptr;
    }
}
} // namespace

// Returns a new page for 69, a new page object for 70 to 94, and null for other codes. Type 65,
// used for data sets, belongs to GDataWorld::CreateDataObject and gives null here.
GStdObject* GDocument::CreateGUIObjectOfType(int type, GStdObject* parent)
{
    // A page is tested for first because it skips the platform step below; MakePageObject has no
    // case for 69.
    if (type == 69)
        return new GPage(parent);
    GUIObject* object = MakePageObject(type, parent);
    // The platform part is set up after the constructor has finished, so it works on a complete
    // object, and it is given the same parent.
    if (object)
        object->OS_XInitializeOSUIObject(parent);
    return object;
}
