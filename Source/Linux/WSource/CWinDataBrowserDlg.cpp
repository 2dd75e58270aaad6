/*
 * Passes data set and selection IDs between the data world and the list box. A refresh sets the
 * data sets, then the optional record, and rebuilds the rows last so that they reflect all of it.
 * Reading the selection back filters it again.
 */
#include "CWinDataBrowserDlg.h"

#include "GApplicationBrain.h"

namespace
{
const int kTemplateID = 2932;
const int kDataWorldID = 6;

// Objects may have gone since the list took their IDs, so those no longer found are dropped; the
// order of the rest is kept.
std::vector<std::int32_t> Registered(const std::vector<int>& ids)
{
    std::vector<std::int32_t> registered;
    for (int id : ids)
        if (GStdObject::GetObjectPtrFromID(id))
            registered.push_back(id);
    return registered;
}
} // namespace

CWinDataBrowserDlg::CWinDataBrowserDlg() : CWinFloatingDlg(kTemplateID)
{
    setWindowTitle(QStringLiteral("Data Browser"));
}

CWinDataBrowserDlg::~CWinDataBrowserDlg() = default;

void CWinDataBrowserDlg::UpdateDataBrowser(const SDataBrowserSelection* selection)
{
    if (!GetAppBrain())
        return;
    GStdObject* world = GStdObject::GetObjectPtrFromID(kDataWorldID);
    // Without a data world the list gets no data sets instead of keeping its old ones.
    GetDataList().SetDataSetIDs(world ? world->GetChildIDVector() : std::vector<int>());
    if (selection)
    {
        GetDataList().SetExpandedIDs(std::vector<int>(selection->expanded.begin(), selection->expanded.end()));
        GetDataList().SetSelectedIDs(
            std::vector<int>(selection->selected.begin(), selection->selected.end()));
    }
    GetDataList().RebuildItems();
    // Enabling the buttons by the menu commands comes with the window's buttons.
}

SDataBrowserSelection CWinDataBrowserDlg::GetSelectionState()
{
    SDataBrowserSelection selection;
    selection.selected = Registered(GetDataList().GetSelectedIDs());
    selection.expanded = Registered(GetDataList().GetExpandedIDs());
    return selection;
}

void CWinDataBrowserDlg::SetSelectionState(const SDataBrowserSelection*) {}

void CWinDataBrowserDlg::ShowButtonTip(const std::wstring& text, int x, int y)
{
    mTipText = text;
    mTipX = x;
    mTipY = y;
}
