// MenuFixture: a brain (a DocumentBrain) with the real data world, source
// server and temporary objects, a PageDocument whose current page is a
// CommandPage, a main-window model whose video-sync and video-capture windows
// report the visibility the test gives them, and a controller whose answers
// the test sets. Pages hold recorded objects of the real kinds (Add).
#pragma once

#include "PageFixture.h"

#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GDataBrowser.h"
#include "GFunctionModel.h"
#include "GMainWindow.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GUIHelperDataCurveFit.h"
#include "GVideoCaptureWindow.h"
#include "GVideoSyncWindow.h"
#include "SUnitsChangeRequest.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A utility window without a platform window, as visible as the test says.
template <class Window> class ShownWindow : public Window
{
public:
    using Window::Window;
    bool OSInitialize() override { return true; }
    bool OSIsVisible() override { return mShown; }
    bool mShown = false;
};

class MenuMainWindow : public GMainWindow
{
public:
    explicit MenuMainWindow(GStdObject* parent) : GMainWindow(parent, EWithoutUtilityWindows{})
    {
        mDataBrowser = new GDataBrowser(this);
        mReplayWindow = new GReplayWindow(this);
        mVideoSyncWindow = sync = new ShownWindow<GVideoSyncWindow>(this);
        mVideoCaptureWindow = capture = new ShownWindow<GVideoCaptureWindow>(this);
    }
    ShownWindow<GVideoSyncWindow>* sync;
    ShownWindow<GVideoCaptureWindow>* capture;
};

// The controller's menu answers, and the unit changes it was asked for.
class MenuController : public TestDUDBrain
{
public:
    bool IsDoCollectOK() const override { return mDoCollectOK; }
    bool IsAnySourceUpdatingFirmware() const override { return mUpdatingFirmware; }
    int GetNextTemperatureSetting() const override { return mTemperatureState; }
    int Message(int message, void* data) override
    {
        if (message == 327 && data)
            mUnitChanges.push_back(*static_cast<SUnitsChangeRequest*>(data));
        return TestDUDBrain::Message(message, data);
    }

    bool mDoCollectOK = false;
    bool mUpdatingFirmware = false;
    int mTemperatureState = 0;
    std::vector<SUnitsChangeRequest> mUnitChanges;
};

// The document records each print of the page: the print-dialog flag and
// whether large text was on at that moment.
class PrintingDocument : public PageDocument
{
public:
    void OSPrint(bool withPrintDialog) override
    {
        mPrints.push_back({withPrintDialog, GetAppPrefs()->mLargeText});
        PageDocument::OSPrint(withPrintDialog);
    }
    std::vector<std::pair<bool, bool>> mPrints;
};

class MenuFactory : public TopLevelObjects
{
public:
    MenuFactory() : TopLevelObjects(kDataWorld | kSourceServer | kTemporaryObjects) {}
    GDocument* CreateDocument(GApplicationBrain&) const override { return new PrintingDocument; }
    GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
    {
        return model = new MenuMainWindow(&brain);
    }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new MenuController; }

    mutable MenuMainWindow* model = nullptr;
    mutable MenuController* controller = nullptr;
};

// A curve-fit box with the model the test gives it.
class ModelledFitBox : public Recorded<GUIHelperDataCurveFit>
{
public:
    using Recorded<GUIHelperDataCurveFit>::Recorded;
    GFunctionModel* GetFunctionModel() const override { return model; }
    GFunctionModel* model = nullptr;
};

// A page that, once the test gives it a list, allows only the commands listed.
class MenuPage : public CommandPage
{
public:
    using CommandPage::CommandPage;
    bool IsEnabledForMessage(int message) override
    {
        return mAllowed ? std::find(mAllowed->begin(), mAllowed->end(), message) != mAllowed->end()
                        : CommandPage::IsEnabledForMessage(message);
    }
    void OS_XPrintGraphs(const std::vector<int>& graphIDs) override { mPrintedGraphs.push_back(graphIDs); }
    std::optional<std::vector<int>> mAllowed;
    std::vector<std::vector<int>> mPrintedGraphs;
};

class MenuFixture : public BrainFixture
{
public:
    MenuFixture() : mBrain(MakeBrainOf<DocumentBrain>(mFactory))
    {
        // The first of two pages, and the current one.
        mPage = new MenuPage(&Document());
        Document().InsertObject(mPage, Document().GetPagePtr(0)->GetID(), false);
        Document().SetCurrentPageIndex(0, false);
    }
    ~MenuFixture() override { DeleteBrain(); }

    PrintingDocument& Document() { return static_cast<PrintingDocument&>(*mBrain.GetDocument()); }
    MenuController& Controller() { return *mFactory.controller; }
    // The main frame has no active view: the view is not ready.
    void DropActiveView() { mFrame->SetActiveView(nullptr); }
    MenuMainWindow& Model() { return *mFactory.model; }

    // An object of the class on the current page, at the front.
    template <typename Kind> Kind* AddObject(bool selected = false)
    {
        auto* object = new Kind(mPage);
        object->SetXBounds(GRealRect(1.0, 1.0, 2.0, 2.0));
        EXPECT_TRUE(mPage->InsertObject(object, 0, false));
        if (selected)
            object->SetSelected(true);
        return object;
    }
    template <typename Kind> Recorded<Kind>* Add(bool selected = false)
    {
        return AddObject<Recorded<Kind>>(selected);
    }

    // A selected curve-fit box with a model of the type (none for -1).
    ModelledFitBox* AddFitBox(int modelType)
    {
        ModelledFitBox* box = AddObject<ModelledFitBox>(true);
        if (modelType >= 0)
        {
            mModels.push_back(std::make_unique<GFunctionModel>(nullptr));
            mModels.back()->SetModelType(modelType);
            box->model = mModels.back().get();
        }
        return box;
    }

    MenuFactory mFactory;
    DocumentBrain& mBrain;
    MenuPage* mPage = nullptr;
    std::vector<std::unique_ptr<GFunctionModel>> mModels;
};
