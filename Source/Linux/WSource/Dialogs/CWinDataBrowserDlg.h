// The floating "Data Browser" window: the list of data sets with their
// columns and the buttons of the commonest data commands. The portable data
// browser (GDataBrowser) drives it: refresh, selection record, rename and
// showing. The view creates the one instance at start-up.
#pragma once

#include "CWinDBListBox.h"
#include "CWinFloatingDlg.h"
#include "CWinToolTipWnd.h"
#include "SDataBrowserSelection.h"

#include <string>

class CWinSmartIconButton;

class CWinDataBrowserDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 2932;
    static constexpr int kListID = 1777;
    static constexpr int kNewDataSetID = 1773;
    static constexpr int kNewManualColumnID = 1775;
    static constexpr int kNewCalculatedColumnID = 1774;
    static constexpr int kExpandCollapseID = 1772;
    static constexpr int kSelectSameNameID = 1776;
    static constexpr int kDeleteID = 1771;
    // Where the list stands in the window, and how much smaller it is.
    static constexpr int kListLeft = 8;
    static constexpr int kListTop = 36;
    static constexpr int kListWidthMargin = 24;
    static constexpr int kListHeightMargin = 76;

    CWinDataBrowserDlg();
    ~CWinDataBrowserDlg() override;

    // Refills the list from the data world's data sets; with a record, its
    // expanded and selected IDs become the list's; the buttons follow their
    // menu commands. Nothing without the application brain.
    virtual void UpdateDataBrowser(const SDataBrowserSelection* selection);
    // The list's selected and expanded IDs that still name an object; both
    // numbers 0.
    virtual SDataBrowserSelection GetSelectionState();
    // The list keeps its own selection across refills: nothing to do.
    virtual void SetSelectionState(const SDataBrowserSelection* selection);
    // The list's data sets from the data world again, rows rebuilt.
    void RefreshList();
    virtual CWinDBListBox& GetDataList() { return mDataList; }
    CWinSmartIconButton* GetButton(int controlID) const;
    bool IsInitialized() const { return mInitialized; }
    // The window has no Help button.
    void OnHelp() override {}
    // An icon button's tip at the point (window client coordinates): shown
    // there at once in the tooltip window.
    virtual void ShowButtonTip(const std::wstring& text, int x, int y);
    std::wstring GetTipText() const { return mTipText; }
    int GetTipX() const { return mTipX; }
    int GetTipY() const { return mTipY; }
    CWinToolTipWnd& GetToolTip() { return mToolTip; }

    // --- The buttons' commands ---
    void OnNewDataSet();
    void OnNewManualColumn();
    void OnNewCalculatedColumn();
    void OnDelete();
    void OnExpandCollapse();
    void OnSelectSameName();

    // Return ends a rename with commit, Escape without (neither closes the
    // window); Delete deletes the selection; the rest goes to the floating
    // base.
    bool PreTranslateMessage(QKeyEvent* event) override;
    // Ends a rename without commit and asks the portable data browser to
    // hide the window.
    void OnCancel();
    // The list at (8, 36), the window's width - 24 by its height - 76; then
    // the window's own selection applied again. Nothing before it is set up.
    void OnSize(int width, int height);
    // A move over the window's own area to a new point hides the tip.
    void OnMouseMove(const QPoint& point);

protected:
    bool OnInitDialog() override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The list at (8, 36), the window's width - 24 by its height - 76.
    void PlaceList(int width, int height);
    // The commands' common end: the list takes the focus.
    void FocusList();

    bool mInitialized = false;
    CWinDBListBox mDataList;
    CWinSmartIconButton* mButtons[6] = {};
    QPoint mLastMousePoint{-1, -1};
    CWinToolTipWnd mToolTip;
    std::wstring mTipText;
    int mTipX = 0;
    int mTipY = 0;
};
