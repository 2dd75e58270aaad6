#include "CWinDBListBox.h"

#include "GDataSet.h"
#include "GQZTData.h"
#include "GStdObject.h"

CWinDBListBox::CWinDBListBox() = default;

CWinDBListBox::~CWinDBListBox() = default;

void CWinDBListBox::SetDataSetIDs(const std::vector<int>& ids)
{
    mDataSetIDs = ids;
}

void CWinDBListBox::SetExpandedIDs(const std::vector<int>& ids)
{
    mExpandedIDs = RemoveUnshowableIDs(ids);
}

void CWinDBListBox::SetSelectedIDs(const std::vector<int>& ids)
{
    mSelectedIDs = RemoveUnshowableIDs(ids);
}

// The ticks are drawn and toggled by the list's window, which comes with the
// window layer; until then they are only kept.
void CWinDBListBox::SetTickedIDs(const std::vector<int>& ids)
{
    mTickedIDs = RemoveUnshowableIDs(ids);
}

// The rows are drawn by the list's window, which comes with the window layer.
void CWinDBListBox::RebuildItems() {}

// The rename editor comes with the list's window.
void CWinDBListBox::BeginRename(int) {}

bool CWinDBListBox::EndRename(bool)
{
    return true;
}

std::vector<int> CWinDBListBox::RemoveUnshowableIDs(const std::vector<int>& ids)
{
    std::vector<int> showable;
    for (int id : ids)
    {
        GStdObject* object = GStdObject::GetObjectPtrFromID(id);
        GDataSet* dataSet = dynamic_cast<GDataSet*>(object);
        if (!dataSet && dynamic_cast<GQZTData*>(object))
            dataSet = dynamic_cast<GDataSet*>(object->GetParent());
        if (dataSet && dataSet->GetShowInDataBrowser())
            showable.push_back(id);
    }
    return showable;
}
