#include "GDocument.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
CWinMainFrame* MainFrame()
{
    CWinTarn* app = CWinTarn::GetApp();
    return app ? app->GetMainFrame() : nullptr;
}
} // namespace

void GDocument::OSUpdateUserFileNameDisplay()
{
    CWinMainFrame* frame = MainFrame();
    // A program without a document window (the calibration tools) shows the
    // name nowhere.
    if (!frame)
        return;
    if (!GUtils::Assert(frame->GetActiveDocument() != nullptr, __FILE__,
                        "GDocument::OSUpdateUserFileNameDisplay", __LINE__))
        return;
    frame->SetWindowText(GApplicationBrain::GetApplicationName() + L" - " +
                         frame->GetActiveDocument()->GetTitle() + (mModified ? L"*" : L""));
}

void GDocument::OSPrint(bool withPrintDialog)
{
    CWinMainFrame* frame = MainFrame();
    if (CWinChildView* view = frame ? frame->GetActiveView() : nullptr)
        view->Print(withPrintDialog);
}

void GDocument::OSSetDocumentTitle(const std::wstring& name, bool addToRecent)
{
    CWinMainFrame* frame = MainFrame();
    if (!frame)
        return;
    frame->GetActiveDocument()->SetPathName(
        name.empty() ? GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME") : name, addToRecent);
}
