#include "CWinSmartPropertyPage.h"

#include "CWinDialogTemplate.h"
#include "CWinSmartPropertySheet.h"
#include "CWinTarn.h"

CWinSmartPropertyPage::CWinSmartPropertyPage(int templateID) : mTemplateID(templateID)
{
    if (const CWinDialogTemplate* pageTemplate = CWinDialogTemplate::Find(templateID))
        pageTemplate->Build(this, &mControls);
}

CWinSmartPropertyPage::~CWinSmartPropertyPage() = default;

QWidget* CWinSmartPropertyPage::GetDlgItem(int controlID) const
{
    if (const auto found = mControls.find(controlID); found != mControls.end() && found->second)
        return found->second;
    return CWinDialogTemplate::FindControl(this, controlID);
}

CWinSmartPropertySheet* CWinSmartPropertyPage::GetSheet() const
{
    return dynamic_cast<CWinSmartPropertySheet*>(window());
}

bool CWinSmartPropertyPage::OnInitDialog()
{
    CWinSmartPropertySheet* sheet = GetSheet();
    if (!sheet)
        return true;
    sheet->LocalizeButtons();
    // Ended before any page is left or stores a value.
    CWinTarn* app = CWinTarn::GetApp();
    if (app == nullptr || !app->IsUIEnabled())
        sheet->EndDialog(CWinSmartPropertySheet::kIDOK);
    return true;
}
