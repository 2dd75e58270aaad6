// The data browser's list of data sets and their columns. It keeps only
// object IDs: the data sets it lists, those shown expanded, the selection
// and the ticked items.
// Drawing the tree, mouse selection and the rename editor come with the
// window layer's list; what the portable data browser calls exists here.
#pragma once

#include <vector>

class CWinDBListBox
{
public:
    CWinDBListBox();
    virtual ~CWinDBListBox();
    CWinDBListBox(const CWinDBListBox&) = delete;
    CWinDBListBox& operator=(const CWinDBListBox&) = delete;

    // The data sets the list shows; an empty list makes the next refill
    // show every data set open.
    virtual void SetDataSetIDs(const std::vector<int>& ids);
    std::vector<int> GetDataSetIDs() const { return mDataSetIDs; }
    // Each keeps only the IDs that still name a data object the list may show.
    virtual void SetExpandedIDs(const std::vector<int>& ids);
    virtual void SetSelectedIDs(const std::vector<int>& ids);
    void SetTickedIDs(const std::vector<int>& ids);
    virtual std::vector<int> GetExpandedIDs() const { return mExpandedIDs; }
    virtual std::vector<int> GetSelectedIDs() const { return mSelectedIDs; }
    std::vector<int> GetTickedIDs() const { return mTickedIDs; }
    // Rebuilds the rows from the data sets, the open IDs and the selection.
    virtual void RebuildItems();
    // Opens the rename editor on the object's row.
    virtual void BeginRename(int id);
    // Ends an open rename, applying its text with commit; true unless the
    // new name was refused and the editor stays open.
    virtual bool EndRename(bool commit);

    // The IDs that name a data set shown in the browser or a data object of one.
    static std::vector<int> RemoveUnshowableIDs(const std::vector<int>& ids);

    // Off: the rows are drawn in dark grey (standard colour 44), as inactive.
    bool mActiveLook = true;

protected:
    std::vector<int> mDataSetIDs;
    std::vector<int> mExpandedIDs;
    std::vector<int> mSelectedIDs;
    std::vector<int> mTickedIDs;
};
