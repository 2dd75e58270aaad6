// A popup menu that draws its own items (check mark column, label, a
// right-aligned shortcut, separator lines and an embossed disabled look) and
// keeps one record per item, in the items' order. An item with a command
// code takes its enabled state from the menu rules of the dynamic menus
// rather than from its own flag.
//
// The menu is a QMenu; its "handle" is the menu object itself, so a submenu
// item's command is the submenu's address. Every item added through this
// class has a record; an item that Qt removes on its own (its submenu
// deleted) takes its record along. A menu given a mirror (the frame's menu
// bar) shows its items there as well.
//
// User-interface thread only; the item-id counter and the list of submenu
// labels are process-wide.
#pragma once

#include "CDC.h"
#include "COwnerDrawMenuItem.h"
#include "PlatformDrawItem.h"
#include "PlatformMeasureItem.h"

#include <QMenu>
#include <QPointer>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class COwnerDrawMenu : public QMenu
{
public:
    // The flags of the items.
    enum : std::uint32_t
    {
        MF_STRING = 0x0000,
        MF_GRAYED = 0x0001,
        MF_DISABLED = 0x0002,
        MF_CHECKED = 0x0008,
        MF_POPUP = 0x0010,
        MF_OWNERDRAW = 0x0100,
        MF_BYPOSITION = 0x0400,
        MF_SEPARATOR = 0x0800
    };
    // The width of the check-mark column at the left and of the empty column
    // at the right of every item.
    static constexpr int kItemMargin = 18;
    // The property of an item's action holding its record's item id.
    static constexpr const char* kItemIDProperty = "ownerDrawItemID";

    explicit COwnerDrawMenu(QWidget* parent = nullptr);
    ~COwnerDrawMenu() override;
    COwnerDrawMenu(const COwnerDrawMenu&) = delete;
    COwnerDrawMenu& operator=(const COwnerDrawMenu&) = delete;

    // A submenu's command: the submenu as a handle, and back (null when the
    // handle is no owner-drawn menu).
    static std::uintptr_t Handle(const QMenu* menu) { return reinterpret_cast<std::uintptr_t>(menu); }
    static COwnerDrawMenu* FromHandle(std::uintptr_t handle);

    // Appends a record for an item about to be added: label and shortcut
    // from the text, checked by MF_CHECKED, a separator by MF_SEPARATOR,
    // enabled by the menu rules of a non-empty code or else unless
    // MF_GRAYED, the next item id; a popup item with a text puts its
    // submenu's label on the process-wide list.
    void AddItemRecord(std::uint32_t flags, std::uintptr_t command, const wchar_t* text, const std::wstring& code);
    // Adds the record and the item at the end. A popup item's command is the
    // submenu (Handle).
    bool AppendMenu(std::uint32_t flags, std::uintptr_t command, const wchar_t* text, const std::wstring& code);
    // The same at the position; a position past the end appends.
    bool InsertMenu(int position, std::uint32_t flags, std::uintptr_t command, const wchar_t* text,
                    const std::wstring& code);
    // Removes the record and the item at the position; a position past the
    // end removes nothing. A submenu this menu made (the more submenu of a
    // list) goes with its item.
    void DeleteMenu(int position);
    // Positions below must be below GetMenuItemCount (an internal error
    // otherwise, doing nothing).
    // New label and shortcut, split at the first tab; the item shows the
    // whole text. A null text empties both.
    void SetText(int position, const wchar_t* text);
    // Stores the flag and enables or greys the item.
    void SetEnable(int position, bool enabled);
    // 0, 1 or 2; the item shows as checked for 1 only.
    void SetCheck(int position, int state);
    // The stored flag, or for an item with a code what the menu rules say now.
    bool IsEnabled(int position) const;
    // IsEnabled, or for a popup item whether its submenu has an enabled
    // item; stored with SetEnable and returned.
    bool TestAndSetEnabledState(int position);
    // Some item other than a separator is enabled, submenus searched too.
    bool HasEnabledItem() const;
    // The position of the record with the item id, -1 without one.
    int FindItemIndex(std::uint32_t itemID) const;
    // The item width of the record that the item data names: its label (and
    // a space and its shortcut when it has one) in the menu font, plus both
    // margins. The height stays.
    void MeasureItem(PlatformMeasureItem* measure) const;
    // Every item measured as the system would ask before the menu shows
    // (a submenu entry by its label first, WUtils::MeasurePopupMenuItem):
    // the menu is at least as wide as its widest item. Runs when the menu
    // is about to show.
    void MeasureItems();
    // Draws the item of the record that the item data names.
    void DrawItem(const PlatformDrawItem& draw) const;

    int GetMenuItemCount() const { return static_cast<int>(mRecords.size()); }
    const std::vector<COwnerDrawMenuItem>& GetRecords() const { return mRecords; }
    // The item at the position as the menu shows it; null past the end.
    QAction* GetItemAction(int position) const;
    // The submenu of the popup item at the position, null for others.
    COwnerDrawMenu* GetSubMenu(int position) const;
    // What the menu itself shows of the item: checked, greyed.
    bool IsItemChecked(int position) const;
    bool IsItemGrayed(int position) const;

    // The menu's items also stand in the widget (a menu bar), in step.
    void SetMirror(QWidget* mirror);

    // The pairs (submenu handle, label) of every popup item added with a
    // text, in order; never shortened.
    static const std::vector<std::pair<std::uintptr_t, std::wstring>>& GetPopupLabels();
    // The menu font as the drawing and measuring take it.
    static CDC::Font GetMenuFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    bool CheckPosition(int position, const char* function, int line) const;
    // Makes the system item of the record at the position, inserted before
    // the item now at that position (appended when there is none).
    bool InsertItem(int position);

    std::vector<COwnerDrawMenuItem> mRecords;
    // The items in step with the records.
    std::vector<QAction*> mActions;
    QPointer<QWidget> mMirror;
    // Set while this menu itself adds or removes an item.
    bool mChanging = false;
};
