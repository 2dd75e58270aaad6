#include "GDocument.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GUtils.h"

// The platform document and its title come with opening and saving files.
void GDocument::OSUpdateUserFileNameDisplay()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!GUtils::Assert(frame != nullptr, __FILE__, "GDocument::OSUpdateUserFileNameDisplay", __LINE__))
        return;
    frame->SetWindowText(GApplicationBrain::GetApplicationName() + (mModified ? L"*" : L""));
}
