// The page's options editors of meters, tables, texts, shapes and constants:
// the selected objects of a kind go to one dialog, whose record shows what
// they share; its answer reaches every one of them as one undo step.
#include "PageFixture.h"

#include "CWinDigitalMeterOptionsDlg.h"
#include "CWinSmartDialog.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "GDigitalMeterOptionsDlg.h"
#include "GDocument.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUIAnimatedMeter.h"
#include "GUIConstant.h"
#include "GUIDigitalMeter.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGauge.h"
#include "GUIOval.h"
#include "GUIQuickTimeMovie.h"
#include "GUIRect.h"
#include "GUITable.h"
#include "GUITextEdit.h"
#include "GUIThermometer.h"
#include "ModalDialogs.h"
#include "SConstantOptions.h"
#include "SGUIAnimatedMeterDlgOptions.h"
#include "SGUIConstantDlgOptions.h"
#include "SGUIDigitalMeterDlgOptions.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "SGUIGraphFFTOptions.h"
#include "SGUIGaugeDlgOptions.h"
#include "SGUIOvalAndRectDlgOptions.h"
#include "SGUITableDlgOptions.h"
#include "SGUITextDlgOptions.h"
#include "SGUIThermometerDlgOptions.h"
#include "SMovieOptions.h"
#include "SOvalAndRectOptions.h"
#include "SPageInfo.h"
#include "SPageSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QString>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// Tests build a selection with Place, put a double in the place of one dialog, open the editor
// with DoubleClickEdit, and then read the objects back along with the undo labels the brain
// recorded. The double's return value plays OK (true) or Cancel (false).
class PageOptionsEditors : public PageFixture
{
protected:
    // A plain object of the kind on the page, selected.
    template <typename Kind> Kind* Place()
    {
        // All objects land on the same rectangle and are selected only after insertion. Two calls
        // in a row therefore leave two selected objects, and that is how the tests get a
        // multi-selection.
        auto* object = new Kind(&Page());
        object->SetXBounds(GRealRect(1, 1, 3, 2));
        EXPECT_TRUE(Page().InsertObject(object, 0, false));
        object->SetSelected(true);
        return object;
    }
    int Steps(const wchar_t* key) const
    {
        // Counts only labels equal to this key's text. A step recorded under another label goes
        // unnoticed here, so tests that need the total also check UndoSteps().
        return static_cast<int>(std::count(mBrain.mUndoLabels.begin(), mBrain.mUndoLabels.end(),
                                           GTextUtils::GetStringByKey(key)));
    }
    // The page's own dispatch, not the fixture's recording of it.
    void DoubleClickEdit(int type) { Page().GPage::EditSelectedObjectsOfType(type, false, false); }
};
} // namespace

TEST_F(PageOptionsEditors, DigitalMetersWithNaNAlarmValuesShowTheValueMixedAndShareTheRest)
{
    // A braced list evaluates its elements left to right, so the element at index 0 is the meter
    // placed first.
    std::vector<GUIDigitalMeter*> meters{Place<GUIDigitalMeter>(), Place<GUIDigitalMeter>()};
    for (GUIDigitalMeter* meter : meters)
    {
        SGUIDigitalMeterDlgOptions options = meter->GetOptions();
        // Both meters get the same NaN, yet NaN == NaN is false. A comparison by value must
        // therefore report the alarm value as mixed even though nothing differs.
        options.alarmValue = std::numeric_limits<double>::quiet_NaN();
        meter->SetOptions(options);
    }
    SGUIDigitalMeterDlgOptions shown;
    ScopedDialogDouble dialog(&GDialogs::DoDigitalMeterOptionsDlg,
                              [&](SGUIDigitalMeterDlgOptions* options)
                              {
                                  // The copy is taken before the double edits the record, so the
                                  // checks below look at what the dialog was given and not at what
                                  // it answered.
                                  shown = *options;
                                  options->blackText = true;
                                  return true;
                              });
    // The number selects the kind to edit: 76 leads to the digital meter dialog here, as 78 does
    // to the gauges' and 77 to the thermometers' in the tests below.
    DoubleClickEdit(76);
    ASSERT_EQ(1, dialog.Calls());
    EXPECT_FALSE(shown.alarmValueGiven) << "a NaN value never equals another";
    EXPECT_TRUE(shown.columnGiven && shown.blackTextGiven && shown.backgroundGiven && shown.fontNameGiven &&
                shown.alarmEnabledGiven && shown.useShortNameGiven);
    for (GUIDigitalMeter* meter : meters)
        EXPECT_TRUE(meter->GetOptions().blackText);
    EXPECT_EQ(1, Steps(L"ZUZI_ONMETEROPTIONS"));
    // Two meters changed, but the result must hold 52 once and then 573 once: the notifications
    // belong to the edit and not to each meter.
    const std::vector<int> after = mBrain.Received({52, 573});
    EXPECT_EQ((std::vector<int>{52, 573}), after);
}

TEST_F(PageOptionsEditors, GaugesThatDisagreeOnAutoscalingShareNoRange)
{
    GUIGauge* first = Place<GUIGauge>();
    GUIGauge* second = Place<GUIGauge>();
    for (GUIGauge* gauge : {first, second})
    {
        SGUIGaugeDlgOptions options = gauge->GetOptions();
        options.minimumGiven = options.maximumGiven = options.autoscaleGiven = true;
        options.minimum = 0;
        options.maximum = 50;
        // Autoscaling is the only difference, off in the first gauge and on in the second; both
        // ranges run from 0 to 50. The unshared minimum and maximum checked below must therefore
        // come from the autoscale disagreement, not from the numbers.
        options.autoscale = gauge == second;
        gauge->SetOptions(options);
    }
    SGUIGaugeDlgOptions shown;
    // The cancelled pass has to come first. Once the confirmed pass has switched log on, a later
    // Cancel could no longer show that it leaves log off.
    for (bool accept : {false, true})
    {
        // The double lives for one pass, so its call count starts again at zero and must be 1 each
        // time.
        ScopedDialogDouble dialog(&GDialogs::DoGaugeOptionsDlg,
                                  [&](SGUIGaugeDlgOptions* options)
                                  {
                                      shown = *options;
                                      options->log = true;
                                      return accept;
                                  });
        DoubleClickEdit(78);
        EXPECT_EQ(1, dialog.Calls());
        EXPECT_EQ(accept, first->GetOptions().log) << "a cancelled dialog changes nothing";
    }
    EXPECT_FALSE(shown.autoscaleGiven || shown.minimumGiven || shown.maximumGiven);
    EXPECT_TRUE(shown.logGiven && shown.hideColumnNameGiven);
    EXPECT_EQ(1, Steps(L"ZUZI_ONGAUGEOPTIONS")) << "only the confirmed dialog records a step";
    // The double answered with autoscaleGiven still false, so confirming must write log to both
    // gauges and leave off and on where they were.
    EXPECT_FALSE(first->GetOptions().autoscale);
    EXPECT_TRUE(second->GetOptions().autoscale) << "a mixed option stays each gauge's own";
    EXPECT_TRUE(second->GetOptions().log);
}

TEST_F(PageOptionsEditors, ThermometersOnColumnsOfOtherUnitsShowTheUnitsMixedAndKeepTheirColumns)
{
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    GColumn* celsius = run->CreateColumn(L"Inside");
    celsius->SetUnits(L"°C");
    GColumn* kelvin = run->CreateColumn(L"Outside");
    kelvin->SetUnits(L"K");
    GUIThermometer* first = Place<GUIThermometer>();
    GUIThermometer* second = Place<GUIThermometer>();
    // The columns are set before the options are read below, so each record starts from a
    // thermometer that already has its column.
    first->SetColumn(celsius->GetID());
    second->SetColumn(kelvin->GetID());
    for (GUIThermometer* meter : {first, second})
    {
        SGUIThermometerDlgOptions options = meter->GetOptions();
        // The flag is lowered so that the record written back carries the range without claiming a
        // column, and the two columns set above stay apart.
        options.columnGiven = false;
        // Both thermometers get 10 to 30, which is why minimumGiven and maximumGiven are expected
        // to be true while the units are mixed.
        options.minimum = 10;
        options.maximum = 30;
        meter->SetOptions(options);
    }
    SGUIThermometerDlgOptions shown;
    ScopedDialogDouble dialog(&GDialogs::DoThermometerOptionsDlg,
                              [&](SGUIThermometerDlgOptions* options)
                              {
                                  // The double confirms without changing anything. That is the
                                  // hard case for mixed fields: whatever value they hold in the
                                  // record must not be written back, and the confirmation still
                                  // counts as one step.
                                  shown = *options;
                                  return true;
                              });
    DoubleClickEdit(77);
    ASSERT_EQ(1, dialog.Calls());
    EXPECT_FALSE(shown.columnUnitsGiven);
    EXPECT_FALSE(shown.columnGiven);
    EXPECT_TRUE(shown.minimumGiven && shown.maximumGiven && shown.logGiven && shown.hideColumnNameGiven &&
                shown.secondAxisUnitsGiven);
    // If the mixed column were applied, both thermometers would end on one column and one of these
    // two checks would fail.
    EXPECT_EQ(celsius->GetID(), first->GetColumnID());
    EXPECT_EQ(kelvin->GetID(), second->GetColumnID());
    EXPECT_EQ(L"K", second->GetOptions().columnUnits) << "the units are shown, never applied";
    EXPECT_EQ(1, Steps(L"ZUZI_ONTHERMOMETEROPTIONS"));
}

TEST_F(PageOptionsEditors, FiveTablesConfirmedRecordOneStepAndCancelledNone)
{
    std::vector<GUITable*> tables;
    for (int i = 0; i < 5; ++i)
        tables.push_back(Place<GUITable>());
    for (bool accept : {false, true})
    {
        ScopedDialogDouble dialog(&GDialogs::DoTableOptionsDlg,
                                  [&](SGUITableDlgOptions* options)
                                  {
                                      // This check runs in both passes. In the second it also
                                      // shows that the cancelled answer, which had set bold, left
                                      // the five tables in agreement.
                                      EXPECT_TRUE(options->applyBold) << "all tables share the setting";
                                      options->bold = true;
                                      return accept;
                                  });
        DoubleClickEdit(73);
        EXPECT_EQ(1, dialog.Calls());
    }
    EXPECT_EQ(1, Steps(L"ZUZI_ONTABLEOPTIONS"));
    // The line above counts steps with the tables' label, this one counts all steps. Together they
    // rule out a step recorded by the cancelled pass under some other label.
    EXPECT_EQ(1, UndoSteps());
    for (GUITable* table : tables)
        EXPECT_TRUE(table->GetSGUITableDlgOptions().bold);
}

TEST_F(PageOptionsEditors, RectanglesAndOvalsCarryTheirOwnLabelsAndOnlyTheirKindIsEdited)
{
    // Both shapes are selected at the same time, so only the type number passed to
    // DoubleClickEdit, 82 or 83, decides which of them is edited.
    GUIRect* rectangle = Place<GUIRect>();
    GUIOval* oval = Place<GUIOval>();
    std::vector<bool> rectangles;
    ScopedDialogDouble dialog(&GDialogs::DoOvalAndRectOptionsDlg,
                              [&](SGUIOvalAndRectDlgOptions* options)
                              {
                                  // Both kinds share one dialog, and isRectangle tells it which it
                                  // serves. Collecting the flag in a list also counts the calls:
                                  // one entry after the first edit, two after the second.
                                  rectangles.push_back(options->isRectangle);
                                  options->applyThickness = true;
                                  // The value must differ from the default thickness, or the check
                                  // that the oval was left alone could not tell an edited oval
                                  // from an untouched one.
                                  options->thickness = 5;
                                  return true;
                              });
    DoubleClickEdit(82);
    ASSERT_EQ(std::vector<bool>{true}, rectangles);
    EXPECT_EQ(5, rectangle->GetOptions().thickness);
    EXPECT_NE(5, oval->GetOptions().thickness) << "the oval was not among the rectangles";
    DoubleClickEdit(83);
    EXPECT_EQ((std::vector<bool>{true, false}), rectangles);
    EXPECT_EQ(5, oval->GetOptions().thickness);
    // The whole list is compared, so there must be exactly two steps, the rectangle's before the
    // oval's, each with the label of its own kind.
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_ONRECTANGLEOPTIONS"),
                                         GTextUtils::GetStringByKey(L"ZUZI_ONOVALOPTIONS")}),
              mBrain.mUndoLabels);
}

TEST_F(PageOptionsEditors, KindsWithoutOptionsOpenNothing)
{
    // Something is selected, so an empty selection cannot be the reason why no dialog opens.
    Place<GUIRect>();
    int opened = 0;
    ScopedDialogDouble dialog(&GDialogs::DoOvalAndRectOptionsDlg,
                              [&](SGUIOvalAndRectDlgOptions*)
                              {
                                  ++opened;
                                  return true;
                              });
    for (int type : {84, 86, 88, 93, 99})
        DoubleClickEdit(type);
    EXPECT_EQ(0, opened);
    EXPECT_EQ(0, UndoSteps());
    // These types must also stay quiet: an edit that did nothing may not send the 52 and 573 that
    // a confirmed one sends.
    EXPECT_TRUE(mBrain.Received({52, 573}).empty());
}

TEST_F(PageOptionsEditors, ATextBeingTypedInIsReadThenKeepsWhatWasTyped)
{
    // The box comes from the document's factory and is never selected. The test hands it straight
    // to EditTextOptions below, so no double-click type is involved.
    auto* box = dynamic_cast<GUITextEdit*>(GDocument::CreateGUIObjectOfType(80, &Page()));
    ASSERT_NE(nullptr, box);
    box->SetXBounds(GRealRect(1, 1, 3, 3));
    ASSERT_TRUE(Page().InsertObject(box, 0, false));
    box->ResizeElementAreas(nullptr);
    // The text starts empty, so that the result can only be the five letters typed below.
    box->SetText(L"");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    for (wchar_t c : std::wstring(L"typed"))
    {
        // The key code is 0 and only the event's text carries the letter. sendEvent delivers
        // before it returns, so an event on the stack is enough.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(CWinTarn::GetApp()->GetCurrentInPlaceEdit(), &press);
    }
    // Starts as true so that the check below also fails when the dialog never runs and the lambda
    // never sets it.
    bool editOpenAtDialog = true;
    ScopedDialogDouble dialog(&GDialogs::DoTextOptionsDlg,
                              [&](SGUITextDlgOptions* options)
                              {
                                  // Taken while the dialog is up: the in-place edit must be closed
                                  // before the options are read, or the dialog would work beside
                                  // text that is still being typed.
                                  editOpenAtDialog = box->IsLocalEditActive();
                                  options->justification = 2;
                                  return true;
                              });
    EXPECT_TRUE(Page().EditTextOptions({box}));
    EXPECT_FALSE(editOpenAtDialog);
    // Closing the edit must commit the typed letters, and applying the justification afterwards
    // must not bring back the empty text from before.
    EXPECT_EQ(L"typed", box->GetText());
    EXPECT_EQ(2, box->GetSGUITextDlgOptions().justification);
    EXPECT_EQ(1, Steps(L"ZUZI_ONTEXTOPTIONS"));
}

TEST_F(PageOptionsEditors, FFTGraphsTakeTheFirstGraphsWayOfConnectingPoints)
{
    GUIGraphFFT* first = Place<GUIGraphFFT>();
    GUIGraphFFT* second = Place<GUIGraphFFT>();
    for (GUIGraphFFT* graph : {first, second})
    {
        SGUIGraphFFTOptions options = graph->GetSGUIGraphFFTOptions();
        // The first graph connects its points and the second does not. For most settings in these
        // tests such a difference would mean mixed; here the flag stays raised and the first
        // graph's value stands for both.
        options.connectLines = graph == first;
        graph->SetSGUIGraphFFTOptions(options);
    }
    SGUIGraphFFTOptions shown;
    ScopedDialogDouble dialog(&GDialogs::DoGraphFFTOptionsDlg,
                              [&](SGUIGraphFFTOptions* options)
                              {
                                  shown = *options;
                                  return true;
                              });
    DoubleClickEdit(72);
    ASSERT_EQ(1, dialog.Calls());
    EXPECT_TRUE(shown.applyConnectLines && shown.connectLines);
    // The double confirmed an unchanged record, yet the second graph goes from false to true,
    // because a raised flag means the shown value is written to every graph.
    EXPECT_TRUE(second->GetSGUIGraphFFTOptions().connectLines);
    // An edit of FFT graphs sends 174 as well, ahead of the 52 and 573 seen with the digital
    // meters.
    EXPECT_EQ((std::vector<int>{174, 52, 573}), mBrain.Received({174, 52, 573}));
}

TEST_F(PageOptionsEditors, CartesianGraphsDifferingInTheRightLogShowItMixedWithTheFirstsValue)
{
    GUIGraphCartesian* first = Place<GUIGraphCartesian>();
    GUIGraphCartesian* second = Place<GUIGraphCartesian>();
    for (GUIGraphCartesian* graph : {first, second})
    {
        SGUIGraphCartesianMultiDlgOptions options = graph->GetSGUIGraphCartesianMultiDlgOptions();
        options.rightAxis.logarithmic = graph == first;
        // The graphs now differ in two right-axis settings that are treated differently: the
        // differing logarithm clears logarithmicKnown, while the differing scale mode leaves
        // applyScaleMode raised.
        options.rightAxis.scaleMode = graph == first ? 0 : 2;
        graph->SetSGUIGraphCartesianMultiDlgOptions(options);
    }
    SGUIGraphCartesianMultiDlgOptions shown;
    ScopedDialogDouble dialog(&GDialogs::DoGraphCartesianOptionsDlg,
                              [&](SGUIGraphCartesianMultiDlgOptions* options)
                              {
                                  shown = *options;
                                  // Cancelling keeps the test to what the dialog is shown; writing
                                  // back would copy the first graph's scale mode to the second.
                                  return false;
                              });
    DoubleClickEdit(70);
    ASSERT_EQ(1, dialog.Calls());
    EXPECT_FALSE(shown.rightAxis.logarithmicKnown);
    // A mixed setting still carries a value, the first graph's true, so code that reads
    // logarithmic has to look at logarithmicKnown first.
    EXPECT_TRUE(shown.rightAxis.logarithmic);
    EXPECT_TRUE(shown.leftAxis.logarithmicKnown);
    EXPECT_EQ(first->GetSGUIGraphCartesianMultiDlgOptions().rightAxis.scaleMode, shown.rightAxis.scaleMode);
    EXPECT_TRUE(shown.rightAxis.applyScaleMode) << "the right axis's autoscaling is not compared";
    EXPECT_EQ(0, UndoSteps());
}

// A double-click on a meter of the current page opens its dialog (saved as
// digital-meter-options.png); what the user ticks there reaches the meter
// as one undo step.
TEST_F(PageOptionsEditors, ScreenshotOfADigitalMeterEditedByDoubleClick)
{
    // No double is installed here: the real dialog window opens and the test works its controls as
    // a user would.
    ScopedUserInterface userInterface(true);
    // A page of the plain kind, so that the double-click takes its real path.
    auto* page = new GPage(&Document());
    Document().InsertObject(page, 0, false);
    // The index is looked up by ID and not assumed, since the document decides where the inserted
    // page ends up among its children.
    Document().SetCurrentPageIndex(Document().GetChildIndexFromID(page->GetID()), false);
    // Place would put the meter on the fixture's page, so the steps are written out for this one.
    auto* meter = new GUIDigitalMeter(page);
    meter->SetXBounds(GRealRect(1, 1, 4, 2.5));
    ASSERT_TRUE(page->InsertObject(meter, 0, false));
    meter->SetSelected(true);
    // The click in the dialog toggles the box, so it turns the option on only if it starts off.
    ASSERT_FALSE(meter->GetOptions().blackText);

    // With the variable set, the picture goes to the parent of that directory; with it unset or
    // empty, to the system's temporary directory.
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    auto save = [&](QWidget* window, const QString& file)
    {
        // Lets pending paints finish first, so that the picture shows the box already ticked.
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                      : QDir(bin).filePath("../" + file)));
    };
    // The checks inside the handler count only if it runs. This flag makes the test fail when no
    // dialog appears at all.
    bool shown = false;
    // The handler has to be registered before the double-click, because the modal dialog keeps
    // control inside XHandleMouseEvent until something closes it.
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinDigitalMeterOptionsDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            shown = true;
            auto* black = dynamic_cast<QAbstractButton*>(dialog->GetDlgItem(GDigitalMeterOptionsDlg::kBlackTextID));
            ASSERT_NE(nullptr, black);
            black->click();
            // The picture is taken between the tick and OK, while the window is still open and
            // shows the new state.
            save(dialog, QStringLiteral("digital-meter-options.png"));
            // OK comes last because it ends the dialog; that lets the double-click below return.
            dynamic_cast<QAbstractButton*>(dialog->GetDlgItem(CWinSmartDialog::kIDOK))->click();
        });
    // The point (2, 1.5) lies inside the meter's rectangle, which spans 1 to 4 across and 1 to 2.5
    // down, so the press lands on the meter.
    GXMouseEvent click = Press(meter, GRealPoint(2, 1.5), 1, 2);
    page->XHandleMouseEvent(click);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(meter->GetOptions().blackText);
    EXPECT_EQ(1, Steps(L"ZUZI_ONMETEROPTIONS"));
}

TEST_F(PageOptionsEditors, ParameterControlsOfOtherConstantsShowNoNameAndKeepTheirOwn)
{
    GUIConstant* first = Place<GUIConstant>();
    GUIConstant* second = Place<GUIConstant>();
    for (GUIConstant* control : {first, second})
    {
        SConstantOptions options = control->GetOptions();
        options.constantName = control == first ? L"k" : L"g";
        // The transparency differs along with the name, but only the name is expected to show as
        // mixed: backgroundSet stays true below.
        options.backgroundTransparent = control == first;
        control->SetOptions(options);
    }
    SGUIConstantDlgOptions shown;
    ScopedDialogDouble dialog(&GDialogs::DoConstantOptsDlg,
                              [&](SGUIConstantDlgOptions* options)
                              {
                                  shown = *options;
                                  options->bold = true;
                                  return true;
                              });
    DoubleClickEdit(94);
    ASSERT_EQ(1, dialog.Calls());
    EXPECT_FALSE(shown.constantChosen) << "the names differ";
    EXPECT_TRUE(shown.backgroundSet) << "the transparency is not compared";
    EXPECT_TRUE(shown.fontSet && shown.boldSet && shown.italicSet && shown.textColorSet);
    EXPECT_EQ(L"k", first->GetOptions().constantName);
    // With constantChosen false the name in the record must not be applied; otherwise both
    // controls would end up on the same constant.
    EXPECT_EQ(L"g", second->GetOptions().constantName);
    // The second control is the one to look at: a write that reached only the first would go
    // unnoticed there. The field holds a number, hence the comparison with 1.
    EXPECT_EQ(1, second->GetOptions().bold);
    EXPECT_EQ(1, Steps(L"ZUZI_ONMATHCONSTANTSOPTIONS"));
}

// The page's own options: the dialog shows the current page's number and the
// page's settings; OK applies them as one step, Cancel changes nothing, and
// no spacing chosen keeps the page's own.
TEST_F(PageOptionsEditors, ThePageOptionsOfTheThirdPageShowThreeAndApplyAsOneStep)
{
    // Pages are added only up to three, whatever number the document starts with, so that index 2
    // exists.
    while (Document().GetPageCount() < 3)
        Document().InsertObject(Document().CreatePage(), 0, false);
    // Indexes count from 0 and page numbers from 1, so index 2 is the page that the dialog must
    // call 3.
    Document().SetCurrentPageIndex(2, false);
    GPage* third = Document().GetPagePtr(2);
    SPageSettings settings = third->GetPageSettings();
    settings.title = L"Motion";
    settings.graphPaperSpacing = 0.3;
    third->SetPageSettings(settings);
    for (bool accept : {false, true})
    {
        ScopedDialogDouble dialog(&GDialogs::DoPageOptionsDlg,
                                  [&](SPageInfo* options)
                                  {
                                      // Both checks run in both passes. Seeing "Motion" again in
                                      // the second pass shows that the cancelled "Falling" was not
                                      // kept.
                                      EXPECT_EQ(3, options->pageNumber);
                                      EXPECT_EQ(L"Motion", options->title);
                                      options->title = L"Falling";
                                      options->graphPaper = true;
                                      // A spacing of -1 means that none was chosen. After OK the
                                      // page must still have its 0.3 and not -1, while the title
                                      // and the graph paper are taken over.
                                      options->lineSpacing = -1;
                                      return accept;
                                  });
        EXPECT_EQ(accept, third->EditPageOptions());
        EXPECT_EQ(1, dialog.Calls());
        EXPECT_EQ(accept ? L"Falling" : L"Motion", third->GetPageTitle());
    }
    EXPECT_EQ(1, Steps(L"ZUZI_PAGEOPTIONS"));
    EXPECT_TRUE(third->GetPageSettings().graphPaper);
    EXPECT_EQ(0.3, third->GetPageSettings().graphPaperSpacing);
    EXPECT_FALSE(third->IsPageInfoPending());
}

// Animated displays: a first arrow's x drawn from the same column shares the
// component whatever the leftover fixed values; the same in y (and in the
// point) marks it mixed. A one-arrow display with a three-arrow one compares
// the empty slots' default arrows. Cancel changes nothing.
TEST_F(PageOptionsEditors, AnimatedDisplaysCompareTheirComponentsByTheirKinds)
{
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    const int column = run->CreateColumn(L"Velocity")->GetID();
    GUIAnimatedMeter* first = Place<GUIAnimatedMeter>();
    GUIAnimatedMeter* second = Place<GUIAnimatedMeter>();
    int leftover = 0;
    for (GUIAnimatedMeter* meter : {first, second})
    {
        SGUIAnimatedMeterDlgOptions options = meter->GetSGUIAnimatedMeterDlgOptions();
        // The first meter gets 1 and the second 2. With fixedX and fixedY off these numbers drive
        // nothing, but they stay in the record and can still make two records unequal.
        ++leftover;
        for (GArrow* arrow : {&options.vector1, &options.vector2, &options.vector3})
        {
            arrow->fixedX = arrow->fixedY = false;
            arrow->xColumnID = arrow->yColumnID = column;
            arrow->x = arrow->y = leftover;
            // The first meter has only its first arrow, the second all three. Slots 1 and 2 thus
            // set an undefined arrow against a defined one.
            arrow->vectorDefined = meter == second || arrow == &options.vector1;
        }
        options.point.fixedX = false;
        options.point.xColumnID = column;
        options.point.x = leftover;
        meter->SetSGUIAnimatedMeterDlgOptions(options);
    }
    // Makes sure the meters kept the leftover values 1 and 2. If they were dropped on the way in,
    // the checks below on x and y would prove nothing.
    ASSERT_NE(first->GetSGUIAnimatedMeterDlgOptions().vector1.x, second->GetSGUIAnimatedMeterDlgOptions().vector1.x);
    for (bool accept : {false, true})
    {
        SGUIAnimatedMeterDlgOptions shown;
        ScopedDialogDouble dialog(&GDialogs::DoAnimatedMeterOptionsDlg,
                                  [&](SGUIAnimatedMeterDlgOptions* options)
                                  {
                                      shown = *options;
                                      // Toggles what was shown instead of setting a fixed value,
                                      // so the confirmed pass is a real change whatever the
                                      // default is.
                                      options->showAxes = !options->showAxes;
                                      return accept;
                                  });
        DoubleClickEdit(79);
        ASSERT_EQ(1, dialog.Calls());
        EXPECT_TRUE(shown.vectorSet[0].horizontal) << "the same column, whatever the leftover value";
        EXPECT_FALSE(shown.vectorSet[0].vertical) << "y compares the leftover values too";
        EXPECT_FALSE(shown.horizontalDriveSet) << "so does the point";
        EXPECT_FALSE(shown.vectorSet[1].horizontal) << "an empty slot's default arrow against a real one";
        EXPECT_TRUE(shown.showAxesSet && shown.backgroundSet && shown.footprintIntervalSet);
    }
    EXPECT_EQ(1, Steps(L"ZUZI_ONANIMATEDMETEROPTIONS"));
    EXPECT_EQ(1, UndoSteps()) << "the cancelled dialog recorded nothing";
    EXPECT_EQ(first->GetSGUIAnimatedMeterDlgOptions().showAxes, second->GetSGUIAnimatedMeterDlgOptions().showAxes);
}

// Movies of different files keep their own; the replay speed they share goes
// to all, one they differ in stays unapplied unless the user sets it.
TEST_F(PageOptionsEditors, MoviesShareTheirSpeedButKeepTheirOwnFiles)
{
    GUIQuickTimeMovie* first = Place<GUIQuickTimeMovie>();
    GUIQuickTimeMovie* second = Place<GUIQuickTimeMovie>();
    // One record read from the first movie serves both, with only the path changed in between.
    // Everything else, the speed included, is therefore the same in both.
    SMovieOptions named;
    first->GetMovieOptions(named);
    named.filePath = L"/nowhere/first.avi";
    first->ApplyMovieOptions(named);
    named.filePath = L"/nowhere/second.avi";
    second->ApplyMovieOptions(named);
    ASSERT_NE(first->GetAbsolutePath(), second->GetAbsolutePath());

    // Keeps the record of each dialog: entry 0 from movies with the same speed, entry 1 from
    // movies whose speeds differ.
    std::vector<SMovieOptions> shown;
    ScopedDialogDouble dialog(&GDialogs::DoMovieOptionsDlg,
                              [&](SMovieOptions* options)
                              {
                                  shown.push_back(*options);
                                  options->replaySpeed = 2.0;
                                  options->rateValid = true;
                                  return true;
                              });
    DoubleClickEdit(74);
    ASSERT_EQ(1u, shown.size());
    EXPECT_FALSE(shown[0].fileValid) << "the files differ";
    EXPECT_TRUE(shown[0].rateValid);
    // The double left fileValid false, so the new speed must reach both movies without the first
    // one's path replacing the second's.
    EXPECT_EQ(L"/nowhere/first.avi", first->GetAbsolutePath());
    EXPECT_EQ(L"/nowhere/second.avi", second->GetAbsolutePath());
    EXPECT_EQ(2.0, first->GetReplaySpeed());
    EXPECT_EQ(2.0, second->GetReplaySpeed());
    EXPECT_EQ(1, Steps(L"ZUZI_ONQTMOVIEOPTIONS"));

    // Speeds that differ arrive unapplied; a dialog that leaves them so
    // changes neither.
    SMovieOptions faster;
    // Only the second movie is changed, from 2.0 to 4.0; the first stays at 2.0, so the speeds now
    // differ.
    second->GetMovieOptions(faster);
    faster.replaySpeed = 4.0;
    second->ApplyMovieOptions(faster);
    // The first double is still alive, so this one must take over the calls. If the earlier one
    // answered, it would set 2.0 and the check for 4.0 below would fail.
    ScopedDialogDouble untouched(&GDialogs::DoMovieOptionsDlg,
                                 [&](SMovieOptions* options)
                                 {
                                     shown.push_back(*options);
                                     return true;
                                 });
    DoubleClickEdit(74);
    ASSERT_EQ(2u, shown.size());
    EXPECT_FALSE(shown[1].rateValid);
    EXPECT_EQ(2.0, first->GetReplaySpeed());
    EXPECT_EQ(4.0, second->GetReplaySpeed());
}
