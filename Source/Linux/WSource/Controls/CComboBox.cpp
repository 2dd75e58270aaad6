/*
 * Leads both places where a combo box shows entries, the open list through a delegate and the
 * closed field through paintEvent, to one virtual DrawItem. Each path wraps its painter in a
 * device context, sets colours from the palette and fills a record with rectangle, index and
 * state. Derived lists can then use the shared scheme: CheckItem tests the record,
 * IsRightPlacement gives the text's side, and BeginSampleEntry and EndSampleEntry enclose the
 * drawing of the sample.
 */
#include "CComboBox.h"

#include "CPainterDC.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace
{
PlatformRGB ToRGB(const QColor& color)
{
    return PlatformRGB{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                       static_cast<std::uint8_t>(color.blue())};
}

// The open list's entries go to the box's DrawItem.
class OwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit OwnerDrawDelegate(CComboBox* combo) : QStyledItemDelegate(combo), mCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view uses one painter for its rows, so whatever DrawItem changes in it must be put
        // back before the next row.
        painter->save();
        CPainterDC dc(painter);
        WUtils::PrepareControlDC(mCombo, &dc);
        const QPalette& palette = mCombo->palette();
        dc.SetBkColor(ToRGB(palette.color(QPalette::Base)));
        dc.SetTextColor(ToRGB(palette.color(QPalette::Text)));
        PlatformDrawItem item;
        item.dc = &dc;
        // QRect's right() and bottom() name the last pixel inside, while PlatformRect ends one
        // past it: left 0 and width 100 give right() 99 and 100 here.
        item.item = PlatformRect{option.rect.left(), option.rect.top(), option.rect.right() + 1,
                                 option.rect.bottom() + 1};
        item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
        item.itemID = static_cast<unsigned>(index.row());
        if (option.state & QStyle::State_Selected)
            item.state |= PlatformDrawItem::ODS_SELECTED;
        if (!(option.state & QStyle::State_Enabled))
            item.state |= PlatformDrawItem::ODS_DISABLED;
        mCombo->DrawItem(item);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), mCombo->GetItemHeight());
    }

private:
    CComboBox* mCombo;
};
} // namespace

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    // The box is also the delegate's parent, so Qt deletes the delegate with it.
    setItemDelegate(new OwnerDrawDelegate(this));
}

CComboBox::~CComboBox() = default;

void CComboBox::DrawItem(const PlatformDrawItem&) {}

void CComboBox::MeasureItem(PlatformMeasureItem*) {}

int CComboBox::GetItemHeight()
{
    PlatformMeasureItem measure;
    // The preset holds unless an override changes it: a font 16 pixels high gives entries of 18.
    measure.itemHeight = static_cast<unsigned>(fontMetrics().height() + 2);
    MeasureItem(&measure);
    return static_cast<int>(measure.itemHeight);
}

void CComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style is left the frame and the arrow; text and icon are blanked because DrawItem fills
    // the field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);

    CPainterDC dc(&painter);
    WUtils::PrepareControlDC(this, &dc);
    dc.SetBkColor(ToRGB(palette().color(QPalette::Base)));
    PlatformDrawItem item;
    item.dc = &dc;
    item.item = PlatformRect{field.left(), field.top(), field.right() + 1, field.bottom() + 1};
    item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
    // Without a selection currentIndex() is -1, which turns into the largest unsigned value, so an
    // override's upper-bound test on itemID drops this case as well.
    item.itemID = static_cast<unsigned>(currentIndex());
    item.state = ODS_COMBOBOXEDIT;
    // While the list is open its entries carry the highlight, so the field counts as selected only
    // with the focus and a closed list.
    if (hasFocus() && !(view() && view()->isVisible()))
        item.state |= PlatformDrawItem::ODS_SELECTED | PlatformDrawItem::ODS_FOCUS;
    if (!isEnabled())
        item.state |= PlatformDrawItem::ODS_DISABLED;
    // Keeps a wide text or sample from painting over the frame and the arrow.
    dc.IntersectClipRect(item.item);
    DrawItem(item);
}

bool CComboBox::IsRightPlacement(PlacementChoice& choice)
{
    // A new choice has generation -1 and the counter starts at 0, so the first call reads the
    // text. Later calls reuse the answer until the counter is raised.
    if (choice.generation != sPlacementGeneration)
    {
        choice.right = GTextUtils::GetStringByKey(L"ZUZI_TEXT_JUSTIFICATION_DEFAULT") == L"left";
        choice.generation = sPlacementGeneration;
    }
    return choice.right;
}

bool CComboBox::CheckItem(const PlatformDrawItem& item, const char* function)
{
    // The assertion comes first, so a record of the wrong type is reported even when its device
    // context is null.
    return GUtils::Assert(item.ctlType == PlatformDrawItem::ODT_COMBOBOX, __FILE__, function, __LINE__,
                          L"not a list's entry") &&
           item.dc != nullptr;
}

void CComboBox::BeginSampleEntry(const PlatformDrawItem& item, const std::wstring& text, bool right,
                                 PlatformRGB* savedText, PlatformRGB* savedBack)
{
    CDC* dc = item.dc;
    *savedText = dc->GetTextColor();
    *savedBack = dc->GetBkColor();
    const QPalette& colors = palette();
    // Selected is tested before disabled, so an entry that is both gets the highlight. The Active
    // colour group is named so that the highlight looks the same in an inactive window.
    if (item.state & PlatformDrawItem::ODS_SELECTED)
    {
        dc->SetTextColor(ToRGB(colors.color(QPalette::Active, QPalette::HighlightedText)));
        dc->SetBkColor(ToRGB(colors.color(QPalette::Active, QPalette::Highlight)));
        WUtils::FillSolidRect(dc, item.item, ToRGB(colors.color(QPalette::Active, QPalette::Highlight)));
    }
    else
    {
        if (item.state & PlatformDrawItem::ODS_DISABLED)
            dc->SetTextColor(ToRGB(colors.color(QPalette::Disabled, QPalette::Text)));
        // The ground is the context's background colour, so the caller of DrawItem must have set
        // it, as both paint paths do.
        WUtils::FillSolidRect(dc, item.item, dc->GetBkColor());
    }
    // The text is drawn before the sample, so where a long name reaches the sample's place, the
    // sample is painted over it.
    const unsigned placement = right ? WUtils::DT_RIGHT : WUtils::DT_LEFT;
    WUtils::DrawTextW(dc, text, item.item, placement | WUtils::DT_VCENTER | WUtils::DT_SINGLELINE, false);
}

void CComboBox::EndSampleEntry(const PlatformDrawItem& item, const PlatformRGB& savedText,
                               const PlatformRGB& savedBack)
{
    item.dc->SetTextColor(savedText);
    item.dc->SetBkColor(savedBack);
}
