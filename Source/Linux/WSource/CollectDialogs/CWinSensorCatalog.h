// A list of the sensors an interface accepts, each shown as its picture
// with its name and product text beside it, from which the user drags a
// sensor onto a site of the interface window: released over a site of the
// list's kind (analog or digital), the sensor is connected to that channel.
// The list's own selection is off: pressing, moving and releasing the mouse
// are the drag's alone, and no item is ever drawn selected.
#pragma once

#include "SSensorRecord.h"

#include <QListWidget>
#include <QRect>

#include <string>
#include <vector>

class CDC;
class CWinDUDInterfaceDlg;

class CWinSensorCatalog : public QListWidget
{
public:
    // Every item is a 48-pixel square picture with its caption beside it.
    static constexpr int kItemHeight = 48;
    static constexpr int kItemWidth = 48;
    // The cursor types of the application brain's cursor message.
    static constexpr int kDropCursor = 47;
    static constexpr int kArrowCursor = 0;

    explicit CWinSensorCatalog(QWidget* parent = nullptr);
    ~CWinSensorCatalog() override;

    // Adds one item per record, in order, keeping its ID name, local name
    // and product text; then the list's kind and its caption font. The
    // title is the window's to show.
    void SetSensors(const std::vector<SSensorRecord>& sensors, const std::wstring& title, bool analog);
    bool IsAnalog() const { return mAnalog; }
    bool IsDragArmed() const { return mDragArmed; }
    int GetPressedIndex() const { return mPressedIndex; }
    const QRect& GetPressedRect() const { return mPressedRect; }
    const std::vector<std::wstring>& GetIDNames() const { return mIDNames; }
    const std::vector<std::wstring>& GetLocalNames() const { return mLocalNames; }
    const std::vector<std::wstring>& GetProductTexts() const { return mProductTexts; }
    // The caption font as a font record takes it: the height negative for
    // a character height in pixels, positive for a cell height.
    int GetItemFontHeight() const { return mItemFontHeight; }
    const std::wstring& GetItemFontFace() const { return mItemFontFace; }

    // The size of every item.
    QSize MeasureItem() const;
    // The item's picture in the 48-pixel square at (left, top + 1), its
    // local name and product text word-wrapped from left + 50, top + 2.
    void DrawItem(CDC* dc, int index, const QRect& item) const;
    // The first item whose rectangle holds the point; -1 for none.
    int ItemFromPoint(const QPoint& point) const;

    // The press arms the drag and remembers the item under the point (its
    // rectangle cut at the list's bottom); -1 for none.
    void OnLButtonDown(const QPoint& point);
    // While armed, drags an image of the pressed item with the mouse until
    // the button goes up (the drop at the last point) or Escape or the
    // right button cancels it.
    void OnMouseMove(const QPoint& point);
    // The drop at the point (list coordinates): a site of the window of the
    // list's kind under the point connects the pressed item's sensor there.
    void OnLButtonUp(const QPoint& point);
    // The drop cursor while armed, else the arrow, through the application
    // brain.
    void ChangeDropCursor(const QPoint& point);
    // The picture name of a sensor: "SENSOR_" and its ID name.
    static std::wstring GetSensorBitmapName(const std::wstring& idName);

    // The tracker moved the dragged image by the offset.
    void MoveLastCursorPosition(const QPoint& offset) { mLastCursor += offset; }
    const QPoint& GetLastCursorPosition() const { return mLastCursor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The window the list belongs to, asserted to be an interface window.
    CWinDUDInterfaceDlg* AssertedWindow(const char* function) const;
    void MakeItemFont();

    bool mAnalog = true;
    bool mDragArmed = false;
    int mPressedIndex = -1;
    QRect mPressedRect;
    QRect mPressedRectCopy;
    QPoint mLastCursor;
    int mItemFontHeight = 0;
    std::wstring mItemFontFace;
    std::vector<std::wstring> mIDNames;
    std::vector<std::wstring> mLocalNames;
    std::vector<std::wstring> mProductTexts;
};
