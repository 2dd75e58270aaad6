/*
 * Keeps the toolbar's items in a vector and mirrors them into QToolBar actions. SetButtons lays
 * down blank items, SetButtonInfo fills them, ShowItem makes the action again and ApplyItemLook
 * copies text, icon and state onto it. Mouse moves over the bare toolbar and over its buttons both
 * end in OnMouseMove, which starts the hover timer; OnTimer then turns the rested point into an
 * item index and looks up the tip key at that index. Pictures go the order CreateImageLists,
 * AddImageToList, ApplyImageLists, and icons are built from them when first needed. The button and
 * separator counts are kept apart from the items, so whoever builds the buttons must keep the two
 * in step.
 */
#include "CWinSmartToolbar.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <QAction>
#include <QActionEvent>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

namespace
{
// The picture with its light grey pixels see-through.
QImage Masked(const QImage& picture)
{
    // ARGB32 gives one plain 32-bit word per pixel with colours not multiplied by alpha, which the
    // word-by-word comparison below relies on.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The match is exact and ignores alpha: a pixel of 192, 192, 192 becomes fully transparent,
    // while one of 191, 192, 192 stays as it is.
    const QRgb key = qRgb(CWinSmartToolbar::kMaskGrey, CWinSmartToolbar::kMaskGrey, CWinSmartToolbar::kMaskGrey);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                line[x] = 0;
    }
    return image;
}

// Set on the action and on its button; eventFilter reads it from the button to get back from a
// mouse press to the item.
const char* const kItemIndexProperty = "toolbarItemIndex";
} // namespace

CWinSmartToolbar::CWinSmartToolbar(QWidget* parent)
    : QToolBar(parent), mArrowMenu(std::make_unique<QMenu>())
{
    // Read once. Without a primary screen the width stays 0, and ShowTextLabels then answers
    // false.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mScreenWidth = screen->geometry().width();
    // The tip's points are this toolbar's.
    mToolTip.Create(this);
    mHoverTimer.setInterval(kHoverDelayMs);
    // Never before the 500 ms are up.
    mHoverTimer.setTimerType(Qt::PreciseTimer);
    // The timer repeats by itself, so OnTimer has to stop it to get one tip per rest of the mouse.
    QObject::connect(&mHoverTimer, &QTimer::timeout, this, [this] { OnTimer(kHoverTimerID); });
    setMovable(false);
    setFloatable(false);
    // Without tracking Qt sends moves only while a mouse button is held, and no tip would ever be
    // timed over the bare toolbar.
    setMouseTracking(true);
}

CWinSmartToolbar::~CWinSmartToolbar()
{
    mHoverTimer.stop();
    // The actions go with the toolbar; the items only point at them.
    mItems.clear();
}

// --- Creation ---

bool CWinSmartToolbar::Create(QWidget* parent, int controlID)
{
    // A null parent leaves the present one. Qt hides a widget that changes its parent, so the
    // toolbar must be shown again afterwards.
    if (parent && parentWidget() != parent)
        setParent(parent);
    mControlID = controlID;
    return OnCreate() == 0;
}

// The widget exists once it is constructed, so there is nothing left to fail here. An override
// that answers false makes OnCreate return -1 and Create return false.
bool CWinSmartToolbar::CreateBase()
{
    return true;
}

int CWinSmartToolbar::OnCreate()
{
    if (!CreateBase())
        return -1;
    // The control's font with a cell height of 13.
    QFont own = font();
    own.setPixelSize(kFontHeight);
    setFont(own);
    return 0;
}

// --- The derived toolbars' work ---

void CWinSmartToolbar::UpdateButtons() {}

bool CWinSmartToolbar::BuildButtons()
{
    // An override that does not call this one must clear the flag itself, or NeedsBuild keeps
    // answering true.
    SetNeedsBuild(false);
    return false;
}

void CWinSmartToolbar::OnMouseMove(unsigned, const QPoint& point)
{
    // A move event that repeats the same point must not hide a tip already showing or start the
    // wait again.
    if (point == mLastMousePoint)
        return;
    mHoverTimer.stop();
    mToolTip.HideToolTip();
    mLastMousePoint = point;
    // Kept in screen coordinates because the toolbar hears no more moves once the mouse has left
    // it; OnTimer compares this with the cursor's place at that time.
    mHoverCursor = GetCursorScreenPos();
    mHoverTimer.start(kHoverDelayMs);
}

void CWinSmartToolbar::OnTimer(int timerID)
{
    if (timerID != kHoverTimerID)
        return;
    mHoverTimer.stop();
    mToolTip.HideToolTip();
    // Only a mouse that has not moved since (and so not left) shows a tip.
    if (GetCursorScreenPos() != mHoverCursor)
        return;
    // Tip keys are matched to items by position, so separators need an entry too, which may be
    // empty. With a button, a separator and a button, the second button takes key 2.
    const int hit = HitTest(mLastMousePoint);
    if (hit < 0 || hit >= static_cast<int>(mToolTipKeys.size()))
        return;
    const std::wstring& key = mToolTipKeys[static_cast<std::size_t>(hit)];
    if (key.empty())
        return;
    mToolTip.SetToolTipText(GTextUtils::GetStringByKey(key.c_str()), mLastMousePoint.x(), mLastMousePoint.y());
}

QPoint CWinSmartToolbar::GetCursorScreenPos() const
{
    return QCursor::pos();
}

void CWinSmartToolbar::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(static_cast<unsigned>(event->buttons()), event->position().toPoint());
    QToolBar::mouseMoveEvent(event);
}

// Watches the buttons on the toolbar's behalf. Answering true keeps the event from the button,
// answering false lets the button handle it as usual.
bool CWinSmartToolbar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || button->parentWidget() != this)
        return QToolBar::eventFilter(watched, event);
    switch (event->type())
    {
    case QEvent::ToolTip:
        // The toolbar shows its own tips.
        return true;
    case QEvent::MouseMove:
    {
        auto* move = static_cast<QMouseEvent*>(event);
        // The button reports points from its own corner. For a button at x 40, a move at x 5
        // becomes 45, the same coordinates that mouseMoveEvent passes on and HitTest expects.
        OnMouseMove(static_cast<unsigned>(move->buttons()), button->mapTo(this, move->position().toPoint()));
        return false;
    }
    // Qt sends a double-click in place of the second press of a fast pair, so both must be caught
    // or that second press on the arrow would go to the button.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    {
        // The arrow of a drop-down button tells the frame; the button keeps its command.
        const QVariant index = button->property(kItemIndexProperty);
        if (!index.isValid())
            return false;
        // A negative index turns into a huge unsigned number, so the one comparison below rejects
        // it as well as one past the end.
        const std::size_t at = static_cast<std::size_t>(index.toInt());
        if (at >= mItems.size() || !(mItems[at].style & BTNS_DROPDOWN))
            return false;
        // The style is asked for the arrow's place, as its width depends on the style.
        // MenuButtonPopup must be set, since it is what makes the style split the button into a
        // command part and an arrow.
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        const QRect arrow =
            button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
        auto* press = static_cast<QMouseEvent*>(event);
        if (!arrow.contains(press->position().toPoint()))
            return false;
        // The press ends here, so the button neither goes down nor opens the empty menu that is
        // set on it just to get an arrow.
        OnDropDown(mItems[at].id);
        return true;
    }
    default:
        return false;
    }
}

void CWinSmartToolbar::actionEvent(QActionEvent* event)
{
    // The base class goes first because it makes the button; before that, widgetForAction would
    // find nothing.
    QToolBar::actionEvent(event);
    // Each button made for an item reports its mouse to the toolbar.
    if (event->type() != QEvent::ActionAdded)
        return;
    // The cast gives null for a separator's widget. ShowItem makes a new action and so a new
    // button each time, which is why the filter is installed here and not once at the start.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action())))
    {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
}

void CWinSmartToolbar::OnDropDown(int id)
{
    if (mDropDownHandler)
        mDropDownHandler(id);
}

// --- Picture lists ---

void CWinSmartToolbar::CreateImageLists(int width, int height, unsigned flags, int initialCount)
{
    for (ImageList* list : {&mNormalImages, &mHotImages, &mDisabledImages})
    {
        list->created = true;
        list->width = width;
        list->height = height;
        list->flags = flags | ILC_MASK;
        list->images.clear();
        // Room is reserved but the lists stay empty, so the first pictures added get index 0. A
        // negative count is raised to 0, as it would otherwise turn into an enormous size.
        list->images.reserve(static_cast<std::size_t>(std::max(0, initialCount)));
    }
    // Icons are cached by picture index, and the same indices will now stand for other pictures.
    mIcons.clear();
}

QImage CWinSmartToolbar::LoadToolbarPicture(int pictureID)
{
    QImage picture;
    picture.load(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/" + std::to_wstring(pictureID) +
                                         L".png"));
    return picture;
}

int CWinSmartToolbar::AddImageToList(int normalID, int hotID, int disabledID)
{
    const int ids[3] = {normalID, hotID, disabledID};
    ImageList* lists[3] = {&mNormalImages, &mHotImages, &mDisabledImages};
    // The three lists always grow together, so the size before adding is the new index in each of
    // them.
    const int index = static_cast<int>(mNormalImages.images.size());
    for (int k = 0; k < 3; ++k)
    {
        ImageList& list = *lists[k];
        QImage picture = LoadToolbarPicture(ids[k]);
        if (picture.isNull())
        {
            // One missing or damaged picture file must not stop the program:
            // the button goes without it.
            GUtils::Trace(L"The toolbar picture " + std::to_wstring(ids[k]) +
                              L" could not be loaded; an empty picture takes its place\n",
                          __FILE__, "CWinSmartToolbar::AddImageToList", __LINE__);
            // At least one pixel each way, because an image of size 0 is a null image and would
            // give no usable picture.
            picture = QImage(std::max(1, list.width), std::max(1, list.height), QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        else
            picture = Masked(picture);
        if (list.width > 0 && list.height > 0 && picture.size() != QSize(list.width, list.height))
        {
            // A picture of another size keeps its middle: a wide picture
            // gives a square list its centre.
            QImage fitted(list.width, list.height, QImage::Format_ARGB32);
            fitted.fill(Qt::transparent);
            QPainter painter(&fitted);
            // A 40 by 20 picture in a 20 by 20 list is drawn at x (20 - 40) / 2 = -10, so its
            // columns 10 to 29 remain. A 16 by 16 one is drawn at 2, 2 and gets a clear margin of
            // 2 pixels.
            painter.drawImage(QPoint((list.width - picture.width()) / 2, (list.height - picture.height()) / 2),
                              picture);
            painter.end();
            picture = fitted;
        }
        list.images.push_back(picture);
    }
    return index;
}

void CWinSmartToolbar::ApplyImageLists()
{
    // Must be set before the loop: ApplyItemLook gives out no icons until it is true. Items set up
    // earlier get their pictures here.
    mImagesApplied = true;
    setIconSize(QSize(mNormalImages.width, mNormalImages.height));
    for (int i = 0; i < static_cast<int>(mItems.size()); ++i)
        ApplyItemLook(i);
}

// --- Items and widths ---

void CWinSmartToolbar::CountButton()
{
    ++mButtonCount;
    mLayoutChanged = true;
}

void CWinSmartToolbar::UncountButton()
{
    // Stops at 0, so an extra call cannot make the ideal width shrink below what the other parts
    // need.
    mButtonCount = std::max(0, mButtonCount - 1);
    mLayoutChanged = true;
}

void CWinSmartToolbar::CountSeparator()
{
    ++mSeparatorCount;
    mLayoutChanged = true;
}

void CWinSmartToolbar::SetExtraWidth(int pixels)
{
    mExtraWidth = pixels;
    mLayoutChanged = true;
}

void CWinSmartToolbar::ResetCounts()
{
    mButtonCount = 0;
    mSeparatorCount = 0;
    mExtraWidth = 0;
    mLayoutChanged = true;
}

bool CWinSmartToolbar::ShowTextLabels() const
{
    return mShowLabels && mScreenWidth > 800;
}

void CWinSmartToolbar::SetLargeButtons(bool large)
{
    // Just the settings change here; existing lists and buttons keep their size until they are
    // built again. Labels are switched off, so a caller who wants them must set mShowLabels after
    // this call.
    mLargeButtons = large;
    mImageWidth = large ? 32 : 20;
    mImageHeight = large ? 32 : 20;
    mSeparatorWidth = 6;
    mShowLabels = false;
    mNeedsBuild = true;
}

void CWinSmartToolbar::SetMenus(const ItemList* items)
{
    // The pointer alone is kept, so the list must outlive its use by the toolbar.
    mMenus = items;
    mNeedsBuild = true;
}

int CWinSmartToolbar::GetButtonWidth() const
{
    // Only -1 means that no width is stored; a stored 0 is used as it is.
    return mStoredButtonWidth != -1 ? mStoredButtonWidth : GetButtonSize().width();
}

int CWinSmartToolbar::GetButtonHeight() const
{
    return static_cast<std::int16_t>(GetButtonSize().height());
}

int CWinSmartToolbar::GetIdealWidth() const
{
    // Ten buttons of 27 pixels, two separators of 6 and an extra width of 50 give 270 + 12 + 50 +
    // 10 = 342.
    return GetButtonWidth() * mButtonCount + mSeparatorWidth * mSeparatorCount + mExtraWidth + mButtonCount;
}

void CWinSmartToolbar::SetBandWidth(int width)
{
    // The frame sets the width after every command: the same width asks
    // for no new layout (the buttons' own changes ask for theirs).
    if (width == mBandWidth)
        return;
    mBandWidth = width;
    // Makes the surrounding layout ask for sizeHint again, where the new band width takes effect.
    updateGeometry();
}

QSize CWinSmartToolbar::sizeHint() const
{
    QSize size = QToolBar::sizeHint();
    // The band width can only raise the hint: with buttons that need 250, a band of 300 gives 300
    // and one of 200 still gives 250.
    if (mBandWidth > size.width())
        size.setWidth(mBandWidth);
    return size;
}

// --- The control ---

void CWinSmartToolbar::SetButtons(int count)
{
    clear();
    mItems.clear();
    // New items are measured anew.
    mButtonSize = QSize();
    // Each item is shown as soon as it is added, so ShowItem finds no later action and appends. A
    // count of 0 or less leaves the toolbar empty.
    for (int i = 0; i < count; ++i)
    {
        mItems.push_back(Item());
        ShowItem(i);
    }
    UpdateButtonStyle();
}

void CWinSmartToolbar::SetButtonInfo(int index, int id, unsigned style, int imageOrWidth)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    Item& item = mItems[static_cast<std::size_t>(index)];
    item.id = id;
    item.style = style;
    // The last argument has two meanings: 8 with the separator style is a width of 8 and no
    // picture, while 8 with a button style is picture 8 and no width.
    item.image = (style & TBSTYLE_SEP) ? -1 : imageOrWidth;
    item.width = (style & TBSTYLE_SEP) ? imageOrWidth : 0;
    // A button given anew shows in its plain state.
    item.hidden = false;
    item.enabled = true;
    // A full ShowItem is needed, as the kind of widget and the command that is sent are both fixed
    // when the action is made.
    ShowItem(index);
}

void CWinSmartToolbar::SetButtonText(int index, const std::wstring& text)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    mItems[static_cast<std::size_t>(index)].text = text;
    ApplyItemLook(index);
    UpdateButtonStyle();
}

// The calls that take a command look it up here, so of two items with the same command they reach
// the first. Blank items have command 0, so looking up 0 can find one of them.
int CWinSmartToolbar::CommandToIndex(int id) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool CWinSmartToolbar::IsButtonHidden(int id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && mItems[static_cast<std::size_t>(index)].hidden;
}

void CWinSmartToolbar::HideButton(int id, bool hide)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return;
    Item& item = mItems[static_cast<std::size_t>(index)];
    // The frame brings every button up to date after each command: one in
    // the state asked keeps its look.
    if (item.hidden == hide && !(item.style & TBSTYLE_SEP) && item.action && item.action->isVisible() == !hide)
        return;
    // The item holds the state and the action merely shows it, so the item changes first; that way
    // the state also survives when ShowItem makes a new action.
    item.hidden = hide;
    ApplyItemLook(index);
}

bool CWinSmartToolbar::IsButtonEnabled(int id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && mItems[static_cast<std::size_t>(index)].enabled;
}

void CWinSmartToolbar::EnableButton(int id, bool enable)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return;
    Item& item = mItems[static_cast<std::size_t>(index)];
    if (item.enabled == enable && item.action && item.action->isEnabled() == enable)
        return;
    item.enabled = enable;
    ApplyItemLook(index);
}

unsigned CWinSmartToolbar::GetButtonStyle(int id) const
{
    const int index = CommandToIndex(id);
    // An unknown command gives 0, which is also the style of a plain button, so the answer alone
    // cannot tell the two apart.
    return index < 0 ? 0u : mItems[static_cast<std::size_t>(index)].style;
}

void CWinSmartToolbar::SetButtonStyle(int id, unsigned style)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return;
    mItems[static_cast<std::size_t>(index)].style = style;
    // The new style may turn a button into a separator or back, which needs a new action. Unlike
    // SetButtonInfo, this keeps the hidden and enabled states.
    ShowItem(index);
}

QSize CWinSmartToolbar::GetButtonSize() const
{
    // A size from SetButtonSize wins over any measuring until SetButtons clears it.
    if (mButtonSize.isValid())
        return mButtonSize;
    // What the widest and tallest button needs; before any, the pictures
    // with the platform's border.
    QSize size(mImageWidth + 7, mImageHeight + 6);
    if (mNormalImages.created)
        size = QSize(mNormalImages.width + 7, mNormalImages.height + 6);
    for (const Item& item : mItems)
        if (!(item.style & TBSTYLE_SEP) && item.action)
            if (QWidget* widget = widgetForAction(item.action))
            {
                // A drop-down button's arrow is not part of the button size.
                QSize needed = widget->sizeHint();
                // With width 0 the button still counts for the height, since expandedTo takes the
                // larger value of each direction separately.
                if (item.style & BTNS_DROPDOWN)
                    needed.setWidth(0);
                size = size.expandedTo(needed);
            }
    return size;
}

void CWinSmartToolbar::SetButtonSize(int width, int height)
{
    mButtonSize = QSize(width, height);
    for (int i = 0; i < static_cast<int>(mItems.size()); ++i)
        ApplyItemLook(i);
}

int CWinSmartToolbar::HitTest(const QPoint& point) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const Item& item = mItems[i];
        if ((item.style & TBSTYLE_SEP) || item.hidden || !item.action)
            continue;
        // The geometry is in toolbar coordinates, like the points OnMouseMove stores. The result
        // is an index into the items, not a command.
        if (actionGeometry(item.action).contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

QRect CWinSmartToolbar::GetItemRectByID(int id) const
{
    const int index = CommandToIndex(id);
    if (index < 0 || !mItems[static_cast<std::size_t>(index)].action)
        return QRect();
    return actionGeometry(mItems[static_cast<std::size_t>(index)].action);
}

QToolButton* CWinSmartToolbar::GetButtonWidget(int id) const
{
    const int index = CommandToIndex(id);
    if (index < 0 || !mItems[static_cast<std::size_t>(index)].action)
        return nullptr;
    return qobject_cast<QToolButton*>(widgetForAction(mItems[static_cast<std::size_t>(index)].action));
}

void CWinSmartToolbar::ShowItem(int index)
{
    Item& item = mItems[static_cast<std::size_t>(index)];
    // The action after it keeps the item's place.
    QAction* before = nullptr;
    // Finds the nearest later item that has an action, to insert in front of it. When there is
    // none the pointer stays null and insertAction appends.
    for (std::size_t next = static_cast<std::size_t>(index) + 1; next < mItems.size() && !before; ++next)
        before = mItems[next].action;
    if (item.action)
    {
        removeAction(item.action);
        delete item.action;
        item.action = nullptr;
    }
    auto* action = new QAction(this);
    // Must come before insertAction, because the toolbar chooses between a separator and a button
    // when the action is added.
    if (item.style & TBSTYLE_SEP)
        action->setSeparator(true);
    action->setProperty(kItemIndexProperty, index);
    item.action = action;
    insertAction(before, action);
    if (!(item.style & TBSTYLE_SEP))
    {
        // Copied by value, since the item may move or go while the connection lives on. A changed
        // command therefore takes effect only through a new ShowItem.
        const int id = item.id;
        // A button's command reaches the frame like a menu command.
        QObject::connect(action, &QAction::triggered, this,
                         [this, id]
                         {
                             if (mCommandHandler)
                                 mCommandHandler(id);
                         });
    }
    // Comes after the insertion, as the button that ApplyItemLook sets up does not exist before
    // it.
    ApplyItemLook(index);
}

void CWinSmartToolbar::ApplyItemLook(int index)
{
    Item& item = mItems[static_cast<std::size_t>(index)];
    QAction* action = item.action;
    if (!action)
        return;
    // Items the control holds but nobody placed show nothing.
    const bool empty = (item.style & TBSTYLE_SEP) && item.id == 0 && item.width == 0;
    // An item fresh from SetButtons is a separator with command 0 and width 0 and stays invisible;
    // given a width of 6 it appears.
    action->setVisible(!item.hidden && !empty);
    if (item.style & TBSTYLE_SEP)
        return;
    action->setEnabled(item.enabled);
    action->setText(QString::fromStdWString(item.text));
    action->setData(item.id);
    // Without a valid picture index the action keeps whatever icon it has, which is none when it
    // was just made.
    if (mImagesApplied && item.image >= 0 && item.image < static_cast<int>(mNormalImages.images.size()))
    {
        const QIcon& icon = IconOfImage(static_cast<std::size_t>(item.image));
        // An action given an icon again lays its toolbar out again.
        if (action->icon().cacheKey() != icon.cacheKey())
            action->setIcon(icon);
    }
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
    {
        button->setProperty(kItemIndexProperty, index);
        if (item.style & BTNS_DROPDOWN)
        {
            // All drop-down buttons share this one empty menu. eventFilter takes presses on the
            // arrow before the button can open it.
            button->setMenu(mArrowMenu.get());
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        else
        {
            button->setMenu(nullptr);
            button->setPopupMode(QToolButton::DelayedPopup);
        }
        if (mButtonSize.isValid())
        {
            // A drop-down button is wider by its arrow.
            int width = mButtonSize.width();
            // A set width of 27 becomes 27 + 13 = 40, as the half is rounded down.
            if (item.style & BTNS_DROPDOWN)
                width += width / 2;
            button->setFixedSize(width, mButtonSize.height());
        }
    }
}

// The index must lie within the normal list, which ApplyItemLook checks first. The reference is
// good only until the cache grows or is cleared, so use it at once.
const QIcon& CWinSmartToolbar::IconOfImage(std::size_t at)
{
    if (mIcons.size() < mNormalImages.images.size())
        mIcons.resize(mNormalImages.images.size());
    QIcon& icon = mIcons[at];
    // A null icon marks a cache entry not yet made; resizing adds such entries and leaves the
    // finished ones in place.
    if (!icon.isNull())
        return icon;
    icon.addPixmap(QPixmap::fromImage(mNormalImages.images[at]), QIcon::Normal);
    // Qt shows the Active picture while the mouse is over an enabled button.
    if (at < mHotImages.images.size())
        icon.addPixmap(QPixmap::fromImage(mHotImages.images[at]), QIcon::Active);
    if (at < mDisabledImages.images.size())
    {
        // The disabled picture greyed as the platform draws disabled pictures.
        QStyleOption option;
        const QPixmap greyed =
            style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(mDisabledImages.images[at]), &option);
        // Stored as the Disabled picture so that Qt uses it instead of greying the normal one by
        // itself.
        icon.addPixmap(greyed, QIcon::Disabled);
    }
    return icon;
}

void CWinSmartToolbar::UpdateButtonStyle()
{
    // The style holds for the whole toolbar: a single item with text puts every button into the
    // layout with room for text under the icon.
    const bool anyText = std::any_of(mItems.begin(), mItems.end(), [](const Item& item) { return !item.text.empty(); });
    setToolButtonStyle(anyText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}
