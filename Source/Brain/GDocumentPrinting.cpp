// Printing the document: the current page, the data of tables, graphs and
// the printing options.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUtils.h"
#include "SPrintOptions.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int kTable = 73;
} // namespace

void GDocument::OnFilePrint(bool withPrintDialog)
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    if (!GUtils::Assert(preferences != nullptr, __FILE__, "GDocument::OnFilePrint", __LINE__))
        return;
    // Printouts always use the normal text size, whatever the screen shows.
    const bool largeText = preferences->mLargeText;
    preferences->mLargeText = false;
    OSPrint(withPrintDialog);
    preferences->mLargeText = largeText;
}

void GDocument::OnFilePrintOptions()
{
    DoPrintingOptions();
}

bool GDocument::DoPrintingOptions()
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    if (!GUtils::Assert(preferences != nullptr, __FILE__, "GDocument::DoPrintingOptions", __LINE__))
        return false;
    SPrintOptions options = preferences->mPrintOptions;
    if (!GDialogs::DoPrintOptionsDlg(&options))
        return false;
    preferences->mPrintOptions = options;
    preferences->WritePreferences();
    return true;
}

void GDocument::OnFilePrintTableData()
{
    GPage* page = GetCurrentPage();
    if (!GUtils::Assert(page != nullptr, __FILE__, "GDocument::OnFilePrintTableData", __LINE__))
        return;
    // Without a printer (the user has been told) there is no page to lay
    // the rows out on.
    if (!GDrawing::UpdatePrinterConversion())
        return;

    std::vector<int> tableIDs = page->GetSelectedIDsOfType(kTable);
    if (tableIDs.empty())
        tableIDs = page->GetObjectIDsOfType(kTable);
    for (int id : tableIDs)
    {
        auto* table = dynamic_cast<GUITable*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(table != nullptr, __FILE__, "GDocument::OnFilePrintTableData", __LINE__))
            return;
        table->PrintTableData();
    }
}

void GDocument::OnFilePrintGraph()
{
    GPage* page = GetCurrentPage();
    if (!GUtils::Assert(page != nullptr, __FILE__, "GDocument::OnFilePrintGraph", __LINE__))
        return;
    page->OS_XPrintGraphs(page->GetSelectedGraphIDs(true));
}
