// The page's editing, inserting, linking, selection and options commands.
// Those whose own work is not built yet do nothing and answer as their
// callers need (noted at each).
#include "GPage.h"

#include "GUIObject.h"

#include <algorithm>

// --- Deleting, aligning, layering ---

// Automatically created texts are not told apart yet: nothing is deleted.
bool GPage::DeleteAutoCreatedText()
{
    return false;
}

// Deleting the selection comes with the page's layout commands.
void GPage::DoEditDelete(bool) {}

// Aligning comes with the page's layout commands.
void GPage::AlignObjects(int) {}

// Reordering comes with the page's layout commands; the order is kept.
void GPage::LayerSelectedObjects(int, bool) {}

// --- Page commands ---

// The graphs' analysis flags come with the graphs: every toggle turns on.
int GPage::ReturnAnalyzeMessage(int message)
{
    switch (message)
    {
    case 214:
        return 212;
    case 217:
        return 215;
    case 224:
        return 222;
    case 237:
        return 235;
    default:
        return message;
    }
}

// Linking, locking, stepping through the objects, the replay window and
// fitting to another screen come with the page's other commands.
void GPage::XLinkObjects(const std::vector<int>&) {}

void GPage::YLinkObjects(const std::vector<int>&) {}

void GPage::UnlinkObjects(const std::vector<int>&) {}

void GPage::SelectNextObject(bool) {}

GUIObject* GPage::GetObjectAfterSelected()
{
    return nullptr;
}

GUIObject* GPage::GetObjectBeforeSelected()
{
    return nullptr;
}

void GPage::LockSelectedObjects(bool) {}

void GPage::SelectMissingSubordinates() {}

void GPage::RemoveDanglingSubordinates(std::vector<int>&) {}

void GPage::RemoveDanglingSubordinates(std::list<GUIObject*>& objects)
{
    std::vector<int> ids;
    for (GUIObject* object : objects)
        if (object)
            ids.push_back(object->GetID());
    objects.remove_if(
        [&](GUIObject* object)
        {
            return !object || (object->IsSubordinate() &&
                               std::find(ids.begin(), ids.end(), object->GetSubordinateToID()) == ids.end());
        });
}

void GPage::OnBecomeCurrentPage(GPage*) {}

void GPage::HandleSizeObjectsToNewScreen(const GRealRect&) {}

// Scaling to a resized window comes with the fitting commands: the objects
// keep their bounds.
void GPage::FitObjectsIntoPossibleResizedWindow(const GRealRect&, const std::vector<int>&) {}
void GPage::ResetIdenticalBounds() {}

std::vector<int> GPage::GetTaggedObjectIDs(bool tagged) const
{
    std::vector<int> ids;
    for (GUIObject* object : GetGUIObjectPtrVector())
        if (object->IsTagged() == tagged)
            ids.push_back(object->GetID());
    return ids;
}

void GPage::OnForceGraphSize() {}

bool GPage::ToggleReplayWindowShown()
{
    SetReplayWindowShown(!mReplayWindowShown);
    return mReplayWindowShown;
}

void GPage::KeepReplayWindowOnScreen() {}

void GPage::ShowPageInfoIfPending() {}

// --- Clipboard ---

// The page-object clipboard comes with the page clipboard: it takes nothing.
bool GPage::PageObjectsToClipboard(const std::list<GUIObject*>&)
{
    return false;
}

// --- Options ---

void GPage::EditObjectsOfType(const ObjectEditor& edit, int type, GStdObject* object)
{
    if (!edit)
        return;
    if (object)
    {
        if (auto* single = dynamic_cast<GUIObject*>(object))
            edit(std::list<GUIObject*>{single});
        return;
    }
    edit(GetListOfSelected(type));
}

// The options dialogs come with the page's options editors; none is shown.
void GPage::EditSelectedObjectsOfType(int, bool, bool) {}

bool GPage::EditPageOptions()
{
    return false;
}

bool GPage::EditGraphCartesianOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditGraphHistogramOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditGraphFFTOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditGraphCartesianXAxisOptions(GUIGraphCartesian*)
{
    return false;
}

bool GPage::EditGraphCartesianYAxisOptions(GUIGraphCartesian*, bool)
{
    return false;
}

bool GPage::EditTableOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditQTMovieOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditQTPictureOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditDigitalMeterOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditThermometerOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditGaugeOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditAnimatedMeterOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditTextOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditTextAnnotationOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditOvalAndRectOptions(const std::list<GUIObject*>&, int)
{
    return false;
}

bool GPage::EditConstantOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperPhotoDistanceOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperGCPeakIntegralSummaryOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperDataInterpCalcOptions(const std::list<GUIObject*>&, bool)
{
    return false;
}

// These boxes have no options of their own.
bool GPage::EditHelperExamineOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperIntegralOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperStatisticsOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperLegendOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditHelperCurveFitOptions(const std::list<GUIObject*>&, bool, bool)
{
    return false;
}
