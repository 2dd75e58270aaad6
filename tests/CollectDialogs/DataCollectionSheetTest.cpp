// The data-collection settings sheet run by its factory over a controller
// double with sources and sensors: the page of each mode, the swap on a
// mode change, the checks of OK and where they send the user; then each
// page's own rules through the real page and its panel.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "ModalDialogs.h"

#include "CWinDataCollectCollectionPage0.h"
#include "CWinDataCollectCollectionPage1.h"
#include "CWinDataCollectCollectionPage2.h"
#include "CWinDataCollectCollectionPage3.h"
#include "CWinDataCollectCollectionPage4.h"
#include "CWinDataCollectCollectionPage5.h"
#include "CWinDataCollectMultiDlg.h"
#include "CWinDataCollectTriggering.h"
#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "CWinMainFrame.h"
#include "GCollectionRecord.h"
#include "GHelp.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GXControlBinding.h"
#include "ZIVABrain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Expected texts are looked up by the key of the message, so the comparisons hold whatever wording
// the text table has for it.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The text starts empty, so a control whose text is not written reads as an empty string. Tests
// that expect an empty string should therefore also prove elsewhere that the control shows
// something at other times.
std::wstring TextOf(GXPlatformWindow* page, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(page, id, &text);
    return text;
}

// The answer starts as false and is passed by address; a lookup that writes nothing reads as
// disabled, not as an error.
bool Enabled(GXPlatformWindow* page, int id)
{
    bool enabled = false;
    GDialogs::OSIsControlEnabled(page, id, &enabled);
    return enabled;
}

// Like Enabled, this begins at false, so an unwritten answer is the same as an unticked box.
bool Checked(GXPlatformWindow* page, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(page, id, &checked);
    return checked;
}

// Types into a line edit as the user does.
void Type(QWidget* page, int id, const QString& text)
{
    // ASSERT_NE leaves only this helper, not the calling test: with a wrong id the test is marked
    // failed but goes on with its next line.
    auto* edit = qobject_cast<QLineEdit*>(CWinDialogTemplate::FindControl(page, id));
    ASSERT_NE(edit, nullptr) << id;
    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for the user's own
    // typing. The signal is sent by hand so that handlers of real edits run too.
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Picks by position, counted from 0. Setting the index in code does not emit activated, which Qt
// sends only for a user's choice, so the helper emits it after the index is in place and a handler
// reads the new selection.
void Choose(QWidget* page, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(page, id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Goes through QAbstractButton::click, so check boxes toggle and radio buttons take their group as
// with the mouse. A disabled button ignores the call.
void Click(QWidget* page, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(page, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Base of the sheet tests: a brain whose controller is the test double, helpers to give it
// sensors, and Run to drive the modal sheet. CollectionPage below builds on it to work with single
// pages.
class CollectionSheet : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // Hands the brain a test controller in place of its usual one; the constructor's cast to
        // TestDUDBrain relies on this.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new TestDUDBrain; }
    };

    CollectionSheet()
    {
        // The factory has to be given to MakeBrain before the controller is fetched. mController
        // is only a view of an object reached through the brain, so it must not be used after
        // DeleteBrain.
        MakeBrain(Factory());
        mController = dynamic_cast<TestDUDBrain*>(Brain().GetDUDBrainPtr());
    }
    ~CollectionSheet() override { DeleteBrain(); }

    // A sensor of the catalogue kind (0 analog, 1 digital) with its
    // shortest interval.
    ZIVASensor* AddSensor(const std::wstring& idName, int channelKind = 0, double maxDelta = 0.0)
    {
        // The number of sensors already present serves as the new sensor's index, so repeated
        // calls give 0, 1, 2 and so on.
        ZIVASensor* sensor = mController->AddSensor(1, static_cast<int>(mController->mSensors.size()), idName);
        // The record is changed in a local copy and takes effect only when it is set back on the
        // sensor.
        SSensorRecord record = sensor->GetSensorMapRecord();
        record.idName = idName;
        record.longName = idName + L" sensor";
        record.channelKind = channelKind;
        record.maxDelta = maxDelta;
        sensor->SetSensorMapRecord(record);
        return sensor;
    }

    // Runs the factory on the record; the action acts on the shown sheet
    // and closes it.
    bool Run(GCollectionRecord* record, const std::function<void(CWinDataCollectMultiDlg*)>& action)
    {
        // The callback has to be registered before the dialog is started, because the modal call
        // returns only once the sheet has closed. The result is true when the sheet was left by OK
        // and false when it was cancelled.
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinDataCollectMultiDlg*>(modal);
                ASSERT_NE(sheet, nullptr);
                action(sheet);
                // An action that does not close the sheet, or that a failed ASSERT cuts short,
                // still ends here: button 2 cancels, so the modal loop cannot hang on an open
                // sheet. Button 1 is OK.
                if (sheet->isVisible())
                    sheet->GetButton(2)->click();
            });
        return GDialogs::DoDataCollectMultiDlg(record);
    }

    // Being a member, this is set up before the constructor's body makes the brain, and it is
    // released after the destructor's body has deleted the brain.
    ScopedUserInterface mUserInterface{true};
    TestDUDBrain* mController = nullptr;
};

// The combo lists only the modes that can be switched to. Digital events is not one of them, so
// nothing is selected (-1) until the user picks an entry.
TEST_F(CollectionSheet, DigitalEventsPageOffersTheSelectableModesAndIsReplacedOnAChoice)
{
    GCollectionRecord record;
    record.SetCollectMode(GCollectionRecord::kDigitalEvents);
    // A full copy taken before the sheet runs, to show at the end that cancelling left the
    // caller's record alone.
    const GCollectionRecord before = record;
    std::vector<std::wstring> entries;
    int selection = 0;
    bool swapped = false;
    const bool accepted = Run(&record,
                              [&](CWinDataCollectMultiDlg* sheet)
                              {
                                  ASSERT_EQ(sheet->GetPageCount(), 1);
                                  auto* page = dynamic_cast<CWinDataCollectCollectionPage3*>(sheet->GetPage(0));
                                  ASSERT_NE(page, nullptr);
                                  auto* combo = qobject_cast<QComboBox*>(page->GetDlgItem(2352));
                                  for (int i = 0; i < combo->count(); ++i)
                                      entries.push_back(combo->itemText(i).toStdWString());
                                  selection = combo->currentIndex();
                                  // A count typed on the old page, and triggering the change clears.
                                  sheet->GetLogic().GetRecordCopy()->SetTriggerEnabled(true);
                                  Click(page, 1778);
                                  Type(page, 1782, QStringLiteral("7"));
                                  Choose(page, 2352, 1);
                                  // Pending events are run before the pages are counted, so a swap
                                  // left to the event loop has happened by then. The old page's
                                  // pointer is not used after this point.
                                  QCoreApplication::processEvents();
                                  ASSERT_EQ(sheet->GetPageCount(), 1);
                                  swapped = dynamic_cast<CWinDataCollectCollectionPage1*>(sheet->GetPage(0)) != nullptr;
                                  const GCollectionRecord* copy = sheet->GetLogic().GetRecordCopy();
                                  EXPECT_EQ(copy->GetCollectMode(), GCollectionRecord::kEventsWithEntry);
                                  // The 7 was typed on the page that has gone, so its fields must
                                  // have been stored in the copy before the swap.
                                  EXPECT_EQ(copy->GetNumDigitalEvents(), 7U);
                                  EXPECT_TRUE(copy->GetEndDigitalAfterNum());
                                  EXPECT_FALSE(copy->GetTriggerEnabled());
                                  // The slot of the replaced page must be emptied and the new one
                                  // filled with the page on show; a stale window here would
                                  // outlive its page.
                                  EXPECT_EQ(sheet->GetLogic().GetPageWindow(GDataCollectionDialog::kDigitalEventsSlot),
                                            nullptr);
                                  EXPECT_EQ(sheet->GetLogic().GetPageWindow(GDataCollectionDialog::kEventsWithEntrySlot),
                                            sheet->GetPage(0));
                              });
    EXPECT_EQ(entries, (std::vector<std::wstring>{Str(L"ZUZI_DATA_COLLECT_MODE_TIME_BASED"),
                                                  Str(L"ZUZI_DATA_COLLECT_MODE_EVENTS_WITH_ENTRY")}));
    EXPECT_EQ(selection, -1);
    EXPECT_TRUE(swapped);
    // Cancelled: the mode change touched only the copy.
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(record == before);
}

// A default record is time based, which gives two pages. Leaving that mode removes the second, and
// coming back adds it again while the mode page stays the active one.
TEST_F(CollectionSheet, TimeBasedModeAddsTheTriggeringPageWhichOtherModesDrop)
{
    GCollectionRecord record;
    Run(&record,
        [&](CWinDataCollectMultiDlg* sheet)
        {
            ASSERT_EQ(sheet->GetPageCount(), 2);
            EXPECT_NE(dynamic_cast<CWinDataCollectTriggering*>(sheet->GetPage(1)), nullptr);
            Choose(sheet->GetPage(0), 2349, 1);
            QCoreApplication::processEvents();
            EXPECT_EQ(sheet->GetPageCount(), 1);
            // The mode page is a new object with its own combo, so both the page and the id (2350
            // in place of 2349) are looked up afresh after the swap.
            Choose(sheet->GetPage(0), 2350, 0);
            QCoreApplication::processEvents();
            ASSERT_EQ(sheet->GetPageCount(), 2);
            EXPECT_NE(dynamic_cast<CWinDataCollectCollectionPage0*>(sheet->GetPage(0)), nullptr);
            EXPECT_EQ(GDialogs::OSGetActivePageIndex(sheet), 0);
        });
}

TEST_F(CollectionSheet, EveryModeOpensItsPageWithOKDisabledWhileCollecting)
{
    // Set before any sheet opens, as the expectation that OK is disabled depends on it.
    mController->mCollecting = true;
    struct Case
    {
        int mode;
        int combo;
    };
    // The combo's id is 2349 plus the mode. Mode 9 has no page of its own: it falls back to the
    // time-based page, and the copy's mode becomes 0.
    for (const Case c : {Case{0, 2349}, Case{1, 2350}, Case{2, 2351}, Case{3, 2352}, Case{4, 2353}, Case{5, 2354},
                         Case{9, 2349}})
    {
        SCOPED_TRACE(c.mode);
        GCollectionRecord record;
        record.SetCollectMode(c.mode);
        Run(&record,
            [&](CWinDataCollectMultiDlg* sheet)
            {
                CWinDataCollectPage* page = sheet->GetCurrentModePage();
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->GetModeComboID(), c.combo);
                EXPECT_FALSE(sheet->GetButton(1)->isEnabled());
                // The gas chromatograph's mode cannot be changed here.
                EXPECT_EQ(page->GetDlgItem(c.combo)->isHidden(), c.mode == 5);
                if (c.mode == 9)
                {
                    EXPECT_EQ(sheet->GetLogic().GetRecordCopy()->GetCollectMode(), 0);
                }
            });
        // Run ends by cancelling, so even the unknown mode 9, corrected to 0 in the copy, is still
        // 9 in the caller's record.
        EXPECT_EQ(record.GetCollectMode(), c.mode);
    }
}

TEST_F(CollectionSheet, OKSendsEachFailedCheckToItsField)
{
    AddSensor(L"TMP");
    // One way for OK to refuse: how the record is spoiled, the message expected, then the active
    // page's index, the slot that finds that page's window and the id of the control to receive
    // the focus.
    struct Case
    {
        const char* name;
        std::function<void(GCollectionRecord*)> set;
        const wchar_t* message;
        int page;
        int slot;
        int focused;
    };
    // The triggering case is the only one that ends on page 1: the sheet opens on page 0, so a
    // failed trigger check must also turn to the other page before setting the focus.
    const Case cases[] = {
        {"zero interval", [](GCollectionRecord* r) { r->SetDeltaT(0.0); }, L"ZUZI_NON_POSITIVE_SAMPLE_RATE", 0,
         GDataCollectionDialog::kTimeBasedSlot, 1823},
        {"third column named like the first",
         [](GCollectionRecord* r)
         {
             r->SetCollectMode(1);
             r->SetNumEWEColumns(3);
             r->SetEWEColumnHeader(0, {L"Volume", L"V", L"mL"});
             r->SetEWEColumnHeader(1, {L"Mass", L"m", L"g"});
             r->SetEWEColumnHeader(2, {L"Volume", L"V", L"mL"});
         },
         L"ZUZI_EWE_COLUMN_NAME_DUPLICATE", 0, GDataCollectionDialog::kEventsWithEntrySlot, 1797},
        {"digital end after none",
         [](GCollectionRecord* r)
         {
             r->SetCollectMode(3);
             r->SetEndDigitalAfterNum(true);
             r->SetNumDigitalEvents(0);
         },
         L"ZUZI_DIGITAL_EVENTS_NUMPOINTS_ERROR", 0, GDataCollectionDialog::kDigitalEventsSlot, 1782},
        {"trigger value not a number",
         [](GCollectionRecord* r)
         {
             r->SetTriggerEnabled(true);
             r->GetTrigger().SetTriggerValue(NAN);
         },
         L"ZUZI_BAD_NUM_TRIGGER_VALUE", 1, GDataCollectionDialog::kTriggeringSlot, 1848},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GCollectionRecord record;
        c.set(&record);
        const GCollectionRecord before = record;
        ScopedMessageBoxLog boxes;
        int page = -1;
        bool focused = false;
        std::wstring rate;
        std::wstring period;
        const bool accepted = Run(&record,
                                  [&](CWinDataCollectMultiDlg* sheet)
                                  {
                                      // OK runs the checks and must leave the sheet open on
                                      // failure. Page, focus and texts are read here, while the
                                      // windows still exist; afterwards Run cancels the sheet,
                                      // hence accepted is false.
                                      sheet->GetButton(1)->click();
                                      EXPECT_TRUE(sheet->isVisible());
                                      page = GDialogs::OSGetActivePageIndex(sheet);
                                      GXPlatformWindow* window = sheet->GetLogic().GetPageWindow(c.slot);
                                      ASSERT_NE(window, nullptr);
                                      GDialogs::OSIsFocused(window, c.focused, &focused);
                                      rate = TextOf(window, 1823);
                                      period = TextOf(window, 1826);
                                  });
        EXPECT_FALSE(accepted);
        // NaN is unequal to itself, so the record with a NaN trigger value may differ from its own
        // copy even when nothing changed. That case is let through by the second condition.
        EXPECT_TRUE(record == before || std::isnan(before.GetTrigger().GetTriggerValue()));
        // An ASSERT, because back() on an empty list of boxes would be undefined behaviour.
        ASSERT_FALSE(boxes.Texts().empty());
        // Only the first twelve characters are compared, so anything that differs later in the
        // message does not matter.
        EXPECT_EQ(boxes.Texts().back().substr(0, 12), Str(c.message).substr(0, 12));
        EXPECT_EQ(page, c.page);
        EXPECT_TRUE(focused);
        // A refused interval of 0 is replaced by 1 on the page, and the rate, its reciprocal,
        // reads 1 as well. The other cases do not look at these two fields.
        if (c.focused == 1823)
        {
            EXPECT_EQ(rate, L"1");
            EXPECT_EQ(period, L"1");
        }
    }
}

// The checks do not stop at the first failure: the length's message comes first, then the
// interval's, and the code returned, 11, is that of the later one.
TEST_F(CollectionSheet, ABadLengthAndABadIntervalGiveTwoBoxesAndTheIntervalsCode)
{
    GCollectionRecord record;
    record.SetDuration(-5.0);
    record.SetDeltaT(0.0);
    ScopedMessageBoxLog boxes;
    EXPECT_EQ(record.Validate(), 11);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::wstring>{Str(L"ZUZI_NON_POSITIVE_EXP_LENGTH"),
                                                        Str(L"ZUZI_NON_POSITIVE_SAMPLE_RATE")}));
}

TEST_F(CollectionSheet, AValidRecordIsCopiedBackOnOK)
{
    GCollectionRecord record;
    ScopedMessageBoxLog boxes;
    const bool accepted = Run(&record,
                              [&](CWinDataCollectMultiDlg* sheet)
                              {
                                  Type(sheet->GetPage(0), 1816, QStringLiteral("20"));
                                  sheet->GetButton(1)->click();
                              });
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_DOUBLE_EQ(record.GetDuration(), 20.0);
    // With the default interval of 1 s, 20 s give 20 intervals and 21 samples, as the sample at
    // time zero counts too.
    EXPECT_EQ(record.GetNumSamples(), 21U);
}

TEST_F(CollectionSheet, HelpShowsTheTopicOfTheModeOrOfTriggering)
{
    struct Case
    {
        int mode;
        int page;
        int topic;
    };
    // The time-based mode appears twice, because its two pages have different topics: 70 for the
    // settings and 74 for triggering.
    for (const Case c : {Case{0, 0, 70}, Case{0, 1, 74}, Case{1, 0, 71}, Case{3, 0, 73}, Case{4, 0, 148},
                         Case{5, 0, 149}})
    {
        SCOPED_TRACE(c.topic);
        GCollectionRecord record;
        record.SetCollectMode(c.mode);
        std::wstring shown;
        ScopedMessageBoxLog boxes;
        Run(&record,
            [&](CWinDataCollectMultiDlg* sheet)
            {
                // The page is made active before help is asked for, since the topic depends on the
                // page as well as on the mode.
                sheet->SetActivePage(c.page);
                sheet->GetHelpButton()->click();
                CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
                if (viewer && viewer->isVisible())
                    shown = viewer->GetPagePath();
                if (viewer)
                    viewer->close();
            });
        // Plain event processing can leave deferred deletions waiting; asking for them by type
        // carries them out now, so that nothing closed in this case lingers into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::wstring page = GHelp::GetTopicPageName(c.topic);
        // An empty name would be found at position 0 of any path, even an empty one, and the check
        // below would prove nothing.
        ASSERT_FALSE(page.empty());
        EXPECT_NE(shown.find(page), std::wstring::npos) << shown;
    }
}

// The user's road to the settings: the Experiment menu's Data Collection
// command, the sheet over the real controller, OK.
class CollectionSettingsRoad : public BrainFixture
{
protected:
    // No factory is given here, unlike in CollectionSheet, and the frame is created after the call
    // to Brain().
    CollectionSettingsRoad()
    {
        Brain();
        EXPECT_EQ(0, mFrame->OnCreate());
    }
    ~CollectionSettingsRoad() override { DeleteBrain(); }

    ScopedUserInterface mUserInterface{true};
};

// An interval typed in the unit chosen on the page (minutes per sample
// here) is kept in seconds, the unit every run reads it in.
TEST_F(CollectionSettingsRoad, AnIntervalTypedInMinutesIsKeptInSeconds)
{
    ZIVABrain& controller = *Brain().GetDUDBrainPtr();
    // The record is dereferenced at the end of the test, so a null one has to stop it here.
    ASSERT_NE(nullptr, controller.GetCollectionRecord(true));
    int shown = 0;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* sheet = dynamic_cast<CWinDataCollectMultiDlg*>(modal);
            ASSERT_NE(sheet, nullptr);
            ++shown;
            QWidget* page = sheet->GetPage(0);
            // Index 2 of the unit combo is minutes, the same number that GetTimeUnit returns
            // later.
            Choose(page, 1818, 2);
            Type(page, 1826, QStringLiteral("0.5"));
            sheet->GetButton(1)->click();
        });
    // The command returns after the modal sheet has closed, so the counter and the record can be
    // read straight away. The counter proves that the sheet came up exactly once.
    mFrame->OnCommand(4063);
    EXPECT_EQ(1, shown);
    const GCollectionRecord& record = *controller.GetCollectionRecord(false);
    EXPECT_EQ(2, record.GetTimeUnit());
    // 0.5 minutes are 30 s. The length's default figure of 10 is now read as minutes, which is 600
    // s, and 600 / 30 + 1 gives the 21 samples.
    EXPECT_DOUBLE_EQ(30.0, record.GetDeltaT());
    EXPECT_DOUBLE_EQ(600.0, record.GetDuration());
    EXPECT_EQ(21u, record.GetNumSamples());
}

// The pages on their own, over a dialog without a sheet.
class CollectionPage : public CollectionSheet
{
protected:
    // Starts the dialog's copy from mRecord and connects the page's panel to it. Set up mRecord
    // before calling this; later, look at Copy(), not at mRecord. Opening another page initializes
    // the dialog again.
    template <class Page> void Open(Page& page)
    {
        mDialog.Initialize(nullptr, &mRecord);
        page.GetPanel().Initialize(&page, mDialog.GetRecordCopy());
    }
    // Dereferences the dialog's copy, so it is for use after Open or another Initialize of the
    // dialog.
    GCollectionRecord& Copy() { return *mDialog.GetRecordCopy(); }

    // Declared before the dialog, which is given its address, so the record is destroyed after the
    // dialog.
    GCollectionRecord mRecord;
    GDataCollectionDialog mDialog;
};

TEST_F(CollectionPage, TimeBasedRatesRoundToWholeRates)
{
    struct Case
    {
        const char* name;
        int unit;
        double intervalSeconds;
        const wchar_t* periodTyped;
        const wchar_t* rate;
    };
    // Intervals cut to a few digits must still show the rate meant: 1 / 0.0333 is 30.03 and shows
    // 30, 1 / 0.0167 is 59.88 and shows 60. In the minutes case 0.03333 * 60 is the same interval
    // in the seconds the record keeps.
    for (const Case c : {Case{"30 per second", 1, 0.0333, nullptr, L"30"},
                         Case{"30 per minute", 2, 0.03333 * 60.0, nullptr, L"30"},
                         Case{"0.0167 s per sample", 1, 1.0, L"0.0167", L"60"}})
    {
        SCOPED_TRACE(c.name);
        mRecord.SetTimeUnit(c.unit);
        mRecord.SetDeltaT(c.intervalSeconds);
        CWinDataCollectCollectionPage0 page(&mDialog);
        Open(page);
        if (c.periodTyped)
            Type(&page, 1826, QString::fromWCharArray(c.periodTyped));
        EXPECT_EQ(TextOf(&page, 1823), c.rate);
    }
}

// The figures on the page stay and their meaning changes: 10 seconds become 10 minutes, stored as
// 600 s, and the interval of 1 becomes 60 s. The rate therefore still reads the same, now per
// minute.
TEST_F(CollectionPage, TimeBasedUnitChangeRereadsTheLengthInTheNewUnit)
{
    CWinDataCollectCollectionPage0 page(&mDialog);
    Open(page);
    const std::wstring rate = TextOf(&page, 1823);
    Choose(&page, 1818, 2);
    EXPECT_DOUBLE_EQ(Copy().GetDuration(), 600.0);
    EXPECT_DOUBLE_EQ(Copy().GetDeltaT(), 60.0);
    EXPECT_EQ(TextOf(&page, 1823), rate);
    EXPECT_EQ(Copy().GetTimeUnit(), 2);
}

// Oversampling is shown and stored as the user leaves its box: Done keeps
// a run collected as it was set, and ticking the box is what changes it.
TEST_F(CollectionPage, TimeBasedOversamplingIsWhatItsBoxShows)
{
    for (const bool oversampling : {true, false})
    {
        SCOPED_TRACE(oversampling);
        mRecord.SetOversampling(oversampling);
        CWinDataCollectCollectionPage0 page(&mDialog);
        Open(page);
        EXPECT_EQ(oversampling, Checked(&page, 1819));
        // GetControls moves what the controls show into the copy. Run once before the click, it
        // shows that storing alone does not alter the setting; after the click, it must carry the
        // new state over.
        page.GetPanel().GetControls();
        EXPECT_EQ(oversampling, Copy().GetOversampling()) << "Done changes nothing the user left";
        Click(&page, 1819);
        page.GetPanel().GetControls();
        EXPECT_EQ(!oversampling, Copy().GetOversampling()) << "the user's tick is kept";
    }
}

TEST_F(CollectionPage, TimeBasedContinuousShowsTheThresholdAndStoresIt)
{
    CWinDataCollectCollectionPage0 page(&mDialog);
    Open(page);
    Click(&page, 1815);
    // The click reaches the copy at once, whereas the sample count of 10000 is checked only after
    // GetControls has stored the page.
    EXPECT_TRUE(Copy().GetContinuous());
    EXPECT_NE(TextOf(&page, 1821).find(L"10000"), std::wstring::npos);
    page.GetPanel().GetControls();
    EXPECT_EQ(Copy().GetNumSamples(), 10000U);
    // No too-many-samples warning while continuous.
    EXPECT_EQ(TextOf(&page, 1499), L"");
}

TEST_F(CollectionPage, TimeBasedWarnsOfAMotionDetectorPast31PerSecond)
{
    AddSensor(L"MD", 1, 0.0);
    // 0.01 s is 100 samples per second, well past the limit of 31. The 0.05 s typed later is 20
    // per second and clears the warning.
    mRecord.SetDeltaT(0.01);
    CWinDataCollectCollectionPage0 page(&mDialog);
    Open(page);
    const std::wstring warnings = TextOf(&page, 1831);
    EXPECT_NE(warnings.find(L"at most 31 times"), std::wstring::npos) << warnings;
    EXPECT_TRUE(Enabled(&page, 1831));
    // Slow enough: no warning, the box disabled.
    Type(&page, 1826, QStringLiteral("0.05"));
    EXPECT_EQ(TextOf(&page, 1831), L"");
    EXPECT_FALSE(Enabled(&page, 1831));
}

TEST_F(CollectionPage, TimeBasedTriggeringTakesTheSampleAtZeroAway)
{
    mRecord.SetSampleAtZero(false);
    mRecord.SetTriggerEnabled(true);
    CWinDataCollectCollectionPage0 page(&mDialog);
    Open(page);
    EXPECT_FALSE(Checked(&page, 1825));
    EXPECT_FALSE(Enabled(&page, 1825));
    // 10 s at 1 s apart would be 10 samples without the one at zero, but with triggering on the
    // count is 11 although the box is unticked and disabled.
    EXPECT_EQ(TextOf(&page, 1821), L"11");
}

TEST_F(CollectionPage, TimeBasedWarnsPast35000Samples)
{
    for (const int samples : {35000, 35001})
    {
        // Without the sample at zero and at the default interval of 1 s, the count equals the
        // length in seconds. The loop thus tests both sides of the limit: 35000 gives no warning,
        // 35001 does.
        mRecord.SetSampleAtZero(false);
        mRecord.SetDuration(samples);
        CWinDataCollectCollectionPage0 page(&mDialog);
        Open(page);
        EXPECT_EQ(TextOf(&page, 1499), samples > 35000 ? Str(L"ZUZI_TOO_MANY_SAMPLES") : L"") << samples;
    }
}

TEST_F(CollectionPage, EventsWithEntryColumnsFollowTheCountOnlyWhenStored)
{
    mRecord.SetNumEWEColumns(3);
    mRecord.SetEWEColumnHeader(0, {L"A", L"a", L""});
    mRecord.SetEWEColumnHeader(1, {L"B", L"b", L""});
    mRecord.SetEWEColumnHeader(2, {L"C", L"c", L""});
    CWinDataCollectCollectionPage1 page(&mDialog);
    Open(page);
    // The combo's index is one less than the number of columns, so 0 means one column. Fields of
    // the columns beyond it are disabled but keep their texts.
    Choose(&page, 1803, 0);
    EXPECT_FALSE(Enabled(&page, 1797));
    EXPECT_FALSE(Enabled(&page, 2043));
    // Only storing the page cuts the count to 1 and blanks the second and third headers in the
    // copy. The controls are left as they were, which is why the names can come back below.
    page.GetPanel().GetControls();
    EXPECT_EQ(Copy().GetNumEWEColumns(), 1U);
    EXPECT_EQ(Copy().GetEWEColumnHeader(1), SColumnHeader{});
    EXPECT_EQ(Copy().GetEWEColumnHeader(2), SColumnHeader{});
    // Back to three: the texts typed are still there.
    Choose(&page, 1803, 2);
    EXPECT_TRUE(Enabled(&page, 1797));
    EXPECT_EQ(TextOf(&page, 1791), L"B");
    EXPECT_EQ(TextOf(&page, 1797), L"C");
}

TEST_F(CollectionPage, EventsWithEntrySymbolButtonsInsertIntoTheirOwnFields)
{
    // Three edits for each of three columns, in the order of the columns: 1791 and 1797 are the
    // names of the second and third.
    const int edits[] = {1785, 1787, 1789, 1791, 1793, 1795, 1797, 1799, 1801};
    mRecord.SetNumEWEColumns(3);
    // The headers are blanked so that every edit starts empty and holds nothing but what a symbol
    // command puts in.
    for (std::uint32_t i = 0; i < 3; ++i)
        mRecord.SetEWEColumnHeader(i, {});
    CWinDataCollectCollectionPage1 page(&mDialog);
    Open(page);
    const std::wstring symbol = Str(L"ZUZI_INSERT_SYMBOL01");
    for (int k = 0; k < 9; ++k)
    {
        SCOPED_TRACE(k);
        // Commands of neighbouring fields lie 99 apart, so k = 0 sends 4345 and k = 8 sends 5137.
        // After step k the first k + 1 fields hold the symbol and the rest must still be empty,
        // which catches a command that lands in the wrong field.
        page.OnCommand(4345 + 99 * k);
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(TextOf(&page, edits[j]), j <= k ? symbol : L"") << edits[j];
    }
}

TEST_F(CollectionPage, DigitalCountOfLettersIsNone)
{
    mRecord.SetCollectMode(3);
    CWinDataCollectCollectionPage3 page(&mDialog);
    Open(page);
    // The count can be edited only once the choice to end after a number of events is made; until
    // then it is disabled.
    EXPECT_FALSE(Enabled(&page, 1782));
    Click(&page, 1778);
    EXPECT_TRUE(Checked(&page, 1778));
    EXPECT_FALSE(Checked(&page, 1783));
    EXPECT_TRUE(Enabled(&page, 1782));
    Type(&page, 1782, QStringLiteral("abc"));
    page.GetPanel().GetControls();
    // Letters are stored as 0 while the choice to end after a count stays on. The page accepts
    // this pair when storing; it is OK on the sheet that refuses it, with the digital events
    // message.
    EXPECT_TRUE(Copy().GetEndDigitalAfterNum());
    EXPECT_EQ(Copy().GetNumDigitalEvents(), 0U);
}

TEST_F(CollectionPage, FullSpectrumTakesTheWholePartOfAUsableCount)
{
    mRecord.SetStoreLatestMax(5);
    CWinDataCollectCollectionPage4 page(&mDialog);
    Open(page);
    EXPECT_EQ(TextOf(&page, 2001), L"5");
    struct Case
    {
        const char* typed;
        unsigned stored;
    };
    // The cases build on one another. 12.7 is cut to 12, then text that is no number, a negative
    // count and one too large for 32 bits each leave that 12 in place, and 40 replaces it.
    for (const Case c : {Case{"12.7", 12}, Case{"lots", 12}, Case{"-3", 12}, Case{"1e12", 12}, Case{"40", 40}})
    {
        Type(&page, 2001, QString::fromLatin1(c.typed));
        page.GetPanel().GetControls();
        EXPECT_EQ(Copy().GetStoreLatestMax(), c.stored) << c.typed;
    }
}

TEST_F(CollectionPage, ADigitalSensorDisablesTheAveragingBoxes)
{
    // The order matters: a sensor once added stays with the controller, so the round without one
    // has to come first.
    for (const bool digital : {false, true})
    {
        SCOPED_TRACE(digital);
        if (digital)
            AddSensor(L"QPG", 1);
        CWinDataCollectCollectionPage1 entry(&mDialog);
        Open(entry);
        CWinDataCollectCollectionPage2 selected(&mDialog);
        Open(selected);
        EXPECT_EQ(Enabled(&entry, 1784), !digital);
        EXPECT_EQ(Enabled(&selected, 1805), !digital);
        // The averaging box's caption must show the number 10 whether the box is enabled or not.
        EXPECT_NE(TextOf(&entry, 1784).find(L"10"), std::wstring::npos);
    }
}

TEST_F(CollectionPage, TriggeringControlsFollowTheChoices)
{
    AddSensor(L"TMP");
    mRecord.SetTriggerEnabled(true);
    CWinDataCollectTriggering page(&mDialog);
    Open(page);
    // With triggering on, 1837 is ticked and the choice 1845 makes its value field 1848 available.
    // Switching to 1840 further down disables 1844, a control of the choice just left.
    EXPECT_TRUE(Checked(&page, 1837));
    EXPECT_TRUE(Checked(&page, 1845));
    EXPECT_TRUE(Enabled(&page, 1848));
    EXPECT_FALSE(Enabled(&page, 1834));
    // The text in 2432 is derived from this number and follows the typing at once; when the entry
    // is no number, as with "x" below, the text is cleared.
    Type(&page, 1843, QStringLiteral("5"));
    EXPECT_NE(TextOf(&page, 2432).find(L"5"), std::wstring::npos);
    // Direction radios are their own group.
    Click(&page, 1836);
    EXPECT_TRUE(Checked(&page, 1836));
    EXPECT_FALSE(Checked(&page, 1838));
    EXPECT_TRUE(Checked(&page, 1845));
    Click(&page, 1840);
    EXPECT_TRUE(Checked(&page, 1840));
    EXPECT_FALSE(Checked(&page, 1845));
    EXPECT_TRUE(Checked(&page, 1836));
    EXPECT_FALSE(Enabled(&page, 1844));
    // The same box that was ticked at the start turns triggering off, which disables the choices
    // under it without forgetting them.
    Click(&page, 1837);
    EXPECT_FALSE(Enabled(&page, 1840));
    Type(&page, 1843, QStringLiteral("x"));
    EXPECT_EQ(TextOf(&page, 2432), L"");
    page.GetPanel().GetControls();
    EXPECT_FALSE(Copy().GetTriggerEnabled());
    EXPECT_TRUE(Copy().GetFastStart());
    // The choice made through 1840 is stored as type 1 even though triggering was switched off
    // after it.
    EXPECT_EQ(Copy().GetTrigger().GetTriggerType(), 1);
}

// The values depend on one another. Start 35, first hold 2 min, a ramp to 65 taking 6 min and a
// final hold of 12 min make the total of 20 min; the steps below change one value and check how
// the others are adjusted.
TEST_F(CollectionPage, TemperatureProgramKeepsItsValuesConsistent)
{
    mRecord.SetCollectMode(5);
    CWinDataCollectCollectionPage5 page(&mDialog);
    // Open does not fit this page, since its panel takes a third argument, so the dialog and the
    // panel are initialized here in the same order.
    mDialog.Initialize(nullptr, &mRecord);
    GDataCollectMiniGCPanel& panel = page.GetPanel();
    panel.Initialize(&page, mDialog.GetRecordCopy(), nullptr);
    GXControlBinding* start = panel.GetBinding(GDataCollectMiniGCPanel::kStartTemp);
    GXControlBinding* final = panel.GetBinding(GDataCollectMiniGCPanel::kFinalTemp);
    GXControlBinding* total = panel.GetBinding(GDataCollectMiniGCPanel::kTotalLength);
    GXControlBinding* finalHold = panel.GetBinding(GDataCollectMiniGCPanel::kFinalHoldTime);
    GXControlBinding* pressure = panel.GetBinding(GDataCollectMiniGCPanel::kPressure);
    EXPECT_DOUBLE_EQ(start->GetValue(), 35.0);
    EXPECT_EQ(TextOf(&page, 2367), L"20.0");

    // 200 is beyond the top of 120, so the typed value is refused and the binding keeps 35.
    Type(&page, 2365, QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(start->GetValue(), 35.0);

    // The final temperature stepped below the start becomes the start.
    auto* finalStepper = qobject_cast<QSpinBox*>(page.GetDlgItem(2358));
    ASSERT_NE(finalStepper, nullptr);
    finalStepper->setValue(0);
    EXPECT_DOUBLE_EQ(final->GetValue(), 35.0);
    // With start and final both at 35 the ramp takes no time, so only the two holds remain: 2 + 12
    // = 14.
    EXPECT_DOUBLE_EQ(total->GetValue(), 2.0 + 12.0);

    // Stepping up from the top stays there.
    final->SetValue(120.0);
    // The final temperature was raised first, so the start does not stand above it in between.
    start->SetValue(120.0);
    auto* startStepper = qobject_cast<QSpinBox*>(page.GetDlgItem(2366));
    ASSERT_NE(startStepper, nullptr);
    startStepper->stepUp();
    // A spin box that is already at its maximum does not report a change, so the binding's handler
    // is called directly.
    start->OnStepperChanged();
    EXPECT_DOUBLE_EQ(start->GetValue(), 120.0);

    // A total below the end of the ramp leaves no final hold.
    start->SetValue(35.0);
    final->SetValue(65.0);
    // The panel is told of the new final temperature by hand, as if it came from the stepper, so
    // that the values depending on it follow.
    panel.OnValueChanged(final, 65.0, GXControlBindingTarget::kFromStepper);
    // The ramp ends at 2 + 6 = 8 min. A total of 5 would cut it off, so the final hold becomes 0
    // and the total goes back up to 8.
    qobject_cast<QSpinBox*>(page.GetDlgItem(2368))->setValue(5);
    EXPECT_DOUBLE_EQ(finalHold->GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(total->GetValue(), 8.0);

    // Stepping the pressure to 0 leaves it at its lowest value, 0.1.
    qobject_cast<QSpinBox*>(page.GetDlgItem(2362))->setValue(0);
    EXPECT_DOUBLE_EQ(pressure->GetValue(), 0.1);

    panel.GetControls();
    // The panel works in minutes and the record in seconds, hence the factor of 60; the time unit
    // is stored as minutes.
    EXPECT_DOUBLE_EQ(Copy().GetDuration(), 8.0 * 60.0);
    EXPECT_EQ(Copy().GetTimeUnit(), 2);
    EXPECT_DOUBLE_EQ(Copy().GetMiniGCPressure(), 0.1);
}

TEST_F(CollectionSheet, TemperatureProgramPreviewHoldsTheProfile)
{
    GCollectionRecord record;
    record.SetCollectMode(5);
    std::vector<double> times;
    std::vector<double> temperatures;
    ScopedMessageBoxLog boxes;
    const bool accepted = Run(&record,
                              [&](CWinDataCollectMultiDlg* sheet)
                              {
                                  auto* page = dynamic_cast<CWinDataCollectCollectionPage5*>(sheet->GetPage(0));
                                  ASSERT_NE(page, nullptr);
                                  GUIGraph2D* graph = page->GetPanel().GetGraph();
                                  ASSERT_NE(graph, nullptr);
                                  // The graph names its columns by id, so each is turned back into
                                  // an object and then cast; the asserts below stop the action if
                                  // either is not a column.
                                  auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(graph->GetBaseColumnID()));
                                  const std::vector<int> ys = graph->GetLeftYAxisColumnIDs();
                                  ASSERT_FALSE(ys.empty());
                                  auto* y = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(ys.front()));
                                  ASSERT_NE(x, nullptr);
                                  ASSERT_NE(y, nullptr);
                                  // Four corners describe the profile: start, end of the first
                                  // hold, end of the ramp, end of the run. The values are copied
                                  // out because the graph belongs to a page that closes with the
                                  // sheet.
                                  for (std::uint32_t row = 0; row < 4; ++row)
                                  {
                                      times.push_back(x->GetValueAt(row));
                                      temperatures.push_back(y->GetValueAt(row));
                                  }
                                  sheet->GetButton(1)->click();
                              });
    EXPECT_TRUE(accepted);
    // The ramp from 35 to 65 runs from minute 2 to minute 8, and the final hold lasts until minute
    // 20, which the record keeps as 1200 s.
    EXPECT_EQ(times, (std::vector<double>{0.0, 2.0, 8.0, 20.0}));
    EXPECT_EQ(temperatures, (std::vector<double>{35.0, 35.0, 65.0, 65.0}));
    EXPECT_DOUBLE_EQ(record.GetDuration(), 1200.0);
    EXPECT_EQ(record.GetTimeUnit(), 2);
}

// For a person to look at: data-collection-time.png beside the build's
// programs' folder.
class DataCollectionScreen : public CollectionSheet
{
};

TEST_F(DataCollectionScreen, TimeBasedPage)
{
    AddSensor(L"MD", 1, 0.0);
    GCollectionRecord record;
    // 0.02 s is 50 samples per second, above the limit of 31 for the sensor just added, so the
    // picture includes the warning.
    record.SetDeltaT(0.02);
    Run(&record,
        [&](CWinDataCollectMultiDlg* sheet)
        {
            // Lets pending layout and paint events run before the sheet is grabbed.
            QCoreApplication::processEvents();
            // The variable names the programs' folder and the pictures go one level above it. When
            // it is not set, they go to the system's temporary folder.
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            const QString file = QStringLiteral("data-collection-time.png");
            EXPECT_TRUE(sheet->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                          : QDir(bin).filePath("../" + file)));
            // The second picture is of the triggering page, which exists because the record is in
            // the time-based mode.
            sheet->SetActivePage(1);
            const QString trigger = QStringLiteral("data-collection-triggering.png");
            sheet->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(trigger)
                                             : QDir(bin).filePath("../" + trigger));
        });
}
} // namespace
