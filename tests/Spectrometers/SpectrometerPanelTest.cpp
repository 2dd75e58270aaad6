// The spectrometer's setup panel on its window (the controls of the
// spectrometer's layout built onto the interface window): filling, the
// edits' limits, the range pair, restoring the defaults, the identity texts
// and the buttons during a collection.
#include "SpectrometerDialogFixture.h"

#include "CWinDialogTemplate.h"
#include "CWinFloatingDlg.h"
#include "GDialogs.h"
#include "GTextUtils.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace
{
using Kind = CWinDialogTemplate::Kind;
using Panel = ZIVASpectrometerInterface;

// Every test here works on the source and the panel's window together. It sets the source up,
// calls ShowPanel, and then reads the controls by their IDs. Where a user would type, the test
// writes the text and calls the edit's handler itself.
class SpectrometerPanel : public SpectrometerDialogFixture
{
protected:
    // The panel of the source, its window given the spectrometer layout's
    // controls, shown.
    Panel& ShowPanel(ZIVASource& source)
    {
        // Give the source its model and values before this call, as the tests read the edits
        // straight after it. The sample time edit serves as the mark of a finished layout, so a
        // second call for the same window builds no second set of controls.
        Panel& panel = PanelOf(source);
        CWinFloatingDlg* window = panel.GetPlatformWindow();
        // An ASSERT can't be used in a function that returns a value, so the failure is only
        // recorded and the null test below is still needed.
        EXPECT_NE(nullptr, window);
        if (window && !CWinDialogTemplate::FindControl(window, Panel::kSampleTimeID))
        {
            CWinDialogTemplate layout;
            layout.width = 207;
            layout.height = 150;
            layout.controls = {
                {2633, Kind::GroupBox, L"", 7, 4, 193, 40},
                {Panel::kSensorButtonID, Kind::PushButton, L"&", 13, 12, 26, 26},
                {Panel::kSensorNameID, Kind::Static, L"", 43, 12, 150, 10},
                {Panel::kProductNameID, Kind::Static, L"", 7, 48, 193, 10},
                {Panel::kVersionID, Kind::Static, L"", 7, 58, 193, 10},
                {Panel::kSerialNumberID, Kind::Static, L"", 7, 68, 193, 10},
                {Panel::kSampleTimeLabelID, Kind::Static, L"", 7, 80, 120, 10},
                {Panel::kSampleTimeID, Kind::Edit, L"", 130, 79, 40, 12},
                {Panel::kBoxcarLabelID, Kind::Static, L"", 7, 94, 120, 10},
                {Panel::kBoxcarID, Kind::Edit, L"", 130, 93, 40, 12},
                {Panel::kAverageLabelID, Kind::Static, L"", 7, 108, 120, 10},
                {Panel::kAverageID, Kind::Edit, L"", 130, 107, 40, 12},
                {Panel::kRangeLabelID, Kind::Static, L"", 7, 122, 90, 10},
                {Panel::kRangeMinID, Kind::Edit, L"", 100, 121, 40, 12},
                {Panel::kRangeMaxID, Kind::Edit, L"", 150, 121, 40, 12},
                {2153, Kind::PushButton, L"&Help", 7, 134, 50, 14},
                {ZIVAInterface::kFirmwareUpdateButtonID, Kind::PushButton, L"&Update", 60, 134, 50, 14},
                {Panel::kRestoreDefaultsID, Kind::PushButton, L"&Defaults", 113, 134, 50, 14},
            };
            // The controls have to be on the window before Show, since they are what the panel
            // fills.
            layout.Build(window, nullptr);
        }
        panel.Show();
        return panel;
    }
    std::wstring TextOf(Panel& panel, int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(panel.GetPlatformWindow(), id, &text);
        return text;
    }
    // This changes only what the edit contains. The tests follow it with the matching handler
    // call, such as OnBoxcar, before they look at the source.
    void Type(Panel& panel, int id, const std::wstring& text)
    {
        GDialogs::OSSetControlText(panel.GetPlatformWindow(), id, text);
    }
    bool Enabled(Panel& panel, int id)
    {
        bool enabled = false;
        GDialogs::OSIsControlEnabled(panel.GetPlatformWindow(), id, &enabled);
        return enabled;
    }
};
} // namespace

TEST_F(SpectrometerPanel, ShowingFillsTheEditsAndTheLabelsWithTheModelsLimits)
{
    SteeredSpectrometer& source = AddSource();
    // The limits in the label texts belong to this model, and the values set next all lie inside
    // them: 20 in 10-100, 2 in 0-10, 3 in 1-20, and 420 to 700.5 in 400-800.
    source.SetModelForTest(ZIVASpectrometerSource::kModelSP1);
    source.SetSampleTime(20);
    source.SetBoxcarWidth(2);
    source.SetNumScans(3);
    source.SetWavelengthRange(420, 700.5);
    Panel& panel = ShowPanel(source);

    EXPECT_EQ(L"20", TextOf(panel, Panel::kSampleTimeID));
    EXPECT_EQ(L"2", TextOf(panel, Panel::kBoxcarID));
    EXPECT_EQ(L"3", TextOf(panel, Panel::kAverageID));
    // A whole wavelength is shown without decimals, while 700.5 keeps its one. Restored defaults
    // look different: there the edit reads 380.0.
    EXPECT_EQ(L"420", TextOf(panel, Panel::kRangeMinID));
    EXPECT_EQ(L"700.5", TextOf(panel, Panel::kRangeMaxID));
    EXPECT_EQ(L"Integration time (10-100):", TextOf(panel, Panel::kSampleTimeLabelID));
    EXPECT_EQ(L"Wavelength smoothing (0-10):", TextOf(panel, Panel::kBoxcarLabelID));
    EXPECT_EQ(L"Samples to average (1-20):", TextOf(panel, Panel::kAverageLabelID));
    EXPECT_EQ(L"Wavelength range (400-800):", TextOf(panel, Panel::kRangeLabelID));
    std::wstring title;
    GDialogs::OSGetDialogTitle(panel.GetPlatformWindow(), &title);
    // A position of 0 means that the title starts with this prefix; what follows it is left open.
    EXPECT_EQ(0u, title.find(L"Sensor Setup: ")) << title;
}

// Each typed text with what the source keeps and what the edit shows.
TEST_F(SpectrometerPanel, TypedValuesReachTheSourceOnlyWithinTheModelsLimits)
{
    struct Case
    {
        int model;
        int editID;
        const wchar_t* typed;
        const wchar_t* shown;
        int expected;
    };
    // A refused value leaves the source as it was but stays in the edit: 150 is above SP1's 100,
    // so 150 is shown and 15 kept. "5x" is cut to 5, which is below the minimum of 10. 37.9 stays
    // in the edit while the source takes 37, truncated and not rounded. For the USB2000, 20 and
    // 100 are accepted and 101 is refused, so the upper limit for averaging is itself allowed.
    const Case cases[] = {
        {ZIVASpectrometerSource::kModelSP1, Panel::kSampleTimeID, L"150", L"150", 15},
        {ZIVASpectrometerSource::kModelSP1, Panel::kSampleTimeID, L"50", L"50", 50},
        {ZIVASpectrometerSource::kModelSP1, Panel::kSampleTimeID, L"5x", L"5", 15},
        {ZIVASpectrometerSource::kModelSP1, Panel::kSampleTimeID, L"37.9", L"37.9", 37},
        {ZIVASpectrometerSource::kModelUSB2000, Panel::kBoxcarID, L"25", L"25", 0},
        {ZIVASpectrometerSource::kModelUSB2000, Panel::kBoxcarID, L"20", L"20", 20},
        {ZIVASpectrometerSource::kModelUSB2000, Panel::kAverageID, L"100", L"100", 100},
        {ZIVASpectrometerSource::kModelUSB2000, Panel::kAverageID, L"101", L"101", 10},
        {ZIVASpectrometerSource::kModelUSB2000, Panel::kAverageID, L"", L"", 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " edit " << c.editID << " typed "
                                        << GTextUtils::ConvertWideToNarrow(c.typed));
        // Each case gets its own source, so no accepted value carries over to the next. The
        // starting values 15, 0 and 10 differ from every accepted result in the table (50, 37, 20,
        // 100), so finding one of them afterwards means the text was refused.
        SteeredSpectrometer& source = AddSource();
        source.SetModelForTest(c.model);
        source.SetSampleTime(15);
        source.SetBoxcarWidth(0);
        source.SetNumScans(10);
        Panel& panel = ShowPanel(source);
        Type(panel, c.editID, c.typed);
        // Any edit other than the first two falls through to averaging, here and in the choice of
        // the kept value below. A case for another edit needs a branch in both places.
        if (c.editID == Panel::kSampleTimeID)
            panel.OnSampleTime();
        else if (c.editID == Panel::kBoxcarID)
            panel.OnBoxcar();
        else
            panel.OnAverage();
        // The edit is read after the handler has run, because the handler may rewrite the text, as
        // it does with "5x".
        EXPECT_EQ(c.shown, TextOf(panel, c.editID));
        const int kept = c.editID == Panel::kSampleTimeID ? source.GetSampleTime()
                         : c.editID == Panel::kBoxcarID   ? source.GetBoxcarWidth()
                                                          : source.GetNumScans();
        EXPECT_EQ(c.expected, kept);
    }
}

TEST_F(SpectrometerPanel, ARangeEndIsTakenOnlyOnItsSideOfTheOtherEdit)
{
    SteeredSpectrometer& source = AddSource();
    source.SetModelForTest(ZIVASpectrometerSource::kModelUSB2000);
    source.SetWavelengthRange(400, 700);
    Panel& panel = ShowPanel(source);
    // The steps below depend on this text, since a new minimum is compared with the maximum in the
    // edit and not with the one in the source.
    ASSERT_EQ(L"700", TextOf(panel, Panel::kRangeMaxID));

    // 750 is refused only because 700 is shown as the maximum; the same number is accepted further
    // down, so it is within the model's limits.
    Type(panel, Panel::kRangeMinID, L"750");
    panel.OnWavelengthRangeMin();
    EXPECT_EQ(400, source.GetWavelengthRangeMin()) << "not below the maximum shown";

    // Emptying the edit doesn't clear the source, which still has 700 as its maximum. The
    // minimum's handler finds nothing in the edit to compare with and takes 750.
    Type(panel, Panel::kRangeMaxID, L"");
    panel.OnWavelengthRangeMax();
    Type(panel, Panel::kRangeMinID, L"750");
    panel.OnWavelengthRangeMin();
    EXPECT_EQ(750, source.GetWavelengthRangeMin()) << "no maximum to compare with";
    EXPECT_EQ(700, source.GetWavelengthRangeMax());

    // The minimum shown is now 750, so 740 fails against it. 1200 passes that comparison but not
    // the model's limit, and 900 passes both.
    Type(panel, Panel::kRangeMaxID, L"740");
    panel.OnWavelengthRangeMax();
    EXPECT_EQ(700, source.GetWavelengthRangeMax()) << "not above the minimum shown";
    Type(panel, Panel::kRangeMaxID, L"1200");
    panel.OnWavelengthRangeMax();
    EXPECT_EQ(700, source.GetWavelengthRangeMax()) << "beyond the model's limit";
    Type(panel, Panel::kRangeMaxID, L"900");
    panel.OnWavelengthRangeMax();
    EXPECT_EQ(900, source.GetWavelengthRangeMax());
}

TEST_F(SpectrometerPanel, RestoringTheDefaultsFollowsTheModel)
{
    struct Case
    {
        double firstWavelength;
        const wchar_t* minimum;
        const wchar_t* maximum;
    };
    // Both cases use the same product ID and differ only in the first wavelength, so the default
    // range follows from the wavelengths of the device: starting at 339.7 gives 380 to 950,
    // starting at 178 gives 220 to 860.
    for (const Case& c : {Case{339.7, L"380.0", L"950.0"}, Case{178.0, L"220.0", L"860.0"}})
    {
        SteeredSpectrometer& source = AddBoundSource(kSpecUSB4000ProductID, c.firstWavelength, 1100);
        // None of these equals its default (65, 0 and 10), so the checks below can pass only if
        // restoring changed both the edits and the source.
        source.SetSampleTime(300);
        source.SetBoxcarWidth(5);
        source.SetNumScans(40);
        Panel& panel = ShowPanel(source);
        panel.OnRestoreDefaults();
        EXPECT_EQ(L"65", TextOf(panel, Panel::kSampleTimeID));
        EXPECT_EQ(L"0", TextOf(panel, Panel::kBoxcarID));
        EXPECT_EQ(L"10", TextOf(panel, Panel::kAverageID));
        EXPECT_EQ(c.minimum, TextOf(panel, Panel::kRangeMinID));
        EXPECT_EQ(c.maximum, TextOf(panel, Panel::kRangeMaxID));
        EXPECT_EQ(65, source.GetSampleTime());
        EXPECT_EQ(0, source.GetBoxcarWidth());
        EXPECT_EQ(10, source.GetNumScans());
        // The expected text is converted to a number first, because the source holds 380 where the
        // edit shows 380.0.
        EXPECT_EQ(GTextUtils::ConvertStringToNumber(c.minimum), source.GetWavelengthRangeMin());
        EXPECT_EQ(GTextUtils::ConvertStringToNumber(c.maximum), source.GetWavelengthRangeMax());
    }
}

TEST_F(SpectrometerPanel, TheIdentityShowsTheDeviceOrTheOfflineModel)
{
    // With no device bound, the serial number stays blank and the product line names the source's
    // model instead.
    SteeredSpectrometer& offline = AddSource();
    Panel& offlinePanel = ShowPanel(offline);
    offlinePanel.UpdateControls();
    EXPECT_EQ(L"", TextOf(offlinePanel, Panel::kSerialNumberID));
    EXPECT_EQ(L"Model: USB325", TextOf(offlinePanel, Panel::kProductNameID));
    EXPECT_EQ(L"Spectrometer", TextOf(offlinePanel, Panel::kSensorNameID));

    SteeredSpectrometer& bound = AddBoundSource();
    Panel& boundPanel = ShowPanel(bound);
    boundPanel.UpdateControls();
    // The expected serial number is taken from the source itself, so the test doesn't depend on
    // which one the fixture assigns.
    EXPECT_EQ(L"Serial number: " + bound.GetSpectrometerSerialNumber(), TextOf(boundPanel, Panel::kSerialNumberID));
}

TEST_F(SpectrometerPanel, DuringACollectionTheSensorButtonIsOffAndTheFirmwareButtonDoesNothing)
{
    SteeredSpectrometer& source = AddSource();
    Panel& panel = ShowPanel(source);
    // The idle state is checked first. It shows that the button can be on and that the firmware
    // handler does send its message, without which the checks during the collection would prove
    // little.
    panel.UpdateControls();
    EXPECT_TRUE(Enabled(panel, Panel::kSensorButtonID));
    panel.OnUpdateFirmware();
    EXPECT_EQ(1, std::count(C().mMessages.begin(), C().mMessages.end(), 314));

    C().mCollecting = true;
    panel.UpdateControls();
    EXPECT_FALSE(Enabled(panel, Panel::kSensorButtonID));
    panel.OnUpdateFirmware();
    // The message list still holds the entry from the first call, so a count of 1 means that the
    // second call added none.
    EXPECT_EQ(1, std::count(C().mMessages.begin(), C().mMessages.end(), 314));
    C().mCollecting = false;
}
