// The application's list of data: a row per data set and, under an expanded
// data set, a row per data object of it (its columns and function models),
// drawn as a tree with expand boxes, optional check boxes, the column's units
// and a sample line in its colour. It keeps its own selection, ticks and
// expansion as lists of object IDs and resolves every row through the ID
// registry when it is drawn or hit, so rows always agree with the data model.
//
// The list widget's own selection and keys are off: the rows carry their
// object IDs as item data and are drawn by DrawItem through the drawing
// context; the mouse and keys are this class's.
#pragma once

#include "PlatformDrawItem.h"
#include "PlatformRect.h"

#include <QFont>
#include <QListWidget>
#include <QPointer>

#include <vector>

class CWinSmartRichEdit;
class GStdObject;

class CWinDBListBox : public QListWidget
{
public:
    // Object types of the rows.
    static constexpr int kDataSetType = 65;
    static constexpr int kFunctionModelType = 67;
    static constexpr int kColumnType = 68;
    // Key flags of the mouse handlers.
    static constexpr unsigned kMouseShift = 0x4;
    static constexpr unsigned kMouseControl = 0x8;
    // The parts of a row HitTestRow answers.
    enum HitPart : int
    {
        kHitNothing = 0,
        kHitExpandBox = 1,
        kHitDataSetText = 2,
        kHitDataSetCheckBox = 3,
        kHitDataObjectIndent = 4,
        kHitDataObjectCheckBox = 5,
        kHitDataObjectText = 6,
        kHitColorSample = 7
    };
    // The rename editor's control id.
    static constexpr int kRenameEditorID = 3;

    // The parts of a row, each with its right and bottom edges outside.
    struct DataSetRowLayout
    {
        PlatformRect expandBox;
        PlatformRect checkBox;
        PlatformRect text;
    };
    struct DataObjectRowLayout
    {
        PlatformRect indent;
        PlatformRect checkBox;
        PlatformRect colorSample;
        PlatformRect text;
    };

    explicit CWinDBListBox(QWidget* parent = nullptr);
    ~CWinDBListBox() override;
    CWinDBListBox(const CWinDBListBox&) = delete;
    CWinDBListBox& operator=(const CWinDBListBox&) = delete;

    // --- Filling and state ---
    // The data sets the list shows (the showable ones of the IDs). A list
    // filled while empty opens every data set; data sets no longer listed
    // lose their expansion.
    virtual void SetDataSetIDs(const std::vector<int>& ids);
    std::vector<int> GetDataSetIDs() const { return mDataSetIDs; }
    // Each keeps only the IDs that still name an object the list may show.
    virtual void SetExpandedIDs(const std::vector<int>& ids);
    virtual void SetSelectedIDs(const std::vector<int>& ids);
    void SetTickedIDs(const std::vector<int>& ids);
    virtual std::vector<int> GetExpandedIDs() const { return mExpandedIDs; }
    virtual std::vector<int> GetSelectedIDs() const { return mSelectedIDs; }
    std::vector<int> GetTickedIDs() const { return mTickedIDs; }
    // Puts in the rows of the data sets and of the data objects of the
    // expanded ones, forgets the focused row and repaints.
    virtual void RebuildItems();
    bool IsExpanded(int id) const;
    bool IsSelected(int id) const;
    bool IsTicked(int id) const;
    // Collapses an expanded data set, expands a collapsed one; rebuilds.
    void ToggleExpanded(int id);
    // Removes a selected ID, else appends it; repaints.
    void ToggleSelected(int id);
    // Takes the tick away, or ticks by the check-box mode (mode 3: one data
    // object at a time); rebuilds.
    void ToggleTick(int id);
    // Collapses all when any data set is expanded, else expands all.
    void ToggleAllExpanded();
    // Adds every data object of the data world named as a selected one.
    void SelectSameNamedObjects();
    // Opens the rename editor over the object's row text with its name, all
    // selected; the object becomes the anchor, the one renamed.
    virtual void BeginRename(int id);
    // Ends an open rename, offering its text to the data world with commit;
    // false when the name was refused and the editor stays open (its text
    // all selected), else true.
    virtual bool EndRename(bool commit);
    CWinSmartRichEdit* GetRenameEditor() const;

    // --- Rows and their parts ---
    // The row of the object, -1 when it has none.
    int GetRowOfID(int id) const;
    // The object of the row by the data sets and the expanded ones as they
    // are now; null past the rows.
    GStdObject* GetObjectAtRow(int row) const;
    int GetObjectIDAtRow(int row) const;
    // The row whose rectangle holds the point (viewport coordinates), or -1.
    int GetRowFromPoint(const QPoint& point) const;
    PlatformRect GetRowRect(int row) const;
    DataSetRowLayout GetDataSetRowLayout(const PlatformRect& row) const;
    DataObjectRowLayout GetDataObjectRowLayout(const PlatformRect& row) const;
    // The text part of the object's row; empty when it has no row.
    PlatformRect GetTextRectOfID(int id) const;
    // The part under the point (viewport coordinates).
    int HitTestRow(const QPoint& point) const;
    // The height of every row, pixels.
    int GetRowHeight() const { return mRowHeight; }

    // The IDs that name a data set shown in the browser or a data object of
    // one; others are dropped with a trace.
    static std::vector<int> RemoveUnshowableIDs(const std::vector<int>& ids);

    // --- Drawing ---
    // One row: highlight or plain ground, the focus frame, the expand box or
    // tree lines, the check box, the name and the column's sample line.
    // Nothing for an item value of 0, with drawing off, or past the objects.
    void DrawItem(const PlatformDrawItem& item);

    // --- Input, as the window gives it (viewport coordinates) ---
    void OnLButtonDown(unsigned flags, const QPoint& point);
    void OnMouseMove(unsigned flags, const QPoint& point);
    void OnLButtonUp(unsigned flags, const QPoint& point);
    void OnLButtonDblClk(unsigned flags, const QPoint& point);
    void OnRButtonDown(unsigned flags, const QPoint& point);
    // A character typed in the list (control characters as their codes:
    // Ctrl+A is 1); true when it was used.
    bool OnChar(unsigned character);
    void OnSetFocus();

    int GetAnchorID() const { return mAnchorID; }
    int GetFocusedID() const { return mFocusedID; }
    bool IsDragging() const { return mDragging; }

    // 0 none; 1 on data-set rows; 2 on data-object rows; 3 on data-object
    // rows, one ticked at a time; 4 on both.
    int mCheckBoxMode = 0;
    bool mDragEnabled = false;
    // Rename, double-click editing, Backspace deleting, context menus and
    // ending page edits on focus.
    bool mBrowserFeatures = false;
    // Ctrl+letter keys go to the main frame as its commands.
    bool mShortcutKeys = false;
    bool mDrawingEnabled = true;
    // Off: the rows are drawn in dark grey (standard colour 44), as inactive.
    bool mActiveLook = true;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    std::vector<int> mDataSetIDs;
    std::vector<int> mExpandedIDs;
    std::vector<int> mSelectedIDs;
    std::vector<int> mTickedIDs;

private:
    bool HasDataSetCheckBoxes() const { return mCheckBoxMode == 1 || mCheckBoxMode == 4; }
    bool HasDataObjectCheckBoxes() const { return mCheckBoxMode >= 2 && mCheckBoxMode <= 4; }
    void DrawCheckBox(class CDC* dc, const PlatformRect& box, bool ticked);
    void UpdateRowHeight();
    void Repaint();

    bool mDragging = false;
    bool mPressedOnItem = false;
    bool mMouseDown = false;
    bool mSelectOnRelease = false;
    int mAnchorID = 0;
    bool mRenameOnRelease = false;
    QPointer<CWinSmartRichEdit> mRenameEditor;
    QFont mEditorOwnFont;
    int mFocusedID = 0;
    int mTopIndexAtPress = -1;
    int mRowAtPress = -1;
    int mRowHeight = 16;
};
