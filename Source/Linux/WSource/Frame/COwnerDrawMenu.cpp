/*
 * Draws a QMenu's items itself from records kept beside Qt's actions. The vectors mRecords and
 * mActions run in parallel, so an index must mean the same item in both; adding puts in the record
 * first and then the action at the same place. Before the menu shows, MeasureItems sets its
 * minimum width, and paintEvent then passes the items to DrawItem, which finds the record by item
 * id. Submenus are held as handles and looked up among the live menus. The id counter, the label
 * list and the live set are shared by all these menus and have no lock.
 */
#include "COwnerDrawMenu.h"

#include "CDC.h"
#include "CPainterDC.h"
#include "GDynamicMenus.h"
#include "GUtils.h"
#include "GXColor.h"
#include "WUtils.h"
#include "stSetPen.h"

#include <QActionEvent>
#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Counts across all menus, so two items differ in id even in different menus, until the 32 bits
// wrap round. An id stays with its record when insertions shift the position.
std::uint32_t sNextItemID = 0;

// Pairs of submenu handle and full item text, in the order the items were added. The same handle
// can occur more than once; the submenu's destructor removes all its entries.
std::vector<std::pair<std::uintptr_t, std::wstring>>& PopupLabels()
{
    static std::vector<std::pair<std::uintptr_t, std::wstring>> labels;
    return labels;
}

// The owner-drawn menus alive now, so that a handle is only taken for a
// menu while it exists.
std::set<const COwnerDrawMenu*>& LiveMenus()
{
    static std::set<const COwnerDrawMenu*> menus;
    return menus;
}

PlatformRGB ToRGB(const QColor& color)
{
    return PlatformRGB{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                       static_cast<std::uint8_t>(color.blue())};
}

PlatformRGB StandardColor(int index)
{
    return WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(index));
}

// The standard colours the items are drawn with.
constexpr int kWhite = 41;
constexpr int kLightGray = 42;
constexpr int kDarkGray = 44;
constexpr int kBlack = 46;

// Splits at the first tab: "Open\tCtrl+O" gives the label "Open" and the shortcut "Ctrl+O".
// Without a tab the shortcut is empty, and a null text empties both.
void SplitText(const wchar_t* text, std::wstring* label, std::wstring* shortcut)
{
    label->clear();
    shortcut->clear();
    if (!text)
        return;
    const std::wstring whole(text);
    const std::size_t tab = whole.find(L'\t');
    if (tab == std::wstring::npos)
    {
        *label = whole;
        return;
    }
    *label = whole.substr(0, tab);
    *shortcut = whole.substr(tab + 1);
}

double TextWidth(const CDC::Font& font, const std::wstring& text)
{
    double width = 0.0;
    double height = 0.0;
    CPainterDC::MeasureTextInFont(font, text, &width, &height);
    return width;
}

// The text as an item shows it: "&" marks the next character as the item's
// key and is not drawn (the key's underline shows only on request), "&&"
// is one "&".
std::wstring ShownText(const std::wstring& text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'&')
        {
            // In "A&&B" the index moves on to the second "&", which is kept, giving "A&B". In
            // "&File" the sign is skipped, giving "File"; a single "&" at the end is dropped too.
            if (i + 1 < text.size() && text[i + 1] == L'&')
                ++i;
            else
                continue;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

CDC::Font MenuFont()
{
    const QFont font = QApplication::font("QMenu");
    CDC::Font spec;
    // A QFont set in points reports a pixel size of -1, so the size is taken from QFontInfo, which
    // describes the font really in use.
    const QFontInfo info(font);
    spec.family = info.family().toStdWString();
    spec.pixelSize = info.pixelSize();
    spec.bold = font.bold();
    spec.italic = font.italic();
    return spec;
}
} // namespace

COwnerDrawMenu::COwnerDrawMenu(QWidget* parent) : QMenu(parent)
{
    // From here until the destructor runs, the menu's address works as a handle.
    LiveMenus().insert(this);
    // Before the menu lays its items out.
    connect(this, &QMenu::aboutToShow, this, &COwnerDrawMenu::MeasureItems);
}

COwnerDrawMenu::~COwnerDrawMenu()
{
    // Done first, so that FromHandle no longer returns this menu while the rest is taken down.
    LiveMenus().erase(this);
    // Its labels as a submenu go with it: a later menu at the same address
    // is not the same submenu.
    auto& labels = PopupLabels();
    const std::uintptr_t handle = Handle(this);
    labels.erase(std::remove_if(labels.begin(), labels.end(),
                                [handle](const auto& entry) { return entry.first == handle; }),
                 labels.end());
    // The records go first; Qt then destroys the menu and its own items.
    mRecords.clear();
    mActions.clear();
    mChanging = true;
}

// The handle is merely compared with the live menus and not followed, so the number of a destroyed
// menu gives null instead of a bad access.
COwnerDrawMenu* COwnerDrawMenu::FromHandle(std::uintptr_t handle)
{
    auto* menu = reinterpret_cast<const COwnerDrawMenu*>(handle);
    return LiveMenus().count(menu) ? const_cast<COwnerDrawMenu*>(menu) : nullptr;
}

const std::vector<std::pair<std::uintptr_t, std::wstring>>& COwnerDrawMenu::GetPopupLabels()
{
    return PopupLabels();
}

CDC::Font COwnerDrawMenu::GetMenuFont()
{
    return MenuFont();
}

// Appends the record at the end and touches no action. The caller must follow with InsertItem, as
// AppendMenu and InsertMenu do, or the two vectors get out of step.
void COwnerDrawMenu::AddItemRecord(std::uint32_t flags, std::uintptr_t command, const wchar_t* text,
                                   const std::wstring& code)
{
    COwnerDrawMenuItem record;
    SplitText(text, &record.label, &record.shortcut);
    if (flags & MF_CHECKED)
        record.checkState = 1;
    if (flags & MF_SEPARATOR)
        record.separator = true;
    record.commandCode = code;
    // A command code leaves the decision to GDynamicMenus and the grayed flag is not looked at;
    // without a code that flag decides.
    record.enabled = code.empty() ? !(flags & MF_GRAYED) : GDynamicMenus::IsMenuItemEnabled(code);
    record.itemID = sNextItemID++;
    // The list keeps the whole text with its tab and "&", unlike the split label in the record.
    if ((flags & MF_POPUP) && text)
        PopupLabels().emplace_back(command, std::wstring(text));
    record.flags = flags;
    record.command = command;
    mRecords.push_back(std::move(record));
}

// Expects the record to be at this position already and its action still to be missing; it builds
// the action and closes that gap.
bool COwnerDrawMenu::InsertItem(int position)
{
    const COwnerDrawMenuItem& record = mRecords[static_cast<std::size_t>(position)];
    const QString text =
        QString::fromStdWString(record.shortcut.empty() ? record.label : record.label + L"\t" + record.shortcut);
    QAction* action = nullptr;
    if (record.flags & MF_SEPARATOR)
    {
        action = new QAction(this);
        action->setSeparator(true);
    }
    else if (record.flags & MF_POPUP)
    {
        // A live submenu lends its own menuAction, which is what makes Qt open it. For an unknown
        // handle a plain action stands in, so the positions still match.
        if (COwnerDrawMenu* sub = FromHandle(record.command))
        {
            action = sub->menuAction();
            sub->setTitle(QString::fromStdWString(record.label));
        }
        else
            action = new QAction(this);
        action->setText(QString::fromStdWString(record.label));
    }
    else
    {
        action = new QAction(text, this);
        // The command travels with the action as an int, for whoever handles the trigger.
        action->setData(static_cast<int>(record.command));
    }
    if (record.flags & MF_OWNERDRAW)
        action->setProperty(kItemIDProperty, record.itemID);
    action->setEnabled(!(record.flags & (MF_GRAYED | MF_DISABLED)));
    if (record.flags & MF_CHECKED)
    {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // The action now at this place becomes the right-hand neighbour. At the end there is none, and
    // insertAction appends when given null.
    QAction* before = static_cast<std::size_t>(position) < mActions.size() ? mActions[position] : nullptr;
    mActions.insert(mActions.begin() + std::min<std::size_t>(position, mActions.size()), action);
    mChanging = true;
    insertAction(before, action);
    mChanging = false;
    return true;
}

bool COwnerDrawMenu::AppendMenu(std::uint32_t flags, std::uintptr_t command, const wchar_t* text,
                                const std::wstring& code)
{
    AddItemRecord(flags, command, text, code);
    return InsertItem(GetMenuItemCount() - 1);
}

bool COwnerDrawMenu::InsertMenu(int position, std::uint32_t flags, std::uintptr_t command, const wchar_t* text,
                                const std::wstring& code)
{
    AddItemRecord(flags, command, text, code);
    const int last = GetMenuItemCount() - 1;
    // As the menu itself does, a place past the end appends.
    const int place = position < 0 || position > last ? last : position;
    // Moves the new record from the end to its place. Inserting D at 1 into A, B, C first gives A,
    // B, C, D and then A, D, B, C; InsertItem then puts D's action before B's.
    std::rotate(mRecords.begin() + place, mRecords.end() - 1, mRecords.end());
    return InsertItem(place);
}

// A position out of range is ignored without an assertion, unlike in the setters below. Record and
// action leave the vectors before Qt is told, so both are in step when the removal event arrives.
void COwnerDrawMenu::DeleteMenu(int position)
{
    if (position < 0 || position >= GetMenuItemCount())
        return;
    mRecords.erase(mRecords.begin() + position);
    QAction* action = mActions[static_cast<std::size_t>(position)];
    mActions.erase(mActions.begin() + position);
    mChanging = true;
    removeAction(action);
    mChanging = false;
    // The action of a submenu belongs to that submenu, so it is not deleted by itself. A submenu
    // with another parent is just detached and lives on.
    if (QMenu* sub = action->menu())
    {
        // A submenu made for this menu (a list's more submenu) goes with it.
        if (sub->parent() == this)
            delete sub;
    }
    else if (action->parent() == this)
        delete action;
}

// Takes the caller's name and line so that the report points there rather than here. Callers must
// return when it answers false.
bool COwnerDrawMenu::CheckPosition(int position, const char* function, int line) const
{
    return GUtils::Assert(position >= 0 && position < GetMenuItemCount(), __FILE__, function, line);
}

void COwnerDrawMenu::SetText(int position, const wchar_t* text)
{
    if (!CheckPosition(position, "COwnerDrawMenu::SetText", __LINE__))
        return;
    COwnerDrawMenuItem& record = mRecords[static_cast<std::size_t>(position)];
    SplitText(text, &record.label, &record.shortcut);
    QAction* action = mActions[static_cast<std::size_t>(position)];
    // The action gets the text unsplit, as Qt itself treats the part after a tab as the shortcut.
    // The menu's width follows at the next show, when the items are measured again.
    action->setText(text ? QString::fromStdWString(text) : QString());
}

void COwnerDrawMenu::SetEnable(int position, bool enabled)
{
    if (!CheckPosition(position, "COwnerDrawMenu::SetEnable", __LINE__))
        return;
    // Both copies are needed: DrawItem picks the text style from the record, while Qt lets the
    // user choose the item according to the action.
    mRecords[static_cast<std::size_t>(position)].enabled = enabled;
    mActions[static_cast<std::size_t>(position)]->setEnabled(enabled);
}

void COwnerDrawMenu::SetCheck(int position, int state)
{
    if (!CheckPosition(position, "COwnerDrawMenu::SetCheck", __LINE__))
        return;
    mRecords[static_cast<std::size_t>(position)].checkState = state;
    QAction* action = mActions[static_cast<std::size_t>(position)];
    // Qt reports an action as checked only if it is checkable. States other than 0 and 1 leave the
    // action unchecked, yet DrawItem still gives them a grey mark.
    if (state == 1)
        action->setCheckable(true);
    action->setChecked(state == 1);
}

bool COwnerDrawMenu::IsEnabled(int position) const
{
    if (!CheckPosition(position, "COwnerDrawMenu::IsEnabled", __LINE__))
        return false;
    const COwnerDrawMenuItem& record = mRecords[static_cast<std::size_t>(position)];
    // With a command code the answer is fetched anew on each call, so a value stored by SetEnable
    // does not influence it.
    return record.commandCode.empty() ? record.enabled : GDynamicMenus::IsMenuItemEnabled(record.commandCode);
}

// Works out the current state and stores it in both record and action. For a live submenu its
// contents decide, whatever the item's own state: it is enabled as long as something in it can be
// chosen.
bool COwnerDrawMenu::TestAndSetEnabledState(int position)
{
    if (!CheckPosition(position, "COwnerDrawMenu::TestAndSetEnabledState", __LINE__))
        return false;
    bool enabled = IsEnabled(position);
    if (const COwnerDrawMenu* sub = GetSubMenu(position))
        enabled = sub->HasEnabledItem();
    SetEnable(position, enabled);
    return enabled;
}

// Goes down into submenus and stops at the first enabled item. Separators do not count, so an
// empty menu or one of separators alone gives false.
bool COwnerDrawMenu::HasEnabledItem() const
{
    for (int position = 0; position < GetMenuItemCount(); ++position)
    {
        if (mRecords[static_cast<std::size_t>(position)].separator)
            continue;
        const COwnerDrawMenu* sub = GetSubMenu(position);
        if (sub ? sub->HasEnabledItem() : IsEnabled(position))
            return true;
    }
    return false;
}

// Gives -1 for an unknown id, which MeasureItem and DrawItem turn into an assertion.
int COwnerDrawMenu::FindItemIndex(std::uint32_t itemID) const
{
    for (std::size_t i = 0; i < mRecords.size(); ++i)
        if (mRecords[i].itemID == itemID)
            return static_cast<int>(i);
    return -1;
}

QAction* COwnerDrawMenu::GetItemAction(int position) const
{
    return position >= 0 && position < GetMenuItemCount() ? mActions[static_cast<std::size_t>(position)] : nullptr;
}

COwnerDrawMenu* COwnerDrawMenu::GetSubMenu(int position) const
{
    if (position < 0 || position >= GetMenuItemCount())
        return nullptr;
    const COwnerDrawMenuItem& record = mRecords[static_cast<std::size_t>(position)];
    // The handle is looked up on each call, so a submenu destroyed in the meantime gives null.
    return (record.flags & MF_POPUP) ? FromHandle(record.command) : nullptr;
}

bool COwnerDrawMenu::IsItemChecked(int position) const
{
    const QAction* action = GetItemAction(position);
    return action && action->isChecked();
}

// Reads the action's present state without asking GDynamicMenus, so it can differ from IsEnabled
// until TestAndSetEnabledState has run. A position out of range counts as not grayed.
bool COwnerDrawMenu::IsItemGrayed(int position) const
{
    const QAction* action = GetItemAction(position);
    return action && !action->isEnabled();
}

// The mirror shows the very same action objects, so text and state changes reach it by themselves;
// later additions and removals are passed on by actionEvent.
void COwnerDrawMenu::SetMirror(QWidget* mirror)
{
    mMirror = mirror;
    if (mirror)
        mirror->addActions(actions());
}

void COwnerDrawMenu::MeasureItem(PlatformMeasureItem* measure) const
{
    // itemData carries the record's id, not a position. A null argument becomes -1 and ends at the
    // assertion.
    const int position = measure ? FindItemIndex(static_cast<std::uint32_t>(measure->itemData)) : -1;
    if (!GUtils::Assert(position >= 0, __FILE__, "COwnerDrawMenu::MeasureItem", __LINE__))
        return;
    const COwnerDrawMenuItem& record = mRecords[static_cast<std::size_t>(position)];
    const CDC::Font font = MenuFont();
    // Label and shortcut are rounded up separately: 60.2 and 40.5 pixels give 61 + 41 = 102, plus
    // a margin on both sides. The height is left as it was.
    double width = std::ceil(TextWidth(font, record.label));
    if (!record.shortcut.empty())
        width += std::ceil(TextWidth(font, L" " + record.shortcut));
    measure->itemWidth = static_cast<unsigned>(width) + 2 * kItemMargin;
}

void COwnerDrawMenu::MeasureItems()
{
    unsigned widest = 0;
    for (const COwnerDrawMenuItem& record : mRecords)
    {
        if (record.separator)
            continue;
        PlatformMeasureItem measure;
        measure.itemID = record.command;
        measure.itemData = record.itemID;
        // Submenu items are offered to WUtils first; MeasureItem steps in when that declines.
        if (!(record.flags & MF_POPUP) || !WUtils::MeasurePopupMenuItem(&measure))
            MeasureItem(&measure);
        widest = std::max(widest, measure.itemWidth);
    }
    // The menu's column is no narrower than its minimum width less what
    // the menu puts around the column.
    QStyleOption option;
    option.initFrom(this);
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int margin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int around = style()->sizeFromContents(QStyle::CT_Menu, &option, QSize(0, 0), this).width() +
                       contentsMargins().left() + contentsMargins().right() + 2 * (frame + margin);
    // A widest item of 120 with 10 around it gives 130. A menu with nothing to measure gets 0,
    // which lifts an earlier minimum.
    const int width = widest > 0 ? static_cast<int>(widest) + around : 0;
    if (width != minimumWidth())
        setMinimumWidth(width);
}

void COwnerDrawMenu::DrawItem(const PlatformDrawItem& draw) const
{
    const int position = FindItemIndex(static_cast<std::uint32_t>(draw.itemData));
    if (!GUtils::Assert(position >= 0 && draw.dc, __FILE__, "COwnerDrawMenu::DrawItem", __LINE__))
        return;
    const COwnerDrawMenuItem& record = mRecords[static_cast<std::size_t>(position)];
    CDC* dc = draw.dc;
    // The device context is shared by the whole paint pass, so both colours are put back at the
    // end; otherwise a selected or disabled item would colour the ones after it.
    const PlatformRGB oldText = dc->GetTextColor();
    const PlatformRGB oldBack = dc->GetBkColor();
    const QPalette palette = QApplication::palette("QMenu");
    const bool selected = draw.state & PlatformDrawItem::ODS_SELECTED;
    const PlatformRect& r = draw.item;

    if (selected)
    {
        dc->SetTextColor(ToRGB(palette.color(QPalette::HighlightedText)));
        dc->SetBkColor(ToRGB(palette.color(QPalette::Highlight)));
        WUtils::FillSolidRect(dc, r, ToRGB(palette.color(QPalette::Highlight)));
    }
    else
    {
        if (draw.state & PlatformDrawItem::ODS_DISABLED)
            dc->SetTextColor(ToRGB(palette.color(QPalette::Disabled, QPalette::Text)));
        WUtils::FillSolidRect(dc, r, dc->GetBkColor());
    }

    auto pen = [](int standardColor)
    {
        CDC::Pen p;
        p.color = StandardColor(standardColor);
        p.width = 1;
        return p;
    };
    if (record.separator)
    {
        // Two lines make an engraved groove: for top 10 and bottom 18 the dark one lies at 14 and
        // the white one at 15.
        const int y = (r.top + r.bottom) / 2;
        {
            // The inner blocks limit each pen's lifetime, so the dark pen is released before the
            // white one is set.
            stSetPen dark(dc, pen(kDarkGray));
            WUtils::DrawLine(dc, r.left + 1, y, r.right - 1, y);
        }
        {
            stSetPen light(dc, pen(kWhite));
            WUtils::DrawLine(dc, r.left + 1, y + 1, r.right - 1, y + 1);
        }
    }
    else
    {
        if (record.checkState != 0)
        {
            stSetPen mark(dc, pen(record.checkState == 1 ? kBlack : kDarkGray));
            const int x0 = r.left + 5;
            const int y0 = r.top + (r.bottom - r.top) / 2;
            // Three copies, each a pixel lower, thicken the tick. In an item from 0 to 20 high at
            // left 0, the first runs from (5, 10) through (7, 12) to (12, 7).
            for (int k = 0; k < 3; ++k)
                dc->Polyline({GIntPoint{x0, y0 + k}, GIntPoint{x0 + 2, y0 + 2 + k}, GIntPoint{x0 + 7, y0 - 3 + k}});
        }
        const PlatformRect text{r.left + kItemMargin, r.top, r.right - kItemMargin, r.bottom};
        const std::wstring label = ShownText(record.label);
        const std::wstring shortcut = ShownText(record.shortcut);
        // Label and shortcut share one rectangle, aligned left and right, so they stay apart only
        // if the menu is wide enough for both; MeasureItem adds up their widths for that reason.
        auto both = [&](const PlatformRect& at)
        {
            WUtils::DrawTextW(dc, label, at, WUtils::DT_LEFT | WUtils::DT_VCENTER | WUtils::DT_SINGLELINE, false);
            if (!shortcut.empty())
                WUtils::DrawTextW(dc, shortcut, at, WUtils::DT_RIGHT | WUtils::DT_VCENTER | WUtils::DT_SINGLELINE,
                                  false);
        };
        if (record.enabled)
            both(text);
        else if (selected)
        {
            // The embossed look is meant for the plain background; on the highlight a single light
            // grey copy is drawn.
            dc->SetTextColor(StandardColor(kLightGray));
            both(text);
        }
        else
        {
            // Embossed: a white copy one pixel down and right under the grey.
            dc->SetTextColor(StandardColor(kWhite));
            both(PlatformRect{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1});
            dc->SetTextColor(StandardColor(kDarkGray));
            both(text);
        }
    }
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
}

// Paints the whole menu in place of QMenu's own painting, which is not called: background and
// frame first, then the items that touch the damaged region.
void COwnerDrawMenu::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    CPainterDC dc(&painter);
    dc.SelectFont(MenuFont());
    dc.SetBkColor(ToRGB(colours.color(QPalette::Window)));
    dc.SetTextColor(ToRGB(colours.color(QPalette::Text)));
    for (std::size_t i = 0; i < mActions.size(); ++i)
    {
        QAction* action = mActions[i];
        const QRect area = actionGeometry(action);
        if (!action->isVisible() || !area.isValid() || !event->region().intersects(area))
            continue;
        PlatformDrawItem item;
        item.dc = &dc;
        // QRect's right and bottom are the last pixels inside, while the item's rectangle ends one
        // past them: an area at left 0 and 100 wide has right() 99, and 100 is passed on.
        item.item = PlatformRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        // Relies on the record and the action having the same index.
        item.itemData = mRecords[i].itemID;
        if (activeAction() == action && !action->isSeparator())
            item.state |= PlatformDrawItem::ODS_SELECTED;
        if (!action->isEnabled())
            item.state |= PlatformDrawItem::ODS_DISABLED | PlatformDrawItem::ODS_GRAYED;
        DrawItem(item);
        // Drawn after DrawItem has restored the colours, so the arrow takes the menu's normal text
        // colour.
        if (action->menu())
        {
            // The submenu arrow, which the menu draws beside an owner-drawn item.
            const int x = area.right() - kItemMargin / 2 - 2;
            const int y = area.center().y();
            dc.FillPolygonSmooth({GIntPoint{x, y - 4}, GIntPoint{x + 4, y}, GIntPoint{x, y + 4}},
                                 dc.GetTextColor());
        }
    }
}

void COwnerDrawMenu::actionEvent(QActionEvent* event)
{
    // The base class comes first, so the menu's own layout knows of the change before the mirror
    // is updated.
    QMenu::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
    {
        if (mMirror)
            mMirror->insertAction(event->before(), event->action());
    }
    else if (event->type() == QEvent::ActionRemoved)
    {
        if (mMirror)
            mMirror->removeAction(event->action());
        // The flag is set while InsertItem and DeleteMenu work, as they keep the vectors in step
        // themselves.
        if (!mChanging)
        {
            // Qt took the item away (its submenu was deleted): its record goes too.
            const auto found = std::find(mActions.begin(), mActions.end(), event->action());
            if (found != mActions.end())
            {
                // The record must go first: its index is computed from the iterator, which the
                // erase on the next line makes invalid.
                mRecords.erase(mRecords.begin() + (found - mActions.begin()));
                mActions.erase(found);
            }
        }
    }
}
