// The wavelength selection: the channels a selection makes, the dialog on
// its window with its preview graph, and what the source does with the
// dialog's answer (a stand-in answers the dialog there).
#include "SpectrometerDialogFixture.h"

#include "CWinSelectWavelengthsDlg.h"
#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GDialogsSpectrometer.h"
#include "GSelectWavelengthsDlg.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GXMouseEvent.h"
#include "ModalDialogs.h"
#include "SSelectWavelengthsDlgData.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Dlg = GSelectWavelengthsDlg;

// Builds a selection with one flag per pixel: Selection(5, {1, 3}) gives false, true, false, true,
// false. The pixels must lie in 0 to count - 1, as the index isn't checked. Naming a pixel twice
// changes nothing.
std::vector<bool> Selection(int count, std::initializer_list<int> pixels)
{
    std::vector<bool> selected(static_cast<std::size_t>(count), false);
    for (const int pixel : pixels)
        selected[static_cast<std::size_t>(pixel)] = true;
    return selected;
}

// The dialog works on the record it is given by pointer, so the tests read their results from the
// same data object that they passed to Open.
class SpectrometerSelection : public SpectrometerDialogFixture
{
protected:
    // A record of 40 pixels from 400 nm in 5 nm steps, the preview peaking
    // at pixel 25, every pixel selectable, in the mode given.
    static SSelectWavelengthsDlgData Record(int mode, int sampleMode)
    {
        // Pixel i lies at 400 + 5 * i nm, which the tests use to go from one to the other: pixel
        // 20 is 500 nm and the last, 39, is 595 nm. Keep the lists at the same length if the
        // number of pixels changes.
        SSelectWavelengthsDlgData data;
        std::vector<double> wavelengths;
        std::vector<double> preview;
        for (int i = 0; i < 40; ++i)
        {
            wavelengths.push_back(400 + 5 * i);
            // The other pixels rise slowly from 0.5 to 0.89, so 2.0 at pixel 25 is the clear
            // maximum and can't be confused with the first or last pixel.
            preview.push_back(i == 25 ? 2.0 : 0.5 + 0.01 * i);
            data.labels.push_back(GTextUtils::ConvertIntToString(400 + 5 * i) + L" nm");
        }
        data.valueLists = {wavelengths, preview};
        data.wavelengths = wavelengths;
        // There is one set of options for each entry of valueLists, in the same order: wavelengths
        // first, then the preview.
        data.columnOptions.assign(2, GColumn::GetDefaultColumnOptions());
        for (SColumnOptions& options : data.columnOptions)
            options.objectOptions.nameSet = options.objectOptions.unitsSet = true;
        data.columnOptions[0].objectOptions.name = L"Wavelength";
        data.columnOptions[0].objectOptions.units = L"nm";
        data.columnOptions[1].objectOptions.name = L"Absorbance";
        data.selected.assign(40, false);
        data.selectable.assign(40, true);
        data.collectionMode = mode;
        data.sampleMode = sampleMode;
        data.columnName = L"Concentration";
        data.columnShortName = L"Conc";
        data.columnUnits = L"mol/L";
        data.description = L"Spectrometer 1";
        return data;
    }
    static std::unique_ptr<CWinSelectWavelengthsDlg> Open(SSelectWavelengthsDlgData& data)
    {
        // The window keeps a pointer to data, so data must outlive it. The tests declare the
        // record before the window, which destroys them in the right order.
        auto window = std::make_unique<CWinSelectWavelengthsDlg>(&data);
        window->resize(window->size());
        window->OnInitDialog();
        // The preview lays itself out (and autoscales) as it is first drawn.
        window->GetGraphButton().grab();
        return window;
    }
    static bool Checked(CWinSelectWavelengthsDlg& window, int id)
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(&window, id, &checked);
        return checked;
    }
    static bool Enabled(CWinSelectWavelengthsDlg& window, int id)
    {
        bool enabled = false;
        GDialogs::OSIsControlEnabled(&window, id, &enabled);
        return enabled;
    }
    // A click released over the preview at the wavelength, halfway up.
    static void ClickAt(CWinSelectWavelengthsDlg& window, double wavelength)
    {
        // The position is computed from the graph's axes, so the window must come from Open, which
        // has already drawn the preview. If the ASSERT fails, it leaves only this helper and the
        // calling test goes on.
        GUIGraph2D* graph = window.GetGraphButton().GetPreviewGraph();
        ASSERT_NE(nullptr, graph);
        GXMouseEvent event;
        event.button = 1;
        event.buttonDown = false;
        event.position =
            graph->DataToLocal(GRealPoint(wavelength, (graph->GetYMin() + graph->GetYMax()) / 2), false);
        // The event goes straight to the dialog's logic as one on the graph, without passing
        // through Qt's mouse handling.
        window.GetLogic().HandleHostedPageElementMouseEventAfter(event, graph);
    }
};
} // namespace

TEST(SelectWavelengthChannels, AdjacentSelectedPixelsMakeOneChannelOnlyWhenCombined)
{
    struct Case
    {
        std::vector<bool> selected;
        bool combine;
        std::vector<std::pair<int, int>> runs;
    };
    // The end of the fill is exclusive, so pixels 5 to 16 are set, twelve in all, and the expected
    // run is {5, 16}.
    std::vector<bool> twelve(40, false);
    std::fill(twelve.begin() + 5, twelve.begin() + 17, true);
    // A run is a pair of first and last pixel, both inclusive. Pixels 10, 11, 12 and 20 give {10,
    // 12} and {20, 20} when combined, and four runs of one pixel when not. The run {28, 29}
    // reaches the end of the list with no unselected pixel after it to close it, and an empty
    // selection gives no runs.
    const Case cases[] = {
        {Selection(30, {10, 11, 12, 20}), true, {{10, 12}, {20, 20}}},
        {Selection(30, {10, 11, 12, 20}), false, {{10, 10}, {11, 11}, {12, 12}, {20, 20}}},
        {twelve, true, {{5, 16}}},
        {Selection(30, {28, 29}), true, {{28, 29}}},
        {Selection(30, {}), true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.runs, Dlg::GetChannelRuns(c.selected, c.combine));
}

TEST_F(SpectrometerSelection, OpeningChoosesTheModeAndScrollsToTheSelection)
{
    SSelectWavelengthsDlgData data = Record(Dlg::kModeTimeBased, Dlg::kSampleIndividual);
    data.selected[30] = true;
    auto window = Open(data);
    ASSERT_NE(nullptr, window->GetGraphButton().GetPreviewGraph());
    EXPECT_TRUE(Checked(*window, Dlg::kTimeBasedID));
    EXPECT_FALSE(Checked(*window, Dlg::kFullSpectrumID));
    // Of the 40 pixels, the list can start no later than at 20. That is why the selected pixel 30
    // isn't the first row here but the one at index 10.
    EXPECT_EQ(20, window->GetLogic().GetScrollOffset()) << "at most 20 rows before the end";
    std::wstring row;
    // Row 10 with an offset of 20 is pixel 30, and 400 + 5 * 30 is 550 nm.
    GDialogs::OSGetControlText(window.get(), Dlg::kFirstRowID + 10, &row);
    EXPECT_EQ(L"550 nm", row);
    EXPECT_TRUE(Checked(*window, Dlg::kFirstRowID + 10));
    EXPECT_EQ(data.selected, window->GetLogic().GetMarkedPixels());
    std::wstring summary;
    GDialogs::OSGetControlText(window.get(), Dlg::kSummaryID, &summary);
    EXPECT_EQ(L"1 wavelengths selected", summary);
    EXPECT_FALSE(Enabled(*window, Dlg::kNameID)) << "entered values only in their own mode";
    // -1 is none of the expected modes, so the check fails if the call leaves the variable
    // untouched.
    int sampleMode = -1;
    GDialogs::OSGetCurSel(window.get(), Dlg::kSampleModeID, &sampleMode, true);
    EXPECT_EQ(Dlg::kSampleIndividual, sampleMode);
    Render(window.get(), "select-wavelengths.png");
}

TEST_F(SpectrometerSelection, InBandModeATickOrAClickReplacesTheWavelength)
{
    SSelectWavelengthsDlgData data = Record(Dlg::kModeTimeBased, Dlg::kSampleBand);
    data.selected[3] = true;
    auto window = Open(data);
    ASSERT_EQ(3, window->GetLogic().GetScrollOffset()) << "the selection's row comes first";
    // The argument is a row and not a pixel: row 4 with the offset of 3 is pixel 7. In band mode
    // it takes the place of pixel 3.
    window->GetLogic().OnWavelengthCheck(4);
    EXPECT_EQ(Selection(40, {7}), data.selected);

    // 501 nm falls at 20.2 pixels from the start, so pixel 20 is the nearest.
    ClickAt(*window, 501);
    EXPECT_EQ(Selection(40, {20}), data.selected) << "the nearest pixel, 500 nm";
    ClickAt(*window, 501);
    EXPECT_EQ(Selection(40, {20}), data.selected) << "a click never deselects";

    // Individual mode adds.
    GDialogs::OSSetCurSel(window.get(), Dlg::kSampleModeID, Dlg::kSampleIndividual, true);
    window->GetLogic().OnSampleModeCombo();
    // 449 nm falls at 9.8 pixels, which gives pixel 10 at 450 nm. Pixel 20 stays selected beside
    // it.
    ClickAt(*window, 449);
    EXPECT_EQ(Selection(40, {10, 20}), data.selected);
    // Back to band with two selected: the preview's peak alone.
    GDialogs::OSSetCurSel(window.get(), Dlg::kSampleModeID, Dlg::kSampleBand, true);
    // Band mode holds a single wavelength. Neither 10 nor 20 is kept; the selection moves to pixel
    // 25, where the preview is highest.
    window->GetLogic().OnSampleModeCombo();
    EXPECT_EQ(Selection(40, {25}), data.selected);
}

TEST_F(SpectrometerSelection, OKRefusesTooManyChannelsAndAnEmptyEntryName)
{
    SSelectWavelengthsDlgData data = Record(Dlg::kModeTimeBased, Dlg::kSampleIndividual);
    // These are pixels 5 to 16. Taken singly they would need twelve channels, which OK refuses;
    // combined they form one run and need one.
    std::fill(data.selected.begin() + 5, data.selected.begin() + 17, true);
    auto window = Open(data);
    EXPECT_FALSE(window->GetLogic().OnOK()) << "twelve single wavelengths";
    GDialogs::OSSetButtonChecked(window.get(), Dlg::kCombineID, true);
    EXPECT_TRUE(window->GetLogic().OnOK()) << "one range of twelve";
    EXPECT_TRUE(data.combineContiguous);
    EXPECT_EQ(Dlg::kModeTimeBased, data.collectionMode);

    // The same window is used on after an accepted OK, so each later OK writes its mode into the
    // same record again.
    window->GetLogic().OnEventsWithEntryRadio();
    EXPECT_TRUE(Enabled(*window, Dlg::kNameID));
    GDialogs::OSSetControlText(window.get(), Dlg::kNameID, L"");
    EXPECT_FALSE(window->GetLogic().OnOK());
    GDialogs::OSSetControlText(window.get(), Dlg::kNameID, L"Volume");
    EXPECT_TRUE(window->GetLogic().OnOK());
    EXPECT_EQ(Dlg::kModeEventsWithEntry, data.collectionMode);
    EXPECT_EQ(L"Volume", data.columnName);

    // The full spectrum needs no chosen pixels, so OK accepts it with nothing marked. The list of
    // marks then has no elements at all, unlike a selection of 40 pixels that are all false.
    window->GetLogic().OnFullSpectrumRadio();
    EXPECT_TRUE(window->GetLogic().GetMarkedPixels().empty());
    EXPECT_FALSE(Enabled(*window, Dlg::kClearID));
    EXPECT_TRUE(window->GetLogic().OnOK());
    EXPECT_EQ(Dlg::kModeFullSpectrum, data.collectionMode);
}

// ----- The source -----

namespace
{
// These tests go through the source's SelectWavelengths, with a function in the dialog's place.
// The function sees the record the source prepared, may change it as a user would, and returns
// true for OK. The tests then check the sensors and the collection settings.
class SourceSelection : public SpectrometerSelection
{
protected:
    // A bound source collecting the full spectrum.
    SteeredSpectrometer& FullSpectrumSource()
    {
        SteeredSpectrometer& source = AddBoundSource();
        Collection().SetCollectMode(GCollectionRecord::kFullSpectrum);
        EXPECT_TRUE(C().ConnectSensorToChannel(source.GetID(), 1, L"OO_FULL", 0, false));
        return source;
    }
    // A single value is enough for the latest run to count as holding data, which is what brings
    // up the question about storing it.
    void PutDataInLatest()
    {
        GColumn* column = mLatest->AddNewColumn(L"Absorbance", L"Abs", L"", false, true);
        column->AppendValue(0.5);
    }
};
} // namespace

TEST_F(SourceSelection, ANewTimeBasedSetUpMakesOneChannelPerRunAndResetsTheCollection)
{
    SteeredSpectrometer& source = FullSpectrumSource();
    // Both values differ from the 200 and 1 expected at the end, so the reset can be seen.
    Collection().SetDuration(30);
    Collection().SetDeltaT(0.05);
    int offered = -1;
    ScopedDialogDouble dialog(&GDialogs::DoSelectWavelengthsDlg,
                              [&](SSelectWavelengthsDlgData* data)
                              {
                                  // Copied out here because the record is changed further down and
                                  // the value is checked only after the source has returned.
                                  offered = data->sampleMode;
                                  EXPECT_EQ(GCollectionRecord::kFullSpectrum, data->collectionMode);
                                  EXPECT_EQ(1, std::count(data->selected.begin(), data->selected.end(), true))
                                      << "the peak is preselected";
                                  std::fill(data->selected.begin(), data->selected.end(), false);
                                  // The first three pixels are adjacent and the fourth stands
                                  // apart, so with combining on they make two runs: at to at + 2,
                                  // and at + 10 alone. Without combining there would be four
                                  // channels.
                                  const int at = source.GetIndexFromWavelength(500);
                                  for (int pixel : {at, at + 1, at + 2, at + 10})
                                      data->selected[static_cast<std::size_t>(pixel)] = true;
                                  data->combineContiguous = true;
                                  data->collectionMode = GCollectionRecord::kTimeBased;
                                  return true;
                              });
    source.SelectWavelengths();

    EXPECT_EQ(1, offered) << "absorbance starts in band mode";
    EXPECT_EQ(GCollectionRecord::kTimeBased, Collection().GetCollectMode());
    EXPECT_TRUE(Sensors(source, L"OO_FULL").empty());
    const std::vector<ZIVASensor*> chosen = Sensors(source, L"OO_WAVE");
    // The number is asserted because the checks below index both sensors.
    ASSERT_EQ(2u, chosen.size());
    const int at = source.GetIndexFromWavelength(500);
    // The first channel spans its run, from the wavelength of its first pixel to that of its last.
    EXPECT_DOUBLE_EQ(source.GetWavelengths()[static_cast<std::size_t>(at)], chosen[0]->GetWavelength());
    EXPECT_DOUBLE_EQ(source.GetWavelengths()[static_cast<std::size_t>(at + 2)], chosen[0]->GetWavelengthEnd());
    EXPECT_DOUBLE_EQ(source.GetWavelengths()[static_cast<std::size_t>(at + 10)], chosen[1]->GetWavelength());
    EXPECT_EQ(200, Collection().GetDuration());
    EXPECT_EQ(1, Collection().GetDeltaT());
}

TEST_F(SourceSelection, AnUnchangedOKAppliesNothingWithOneSpectrometerAndAgainWithTwo)
{
    SteeredSpectrometer& source = AddBoundSource();
    Collection().SetCollectMode(GCollectionRecord::kTimeBased);
    ASSERT_TRUE(C().ConnectSensorToChannel(source.GetID(), 1, L"OO_WAVE", 0, false));
    // Uses the wavelength of an actual pixel near 500 nm rather than 500 itself, so that setting
    // the source up again from the selected pixel gives the same number.
    const double wavelength = source.GetWavelengths()[static_cast<std::size_t>(source.GetIndexFromWavelength(500))];
    C().GetSensorForChannelIndex(source.GetID(), 1)->SetWavelength(wavelength);
    // The ID is kept and not the pointer, because the sensor may be replaced. An equal ID later
    // means the sensor was left alone, a different one that it was made anew.
    const int before = C().GetSensorForChannelIndex(source.GetID(), 1)->GetID();
    ScopedDialogDouble dialog(&GDialogs::DoSelectWavelengthsDlg,
                              [](SSelectWavelengthsDlgData* data)
                              {
                                  EXPECT_EQ(1, std::count(data->selected.begin(), data->selected.end(), true));
                                  return true;
                              });
    source.SelectWavelengths();
    EXPECT_EQ(before, C().GetSensorForChannelIndex(source.GetID(), 1)->GetID());

    // With a second spectrometer the same OK sets the source up anew.
    AddSource();
    source.SelectWavelengths();
    ZIVASensor* again = C().GetSensorForChannelIndex(source.GetID(), 1);
    ASSERT_NE(nullptr, again);
    EXPECT_NE(before, again->GetID());
    EXPECT_EQ(L"OO_WAVE", again->GetIDName());
    EXPECT_DOUBLE_EQ(wavelength, again->GetWavelength());
    // Two calls show that the dialog was opened the first time as well, so the sensor was kept
    // because of the unchanged answer and not because the dialog never ran.
    EXPECT_EQ(2, dialog.Calls());
}

TEST_F(SourceSelection, CancellingTheStoreQuestionKeepsTheSetUpButNotTheSampleMode)
{
    SteeredSpectrometer& source = AddBoundSource();
    Collection().SetCollectMode(GCollectionRecord::kTimeBased);
    // Starts at 0 so that the 1 given by the dialog can be told apart at the end.
    source.SetWavelengthSampleMode(0);
    ASSERT_TRUE(C().ConnectSensorToChannel(source.GetID(), 1, L"OO_WAVE", 0, false));
    ZIVASensor* wave = C().GetSensorForChannelIndex(source.GetID(), 1);
    wave->SetWavelength(500);
    PutDataInLatest();
    ScopedDialogDouble dialog(&GDialogs::DoSelectWavelengthsDlg,
                              [](SSelectWavelengthsDlgData* data)
                              {
                                  data->collectionMode = GCollectionRecord::kFullSpectrum;
                                  data->sampleMode = 1;
                                  return true;
                              });
    ScopedUserInterface userInterface(true);
    std::wstring asked;
    // This has to be set before SelectWavelengths, which doesn't return until the modal question
    // is answered. The function notes the question's text and clicks Cancel.
    WhenModalShows(
        [&asked](QWidget* widget)
        {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(nullptr, box);
            asked = box->text().toStdWString();
            box->button(QMessageBox::Cancel)->click();
        });
    source.SelectWavelengths();

    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_SELECTED_WAVELENGTHS_STORE_LATEST"), asked);
    EXPECT_EQ(GCollectionRecord::kTimeBased, Collection().GetCollectMode());
    // The very same sensor is still on the channel, so nothing was taken down before the question
    // was answered.
    EXPECT_EQ(wave, C().GetSensorForChannelIndex(source.GetID(), 1));
    // The sample mode is the one part of the dialog's answer that remains after Cancel, while the
    // change to the full spectrum is dropped.
    EXPECT_EQ(1, source.GetWavelengthSampleMode());
}
