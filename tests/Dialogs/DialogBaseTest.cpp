// The protocol between a dialog's window and its portable logic: OK closes
// only when the logic accepts, the property-page exchange, the dialog's own
// timer, and the mouse events of a preview graph that a dialog hosts.
#include "BrainFixture.h"
#include "CWinChildView.h"
#include "CWinDialogTemplate.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GPage.h"
#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GUIGraphCartesian.h"
#include "GXMouseEvent.h"
#include "GXPlatformDlg.h"
#include "ModalDialogs.h"
#include "PlainDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kOKID = 1;
constexpr int kCancelID = 2;

// A window of the dialog base with OK and Cancel from a template, running
// the protocol for its logic: Initialize when it shows, OnOK on OK (closing
// only on true), OnCancel and then Cancel.
template <class Logic> class ProtocolDialog : public PlainDialog
{
public:
    explicit ProtocolDialog(Logic* logic) : PlainDialog(9001, nullptr, true), mLogic(logic)
    {
        CWinDialogTemplate buttons;
        buttons.width = 200;
        buttons.height = 60;
        buttons.controls = {{kOKID, CWinDialogTemplate::Kind::DefaultPushButton, L"OK", 10, 30, 50, 14},
                            {kCancelID, CWinDialogTemplate::Kind::PushButton, L"Cancel", 70, 30, 50, 14}};
        buttons.Build(this, nullptr);
        connect(Button(kOKID), &QAbstractButton::clicked, this,
                [this]
                {
                    if (mLogic->OnOK())
                        done(kIDOK);
                });
        connect(Button(kCancelID), &QAbstractButton::clicked, this,
                [this]
                {
                    mLogic->OnCancel();
                    done(kIDCancel);
                });
    }
    bool OnInitDialog() override
    {
        CWinSmartDialog::OnInitDialog();
        mLogic->Initialize(this);
        return true;
    }
    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(GetDlgItem(id)); }

private:
    Logic* mLogic;
};

// A dialog that keeps the base OnOK: it ends through its own buttons only.
class KeepsBaseOK : public GXPlatformDlg
{
public:
    void Initialize(GXPlatformWindow* window) { mPlatformDialog = window; }
};

// A dialog with nothing to validate.
class AcceptsAlways : public GXPlatformDlg
{
public:
    void Initialize(GXPlatformWindow* window) { mPlatformDialog = window; }
    bool OnOK() override { return true; }
    std::wstring* record = nullptr;
};

TEST(DialogBase, OKClosesTheDialogOnlyWhenTheLogicAccepts)
{
    ScopedUserInterface userInterface(true);
    {
        KeepsBaseOK logic;
        ProtocolDialog<KeepsBaseOK> dialog(&logic);
        bool openAfterOK = false;
        WhenModalShows(
            [&](QWidget*)
            {
                dialog.Button(kOKID)->click();
                openAfterOK = dialog.isVisible();
                dialog.Button(kCancelID)->click();
            });
        EXPECT_EQ(CWinSmartDialog::kIDCancel, dialog.DoModal());
        EXPECT_TRUE(openAfterOK) << "the base OnOK keeps the dialog open";
        EXPECT_EQ(&dialog, logic.GetPlatformWindow());
    }
    {
        std::wstring record = L"as given";
        AcceptsAlways logic;
        logic.record = &record;
        ProtocolDialog<AcceptsAlways> dialog(&logic);
        WhenModalShows([&](QWidget*) { dialog.Button(kOKID)->click(); });
        EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.DoModal());
        EXPECT_EQ(L"as given", record);
    }
}

// Counts the halves of a property page's exchange.
class CountingPanel : public GXPlatformDlg
{
public:
    void SetControls() override { ++sets; }
    void GetControls() override { ++gets; }
    int sets = 0;
    int gets = 0;
};

TEST(DialogBase, RefreshAndCollectAreTheExchangesOfAPage)
{
    CountingPanel panel;
    GXPlatformDlg& base = panel;
    base.RefreshControls();
    EXPECT_EQ(1, panel.sets);
    EXPECT_EQ(0, panel.gets);
    base.CollectControls();
    EXPECT_EQ(1, panel.sets);
    EXPECT_EQ(1, panel.gets);

    // The base's own operations do nothing and keep a dialog open.
    GXPlatformDlg plain;
    plain.RefreshControls();
    plain.CollectControls();
    plain.OnHelp();
    plain.OnCancel();
    plain.OnTimer();
    plain.OnControlFocusGained(3);
    plain.OnControlFocusLost(3);
    EXPECT_FALSE(plain.OnOK());
    EXPECT_FALSE(plain.HandleHostedPageElementMouseEvent(GXMouseEvent(), nullptr));
    EXPECT_EQ(nullptr, plain.GetPlatformWindow());
}

// Waits for its timer and ends itself with OK on the third tick, as a
// dialog that watches a device ends once the device is gone.
class WaitingDialog : public GXPlatformDlg
{
public:
    explicit WaitingDialog(std::shared_ptr<int> ticks) : mTicks(std::move(ticks)) {}
    void Initialize(GXPlatformWindow* window)
    {
        mPlatformDialog = window;
        mTimer.Initialize(1, &mTimerTarget, 55);
        mTimer.Start();
    }
    void OnTimer() override
    {
        if (++*mTicks == 3)
            GDialogs::OSEndDialog(mPlatformDialog, true);
    }
    int GetTimerID() const { return mTimer.GetTimerID(); }

private:
    std::shared_ptr<int> mTicks;
    GQZTTimerMessageObj mTimerTarget{this};
    GQZTTimer mTimer;
};

// Timers tick while the application runs.
class DialogTimer : public BrainFixture
{
protected:
    DialogTimer() { Brain(); }
};

TEST_F(DialogTimer, TheTicksReachOnTimerWhichMayEndTheDialogWithOK)
{
    ScopedUserInterface userInterface(true);
    auto ticks = std::make_shared<int>(0);
    int timerID = 0;
    {
        auto logic = std::make_unique<WaitingDialog>(ticks);
        auto dialog = std::make_unique<ProtocolDialog<WaitingDialog>>(logic.get());
        EXPECT_EQ(CWinSmartDialog::kIDOK, dialog->DoModal());
        EXPECT_EQ(3, *ticks);
        timerID = logic->GetTimerID();
        // As a factory does: the window and its logic go when the run ends.
        dialog.reset();
        logic.reset();
    }
    // The timer went with its dialog: nothing is left to tick.
    for (const auto& [timer, id] : CWinChildView::sTimerRegistry)
        EXPECT_NE(timerID, id);
    QCoreApplication::processEvents();
    EXPECT_EQ(3, *ticks);
}

// --- A preview graph hosted by a dialog ---

// Records the two hooks; keeps the events when told to.
class HostingDialog : public GXPlatformDlg
{
public:
    bool HandleHostedPageElementMouseEvent(const GXMouseEvent& event, GXMouseResponder* element) override
    {
        calls.push_back(std::string("before ") + (event.buttonDown ? "press" : "release"));
        elements.push_back(element);
        return keep;
    }
    void HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event, GXMouseResponder* element) override
    {
        calls.push_back(std::string("after ") + (event.buttonDown ? "press" : "release"));
        elements.push_back(element);
    }
    bool keep = false;
    std::vector<std::string> calls;
    std::vector<GXMouseResponder*> elements;
};

class HostedGraph : public BrainFixture
{
protected:
    HostedGraph()
    {
        GDocument* document = Brain().GetDocument();
        auto* page = new GPage(document);
        document->InsertObject(page, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(page->GetID()), false);
        page->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mGraph = new GUIGraphCartesian(page);
        EXPECT_TRUE(page->InsertObject(mGraph, 0, false));
        mGraph->SetXBounds(GRealRect(1, 1, 7, 5));
    }

    // A left press and its release in the middle of the graph.
    void Click()
    {
        GXMouseEvent event;
        event.position = GRealPoint(3, 2);
        event.button = 1;
        event.buttonDown = true;
        event.clickCount = 1;
        mGraph->XHandleMouseEvent(event);
        event.buttonDown = false;
        event.clickCount = 0;
        mGraph->XHandleMouseEvent(event);
    }

    GUIGraphCartesian* mGraph = nullptr;
};

TEST_F(HostedGraph, ThePageOffersEachEventToTheHostBeforeAndAfterHandlingIt)
{
    HostingDialog host;
    mGraph->SetPreviewHost(&host);
    Click();
    EXPECT_EQ((std::vector<std::string>{"before press", "after press", "before release", "after release"}),
              host.calls);
    for (GXMouseResponder* element : host.elements)
        EXPECT_EQ(static_cast<GXMouseResponder*>(mGraph), element);

    // A host that keeps the events gets no second call.
    host.calls.clear();
    host.keep = true;
    Click();
    EXPECT_EQ((std::vector<std::string>{"before press", "before release"}), host.calls);

    // A graph on a page has no host.
    host.calls.clear();
    mGraph->SetPreviewHost(nullptr);
    Click();
    EXPECT_TRUE(host.calls.empty());
}
} // namespace
