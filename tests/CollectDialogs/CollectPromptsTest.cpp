// The prompts of a collection: the events-with-entry prompt on each Keep and
// the erase-data question before a new run, each run by its factory and
// answered through its window's controls.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "CWinSmartDialog.h"
#include "CWinSmartStatic.h"
#include "GCollectWarningDlg.h"
#include "GDialogs.h"
#include "GEventsWithEntryDlg.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SCollectWarning.h"
#include "SEventsWithEntryDlgData.h"
#include "SRemoteDataDetectedDlgData.h"
#include "SRemoteRetrieveDlgData.h"
#include "SSetDistanceLengthDlgData.h"
#include "SSetValueDlgData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Expected texts are looked up by key when the test runs, so most comparisons follow the string
// table instead of repeating its wording as literals.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The result can be null when the dialog has no control with that id, so the helpers below check
// it before use.
QWidget* Control(QWidget* dialog, int id)
{
    return CWinDialogTemplate::FindControl(dialog, id);
}

bool Shown(QWidget* dialog, int id)
{
    QWidget* control = Control(dialog, id);
    // isVisibleTo asks whether the control would show whenever the dialog does, so the answer does
    // not depend on the dialog itself being on screen. A missing control counts as not shown.
    return control && control->isVisibleTo(dialog);
}

bool Enabled(QWidget* dialog, int id)
{
    // Starts as false, so a lookup that writes nothing reads as disabled.
    bool enabled = false;
    GDialogs::OSIsControlEnabled(dialog, id, &enabled);
    return enabled;
}

std::wstring TextOf(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(dialog, id, &text);
    return text;
}

// The click runs its slots before it returns, so a caller can look at the dialog's state on the
// next line. QAbstractButton::click does nothing on a disabled button.
void Click(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    // A fatal assertion returns only from this helper, which must therefore be void. The calling
    // test is marked failed but runs on after the call.
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void Type(QWidget* dialog, int id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for changes made by
    // the user. It is emitted by hand so that code listening for typing reacts too.
    Q_EMIT edit->textEdited(text);
}

// The user interface on; the help pages the prompts open are kept.
class CollectPrompts : public BrainFixture
{
protected:
    // Members are destroyed in reverse order, so the user interface setting outlives the two
    // members below and is still in force while the destructor body closes the viewer.
    ScopedUserInterface mUserInterface{true};
    // Declared before mOpener because the opener's lambda appends to it; the list must outlive the
    // double that writes to it.
    std::vector<std::wstring> mOpened;
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};

    ~CollectPrompts() override
    {
        // HelpShown prefers a visible viewer, so one left open here could answer for a later test.
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        // A widget released with deleteLater is freed only when its event is delivered. Sending
        // those events now, with nullptr meaning every receiver, keeps such widgets from living on
        // into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The help page shown last: the viewer's, else the desktop opener's.
    std::wstring HelpShown() const
    {
        // A visible viewer wins even if an address was handed to the opener after it. With
        // neither, the result is empty, and a search for a page name in it fails.
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        if (viewer && viewer->isVisible())
            return viewer->GetPagePath();
        return mOpened.empty() ? std::wstring() : mOpened.back();
    }

    // All three rows are filled whatever the count, so a test can tell an untouched row from a
    // stored one. The middle row is the odd one: no unit, not numeric, and text as its value.
    static SEventsWithEntryDlgData Entries(int count)
    {
        SEventsWithEntryDlgData data;
        data.numEntries = count;
        data.labels = {L"Volume", L"Colour", L"Mass"};
        data.units = {L"mL", L"", L"g"};
        data.values = {L"1", L"red", L"2"};
        data.numeric = {true, false, true};
        return data;
    }
};

// ---------------------------------------------------------- events with entry

// Rows past the columns are hidden and nothing is read from them; a count
// from a document outside 1..3 is held to the rows there are.
TEST_F(CollectPrompts, EventEntryShowsAndStoresOnlyTheRowsInUse)
{
    // The rows column is the count held to 1..3: 7 gives 3, while 0 and -2 both give 1, so one row
    // is left even for an empty or negative count.
    const struct
    {
        int count;
        int rows;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {7, 3}, {0, 1}, {-2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        SEventsWithEntryDlgData data = Entries(c.count);
        // The handler has to be set before the dialog is run, because the modal call returns only
        // once the dialog has ended. Capturing by reference works since the locals of this pass
        // outlive that call.
        WhenModalShows(
            [&](QWidget* dialog)
            {
                EXPECT_EQ(Str(L"ZUZI_EWE_DEFAULT_INFO_TEXT"), TextOf(dialog, GEventsWithEntryDlg::kInfoID));
                for (int r = 0; r < 3; ++r)
                {
                    const bool used = r < c.rows;
                    EXPECT_EQ(used, Shown(dialog, GEventsWithEntryDlg::kNameIDs[r])) << r;
                    EXPECT_EQ(used, Shown(dialog, GEventsWithEntryDlg::kValueIDs[r])) << r;
                    EXPECT_EQ(used, Shown(dialog, GEventsWithEntryDlg::kUnitIDs[r])) << r;
                    if (used)
                    {
                        EXPECT_EQ(data.labels[r], TextOf(dialog, GEventsWithEntryDlg::kNameIDs[r]));
                        EXPECT_EQ(data.units[r], TextOf(dialog, GEventsWithEntryDlg::kUnitIDs[r]));
                    }
                }
                // Checked before anything is typed, so this is the focus the dialog opens with:
                // the first value field.
                bool focused = false;
                GDialogs::OSIsFocused(dialog, GEventsWithEntryDlg::kValueIDs[0], &focused);
                EXPECT_TRUE(focused);
                // Labels right, units left, both drawn by the smart static.
                auto* label =
                    dynamic_cast<CWinSmartStatic*>(Control(dialog, GEventsWithEntryDlg::kNameIDs[0]));
                auto* units =
                    dynamic_cast<CWinSmartStatic*>(Control(dialog, GEventsWithEntryDlg::kUnitIDs[0]));
                ASSERT_NE(label, nullptr);
                ASSERT_NE(units, nullptr);
                EXPECT_EQ(2, label->GetAlignment());
                EXPECT_EQ(0, units->GetAlignment());
                // Hidden fields get text as well. That is what lets the check after the dialog
                // show that their content is not read back.
                for (int r = 0; r < 3; ++r)
                    Type(dialog, GEventsWithEntryDlg::kValueIDs[r], QString::number(10 + r));
                Click(dialog, CWinSmartDialog::kIDOK);
            });
        ASSERT_TRUE(GDialogs::DoEventsWithEntryDlg(&data));
        // A copy of the values from Entries, needed because the dialog overwrites data.values.
        // With a count of 2 the record ends as 10, 11 and the old 2, although 12 was put into the
        // hidden third field.
        const std::vector<std::wstring> given = {L"1", L"red", L"2"};
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(r < c.rows ? std::to_wstring(10 + r) : given[r], data.values[r]) << r;
    }
}

// Each numeric column that holds no number has its own message box; the
// focus ends on the last of them, OK is refused and yet every typed text
// is in the record.
TEST_F(CollectPrompts, EventEntryRefusesEveryNonNumberAndKeepsTheTypedTexts)
{
    SEventsWithEntryDlgData data = Entries(3);
    // Makes the first two rows numeric and the third plain text, so "blue" must pass without a
    // message.
    data.numeric = {true, true, false};
    // Has to exist before OK is clicked and until the texts are compared below.
    ScopedMessageBoxLog boxes;
    bool stayedOpen = false;
    bool secondFocused = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            Type(dialog, GEventsWithEntryDlg::kValueIDs[0], QStringLiteral("lots"));
            // Starts like a number but is not one as a whole, so a check that stops after the
            // leading digits would let it through.
            Type(dialog, GEventsWithEntryDlg::kValueIDs[1], QStringLiteral("1.2.3"));
            Type(dialog, GEventsWithEntryDlg::kValueIDs[2], QStringLiteral("blue"));
            Click(dialog, CWinSmartDialog::kIDOK);
            // State is copied into locals while the dialog is still open, since it can't be asked
            // once the modal call has returned.
            stayedOpen = dialog->isVisible();
            GDialogs::OSIsFocused(dialog, GEventsWithEntryDlg::kValueIDs[1], &secondFocused);
            // The refused OK leaves the dialog running, so Cancel is needed to end the modal call.
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoEventsWithEntryDlg(&data));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(secondFocused);
    // Two equal messages, one for "lots" and one for "1.2.3". The extra parentheses keep the macro
    // from splitting the braced list at its comma.
    EXPECT_EQ((std::vector<std::wstring>{Str(L"ZUZI_EWE_DATATYPE_CONFLICT_WARNING"),
                                         Str(L"ZUZI_EWE_DATATYPE_CONFLICT_WARNING")}),
              boxes.Texts());
    // The call ended with Cancel, so these texts were stored despite both the refusal and the
    // false result.
    EXPECT_EQ(L"lots", data.values[0]);
    EXPECT_EQ(L"1.2.3", data.values[1]);
    EXPECT_EQ(L"blue", data.values[2]);
}

// The gel's prompt for a band of the standard has its own title, text and
// help; the events prompt keeps the template's title.
TEST_F(CollectPrompts, GelAnalysisHasItsOwnTitleTextAndHelp)
{
    const struct
    {
        bool gel;
        const wchar_t* text;
        int topic;
        std::wstring title;
    } cases[] = {{false, L"ZUZI_EWE_DEFAULT_INFO_TEXT", 77, L"Events With Entry"},
                 {true, L"ZUZI_EWE_GELANALYSIS_INFO_TEXT", 147, Str(L"ZUZI_EWE_GELANALYSIS_TITLE")}};
    for (const auto& c : cases)
    {
        SEventsWithEntryDlgData data = Entries(1);
        data.gelAnalysis = c.gel;
        std::wstring info;
        std::wstring title;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                info = TextOf(dialog, GEventsWithEntryDlg::kInfoID);
                title = dialog->windowTitle().toStdWString();
                // Help must not end the dialog, as Cancel is clicked on it right after. The page
                // is read only after the dialog has gone.
                Click(dialog, CWinSmartDialog::kHelpButtonID);
                Click(dialog, CWinSmartDialog::kIDCancel);
            });
        EXPECT_FALSE(GDialogs::DoEventsWithEntryDlg(&data));
        EXPECT_EQ(Str(c.text), info);
        EXPECT_EQ(c.title, title);
        // Only the page name is searched for, because HelpShown may return a viewer path or an
        // address given to the opener.
        EXPECT_NE(std::wstring::npos, HelpShown().find(GHelp::GetTopicPageName(c.topic))) << c.topic;
    }
}

// --------------------------------------------------------------- erase data

TEST_F(CollectPrompts, EachAnswerButtonEndsWithItsChoiceAndCancelWithNone)
{
    const struct
    {
        int button;
        bool ok;
        int choice;
    } cases[] = {{GCollectWarningDlg::kStoreID, true, 0},
                 {GCollectWarningDlg::kEraseID, true, 1},
                 {GCollectWarningDlg::kAppendID, true, 2},
                 {CWinSmartDialog::kIDCancel, false, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // A new record for each case, so an answer can't carry over from the previous button.
        SCollectWarning warning;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                EXPECT_EQ(L"Erase Data?", dialog->windowTitle().toStdWString());
                // The record is left as constructed here, so this also pins that appending is
                // allowed by default.
                EXPECT_TRUE(Enabled(dialog, GCollectWarningDlg::kAppendID));
                Click(dialog, c.button);
            });
        EXPECT_EQ(c.ok, GDialogs::DoCollectWarningDlg(&warning));
        EXPECT_EQ(c.choice, warning.answer);
    }
}

// Without the append the other answers and Cancel still work; Escape is
// Cancel.
TEST_F(CollectPrompts, AppendNotAllowedIsDisabled)
{
    SCollectWarning warning;
    warning.appendAllowed = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            EXPECT_FALSE(Enabled(dialog, GCollectWarningDlg::kAppendID));
            EXPECT_TRUE(Enabled(dialog, GCollectWarningDlg::kStoreID));
            EXPECT_TRUE(Enabled(dialog, GCollectWarningDlg::kEraseID));
            PressKey(dialog, Qt::Key_Escape);
        });
    EXPECT_FALSE(GDialogs::DoCollectWarningDlg(&warning));
    EXPECT_EQ(3, warning.answer);

    // The same record is used again: appending stays off, and the 3 left by Escape must be
    // replaced by 1.
    WhenModalShows([&](QWidget* dialog) { Click(dialog, GCollectWarningDlg::kEraseID); });
    EXPECT_TRUE(GDialogs::DoCollectWarningDlg(&warning));
    EXPECT_EQ(1, warning.answer);
}

// Without a user the latest run is stored first: nothing is lost and the
// collection goes ahead.
TEST_F(CollectPrompts, WithoutUserInterfaceTheLatestRunIsStored)
{
    // Overrides the fixture's setting until the end of this test. No modal handler is set, since
    // the call has to answer without a dialog.
    ScopedUserInterface noUserInterface(false);
    SCollectWarning warning;
    EXPECT_TRUE(GDialogs::DoCollectWarningDlg(&warning));
    EXPECT_EQ(0, warning.answer);
}
// ------------------------------------------------------------- screenshots

// Each prompt as a person sees it, under a virtual X server
// (prompt-*.png in the build folder).
class PromptScreens : public CollectPrompts
{
protected:
    // Static, so the handlers below can call it without capturing the fixture.
    static void Save(QWidget* dialog, const char* name)
    {
        // Lets pending layout and paint events run first, so the picture shows the finished
        // dialog.
        QCoreApplication::processEvents();
        // With the variable set, the picture goes to the parent of that folder: for build/bin it
        // is build/prompt-erase-data.png. Without it, the temporary folder is used. A failed write
        // fails the test.
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString file = QStringLiteral("prompt-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(dialog->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                      : QDir(bin).filePath("../" + file)));
    }
};

// The dialogs' results are ignored; what is checked is that each picture is saved and each Cancel
// button is found. Every handler must end its dialog before the next one can be run.
TEST_F(PromptScreens, CollectionPrompts)
{
    SEventsWithEntryDlgData entry = Entries(2);
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "events-with-entry");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoEventsWithEntryDlg(&entry);

    SCollectWarning warning;
    warning.appendAllowed = false;
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "erase-data");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoCollectWarningDlg(&warning);

    SSetValueDlgData interval;
    interval.value = 10;
    interval.units = 1;
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "count-interval");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoSetRadiationIntervalDlg(&interval);

    SRemoteDataDetectedDlgData detected;
    detected.allowCancel = true;
    detected.description = L"Tarvik keeps its logged data only until you answer.";
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "remote-data");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoRemoteDataDetectedDlg(&detected);

    SRemoteRetrieveDlgData retrieve;
    retrieve.makeAvailableLabel = L"Keep the data on Tarvik after it is retrieved";
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "retrieve-remote-data");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoRemoteRetrieveDlg(&retrieve);
}
// The photogate's distance on a preset (meters or feet from the list) and as
// the user's own value (typed units with the insert-symbol button).
TEST_F(PromptScreens, DistanceOrLength)
{
    SSetDistanceLengthDlgData data;
    data.sensorName = L"Motion Timing";
    data.calibrationIDName = Str(L"ZUZI_PHOTOGATE_CALIB_MOTION_ID");
    // The choices are a run of neighbouring string table entries, both ends included and in table
    // order, which puts the user-defined entry last. Strings added between the two keys would turn
    // up in the list.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_QPG_MENU_HALVORN_PICKET_FENCE");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_QPG_MENU_USER_DEFINED");
    for (unsigned index = first; index <= last; ++index)
        data.choices.push_back(GTextUtils::GetStringByIndex(index));
    data.distance = 0.05;
    data.units = Str(L"ZUZI_SENSORMAP_UNITS_METERS");
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "distance-preset");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoSetDistanceLengthDlg(&data);

    // Only the distance changes between the two pictures: 0.05 is shown as a preset, while 0.123
    // with the same units and choices is shown as the user's own value.
    data.distance = 0.123;
    WhenModalShows(
        [](QWidget* dialog)
        {
            Save(dialog, "distance-user-defined");
            Click(dialog, CWinSmartDialog::kIDCancel);
        });
    GDialogs::DoSetDistanceLengthDlg(&data);
}
} // namespace
