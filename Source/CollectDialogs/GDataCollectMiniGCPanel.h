// The temperature-program page of the gas chromatograph: start temperature,
// hold time, ramp rate, final temperature, final hold time, total length
// and column pressure, each an edit with a stepper bound to a value, and a
// preview graph of the temperature profile that follows every change.
#pragma once

#include "GXControlBindingTarget.h"
#include "GXPlatformDlg.h"

#include <array>
#include <memory>
#include <vector>

class GCollectionRecord;
class GUIGraph2D;
class GXControlBinding;
struct SColumnOptions;

class GDataCollectMiniGCPanel : public GXPlatformDlg, public GXControlBindingTarget
{
public:
    // The values, in binding order (the binding's key is its index).
    enum : int
    {
        kStartTemp = 0,
        kHoldTime = 1,
        kRampRate = 2,
        kFinalTemp = 3,
        kFinalHoldTime = 4,
        kTotalLength = 5,
        kPressure = 6,
        kNumBindings = 7
    };
    enum : int
    {
        kModeComboID = 2354,
        kGraphButtonID = 2332
    };
    struct SValueControls
    {
        int editID;
        int stepperID;
        double minimum;
        double maximum;
        double step;
        int decimals;
    };
    static const std::array<SValueControls, kNumBindings> kValues;
    static constexpr double kMinimumPressure = 0.1;

    GDataCollectMiniGCPanel();
    ~GDataCollectMiniGCPanel() override;

    // The graph may come later (SetGraph), once the page has made it.
    void Initialize(GXPlatformWindow* page, GCollectionRecord* record, GUIGraph2D* graph = nullptr);
    void SetGraph(GUIGraph2D* graph) { mGraph = graph; }
    GUIGraph2D* GetGraph() const { return mGraph; }
    GXControlBinding* GetBinding(int index) const;

    // Hides the mode combo, shows the record's values, draws the profile.
    void FillControls();
    // The page fills its fields once, through FillControls.
    void SetControls() override {}
    // The seven values to the record; the length becomes the total length
    // in seconds, counted in minutes.
    void GetControls() override;

    void BindingValueChanged(GXControlBinding* binding, double value, std::int32_t source) override;
    void OnValueChanged(GXControlBinding* binding, double value, std::int32_t source);
    void UpdateProfileGraph();
    void SetUpGraph();
    // The profile's four points: minutes in the first list, degrees in the
    // second; the options title the two columns.
    void BuildProfileColumns(std::vector<std::vector<double>>* lists, std::vector<SColumnOptions>* options) const;

private:
    double Value(int index) const;
    // The end of the ramp and the whole program, in minutes.
    double RampEnd() const;

    GCollectionRecord* mRecord = nullptr;
    GUIGraph2D* mGraph = nullptr;
    bool mFirstUpdate = true;
    std::array<std::unique_ptr<GXControlBinding>, kNumBindings> mBindings;
};
