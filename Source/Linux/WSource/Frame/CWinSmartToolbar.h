// The base of the application's toolbars: three picture lists (normal, hot,
// disabled) filled from the program's numbered pictures, small (20 pixels)
// or large (32 pixels) buttons, its own tips (the text of a button's string
// key after the mouse rests 500 ms on it, in the application's tooltip
// window), and the counts from which the main frame sizes the toolbar's
// band. A derived toolbar builds its buttons (BuildButtons) and brings their
// states up to date (UpdateButtons).
//
// The items of the control are kept here as the platform toolbar keeps them
// (command, style, picture, text, hidden and enabled state), each shown by
// one action of the QToolBar. User-interface thread only.
#pragma once

#include "CWinToolTipWnd.h"

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
struct SToolBarItem;

class CWinSmartToolbar : public QToolBar
{
public:
    using ItemList = std::vector<std::unique_ptr<SToolBarItem>>;

    static constexpr int kHoverTimerID = 411;
    static constexpr int kHoverDelayMs = 500;
    // The toolbar's own font: a cell height of 13 pixels.
    static constexpr int kFontHeight = 13;
    // Picture pixels of this colour are see-through.
    static constexpr int kMaskGrey = 192;
    // The framework's standard toolbar id.
    static constexpr int kStandardToolbarID = 59392;
    // Item styles.
    enum : unsigned
    {
        TBSTYLE_BUTTON = 0x00,
        TBSTYLE_SEP = 0x01,
        BTNS_DROPDOWN = 0x08
    };
    // Extended style: drop-down buttons draw their arrow apart.
    static constexpr unsigned TBSTYLE_EX_DRAWDDARROWS = 0x01;
    // Picture-list flags.
    enum : unsigned
    {
        ILC_MASK = 0x0001,
        ILC_COLOR24 = 0x0018
    };

    // One picture list: the size of its pictures, its flags and its pictures.
    struct ImageList
    {
        bool created = false;
        int width = 0;
        int height = 0;
        unsigned flags = 0;
        std::vector<QImage> images;
    };
    // One item of the control.
    struct Item
    {
        int id = 0;
        unsigned style = TBSTYLE_SEP;
        int image = -1;
        // A separator's width in pixels.
        int width = 0;
        std::wstring text;
        bool hidden = false;
        bool enabled = true;
        QAction* action = nullptr;
    };

    explicit CWinSmartToolbar(QWidget* parent = nullptr);
    ~CWinSmartToolbar() override;
    CWinSmartToolbar(const CWinSmartToolbar&) = delete;
    CWinSmartToolbar& operator=(const CWinSmartToolbar&) = delete;

    // --- Creation ---
    // Makes the toolbar's window in the parent with the control id (the
    // platform creation, then OnCreate); false when it could not be made.
    bool Create(QWidget* parent, int controlID);
    // The base creation, then the toolbar's own font; -1 when the base
    // creation failed.
    int OnCreate();
    int GetControlID() const { return mControlID; }

    // --- The derived toolbars' work ---
    // Brings the buttons' states in line with the application: nothing here.
    virtual void UpdateButtons();
    // Makes the pictures and items; here only clears the needs-build flag
    // and answers false.
    virtual bool BuildButtons();
    // The mouse moved to the point (toolbar coordinates).
    virtual void OnMouseMove(unsigned flags, const QPoint& point);
    // A window timer of the toolbar fired.
    virtual void OnTimer(int timerID);

    // --- Picture lists ---
    // Makes the three lists with the size and flags (ILC_MASK added) and
    // room for the count; they are emptied.
    void CreateImageLists(int width, int height, unsigned flags, int initialCount);
    // Loads the three numbered pictures and adds one to each list (normal,
    // hot, disabled), light grey becoming see-through. A picture that
    // cannot be loaded is traced and an empty picture of the list's size
    // takes its place, so that the later indices stay right. The index of
    // the new pictures.
    int AddImageToList(int normalID, int hotID, int disabledID);
    // Hands the lists to the control: each button shows its pictures.
    void ApplyImageLists();
    const ImageList& GetNormalImages() const { return mNormalImages; }
    const ImageList& GetHotImages() const { return mHotImages; }
    const ImageList& GetDisabledImages() const { return mDisabledImages; }
    // The numbered picture as a file of the support folder; a null image
    // when there is none or it cannot be read.
    static QImage LoadToolbarPicture(int pictureID);

    // --- Items and widths ---
    void SetItemCount(int count) { mItemCount = count; }
    int GetItemCount() const { return mItemCount; }
    void CountButton();
    void UncountButton();
    void CountSeparator();
    void SetExtraWidth(int pixels);
    int GetButtonCount() const { return mButtonCount; }
    int GetSeparatorCount() const { return mSeparatorCount; }
    int GetExtraWidth() const { return mExtraWidth; }
    void ClearToolTipKeys() { mToolTipKeys.clear(); }
    void AddToolTipKey(const std::wstring& key) { mToolTipKeys.push_back(key); }
    const std::vector<std::wstring>& GetToolTipKeys() const { return mToolTipKeys; }
    // Labels are on and the screen is wider than 800 pixels.
    bool ShowTextLabels() const;
    int GetSeparatorWidth() const { return mSeparatorWidth; }
    int GetImageWidth() const { return mImageWidth; }
    int GetImageHeight() const { return mImageHeight; }
    bool HasLargeButtons() const { return mLargeButtons; }

    // --- Sizing and state, for the frame ---
    // 32 or 20 pixel pictures; the labels flag is cleared and a build is due.
    void SetLargeButtons(bool large);
    void SetMenus(const ItemList* items);
    const ItemList* GetMenus() const { return mMenus; }
    bool NeedsBuild() const { return mNeedsBuild; }
    void SetNeedsBuild(bool needs) { mNeedsBuild = needs; }
    bool IsLayoutChanged() const { return mLayoutChanged; }
    void SetLayoutChanged(bool changed) { mLayoutChanged = changed; }
    // The stored width when there is one, else the control's.
    int GetButtonWidth() const;
    int GetButtonHeight() const;
    // Buttons times their width, separators times theirs, the extra width
    // and a pixel per button.
    int GetIdealWidth() const;

    // The width of the toolbar's band, which the frame sets from the ideal
    // width; the toolbar asks for that much room (more when its buttons
    // need it) and can still be squeezed with its window.
    void SetBandWidth(int width);
    int GetBandWidth() const { return mBandWidth; }
    QSize sizeHint() const override;

    // Written by the frame and the derived toolbars.
    int mBandIndex = -1;
    int mStoredButtonWidth = -1;
    bool mShowLabels = false;
    // The primary screen's width when the toolbar was made.
    int mScreenWidth = 0;

    // --- The control (the platform toolbar's operations) ---
    // count empty items (separators of no width) in place of the old ones.
    void SetButtons(int count);
    // The item at the index takes the command, style and picture (a
    // separator the width as its width); it shows again, enabled.
    void SetButtonInfo(int index, int id, unsigned style, int imageOrWidth);
    void SetButtonText(int index, const std::wstring& text);
    // The index of the first item with the command, -1 without one.
    int CommandToIndex(int id) const;
    const std::vector<Item>& GetItems() const { return mItems; }
    bool IsButtonHidden(int id) const;
    void HideButton(int id, bool hide);
    bool IsButtonEnabled(int id) const;
    void EnableButton(int id, bool enable);
    unsigned GetButtonStyle(int id) const;
    void SetButtonStyle(int id, unsigned style);
    void SetExtendedStyle(unsigned style) { mExtendedStyle = style; }
    unsigned GetExtendedStyle() const { return mExtendedStyle; }
    // The size of every button: the size set, else the largest a button needs.
    QSize GetButtonSize() const;
    void SetButtonSize(int width, int height);
    // The index of the visible button at the point, -1 when there is none.
    int HitTest(const QPoint& point) const;
    // The rectangle of the item with the command, toolbar coordinates.
    QRect GetItemRectByID(int id) const;
    // The button shown for the item with the command, or null.
    QToolButton* GetButtonWidget(int id) const;

    // Who runs a pressed button's command: the frame.
    void SetCommandHandler(std::function<void(int id)> handler) { mCommandHandler = std::move(handler); }
    // Who hears a drop-down button's arrow: the frame.
    void SetDropDownHandler(std::function<void(int id)> handler) { mDropDownHandler = std::move(handler); }
    // The arrow of the drop-down button with the command was pressed.
    void OnDropDown(int id);

    // The application's tooltip window that shows this toolbar's tips.
    CWinToolTipWnd* GetToolTipWnd() { return &mToolTip; }
    bool IsHoverTimerRunning() const { return mHoverTimer.isActive(); }
    QPoint GetLastMousePoint() const { return mLastMousePoint; }

protected:
    // The button and separator counts and the extra width back to zero.
    void ResetCounts();
    // The cursor's position on the screen.
    virtual QPoint GetCursorScreenPos() const;
    // The platform's creation of the window; false when it failed.
    virtual bool CreateBase();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    // The item's action made again from the item.
    void ShowItem(int index);
    void ApplyItemLook(int index);
    // The icon of the picture at the index (its normal, hot and greyed
    // disabled pictures), made once: the buttons' states are brought up to
    // date after every command, and greying a picture is costly.
    const QIcon& IconOfImage(std::size_t image);
    void UpdateButtonStyle();

    ImageList mNormalImages;
    ImageList mHotImages;
    ImageList mDisabledImages;
    std::vector<QIcon> mIcons;
    bool mLargeButtons = false;
    const ItemList* mMenus = nullptr;
    bool mNeedsBuild = true;
    int mItemCount = 0;
    int mSeparatorWidth = 6;
    int mImageWidth = 20;
    int mImageHeight = 20;
    bool mLayoutChanged = true;
    int mButtonCount = 0;
    int mSeparatorCount = 0;
    int mExtraWidth = 0;
    std::vector<std::wstring> mToolTipKeys;
    CWinToolTipWnd mToolTip;
    QPoint mLastMousePoint;
    QPoint mHoverCursor;
    QTimer mHoverTimer;

    int mControlID = 0;
    int mBandWidth = 0;
    bool mImagesApplied = false;
    std::vector<Item> mItems;
    unsigned mExtendedStyle = 0;
    QSize mButtonSize;
    // Never shown: a drop-down button draws its arrow only with a menu.
    std::unique_ptr<QMenu> mArrowMenu;
    std::function<void(int)> mDropDownHandler;
    std::function<void(int)> mCommandHandler;
};
