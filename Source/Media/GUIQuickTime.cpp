#include "GUIQuickTime.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIHelperPhotoDistance.h"
#include "GUtils.h"

#include <algorithm>

// Files, frames and video analysis come with the movies and pictures.
GUIQuickTime::GUIQuickTime(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIQuickTime::~GUIQuickTime() = default;

void GUIQuickTime::AddLinkedMeter(int meterID)
{
    if (std::find(mLinkedMeterIDs.begin(), mLinkedMeterIDs.end(), meterID) == mLinkedMeterIDs.end())
        mLinkedMeterIDs.push_back(meterID);
}

void GUIQuickTime::RemoveLinkedMeter(int meterID)
{
    mLinkedMeterIDs.erase(std::remove(mLinkedMeterIDs.begin(), mLinkedMeterIDs.end(), meterID),
                          mLinkedMeterIDs.end());
}

GRealRect GUIQuickTime::GetContentAreaRect() const
{
    // Until the media lay out their content and controls, the content is
    // the whole element.
    const auto& areas = GetElementAreas();
    if (const auto found = areas.find(L"GXE_PictureContent"); found != areas.end())
        return found->second.rect;
    return GRealRect(0.0, 0.0, GetXBounds().Width(), GetXBounds().Height());
}

double GUIQuickTime::GetVAPixelDistance() const
{
    return 1.0 / GDrawing::sScreenPixelsPerInch;
}

void GUIQuickTime::AddPhotoDistance(double x1, double y1, double x2, double y2)
{
    const char* const kFunction = "GUIQuickTime::AddPhotoDistance";
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_UNDO_ADD_PHOTO_DISTANCE"), false, true);
    GStdObject* object = GDocument::CreateGUIObjectOfType(91, GetCurrentPage(false));
    auto* box = dynamic_cast<GUIHelperPhotoDistance*>(object);
    if (!GUtils::Assert(box != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete object;
        return;
    }
    AddSubordinateObject(box);
    const GRealRect content = GetContentAreaRect();
    const double width = content.Width();
    const double height = content.Height();
    // A content area without size gives ratios of no number: the box then
    // shows nothing.
    box->SetRatio(0, (x1 - content.left) / width, (y1 - content.top) / height);
    box->SetRatio(1, (x2 - content.left) / width, (y2 - content.top) / height);
    box->SetInitialBounds();
    box->SetSubordinateOffset(box->GetXBounds().GetOffsetFrom(GetXBounds()));
    box->InvalidateAndRedraw();
    InvalidateAndRedraw();
}
