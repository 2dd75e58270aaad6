// The application's general dialogs, opened through their factories (and the
// commands that ask for them) on the real windows: Page Options, Printing
// Options, Settings for This File, Add Page, the About boxes and the
// application-error box.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "ScopedLanguage.h"

#include "CWinAboutDlg.h"
#include "CWinAddNewPageDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinPageOptionsDlg.h"
#include "CWinSmartRichEdit.h"
#include "CWinSmartStaticPath.h"
#include "CWinTarn.h"
#include "GAboutDlg.h"
#include "GAboutHalvornDlg.h"
#include "GAddNewPageDlg.h"
#include "GAppErrorDlg.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileSettingsDlg.h"
#include "GPage.h"
#include "GPageOptionsDlg.h"
#include "GPreferences.h"
#include "GPrintOptionsDlg.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "SAddNewPageDlgOptions.h"
#include "SFileSettingsDlgOptions.h"
#include "SGAppErrorDlgOptions.h"
#include "SPageInfo.h"
#include "SPrintOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Expected texts are looked up by key instead of being spelled out, so the comparisons do not
// depend on the wording in the string table.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Yields null when the id is missing or belongs to something other than a button. Callers click
// the result unchecked, so the id must name a button. Id 1 accepts the dialogs here and id 2
// cancels them: the factories return true after the first and false after the second.
QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(dialog, id));
}

// The rich edit is needed where a test sets text the way typing does or inspects the layout. A
// control of another class gives null.
CWinSmartRichEdit* RichEdit(QWidget* dialog, int id)
{
    return dynamic_cast<CWinSmartRichEdit*>(CWinDialogTemplate::FindControl(dialog, id));
}

std::wstring TextOf(QWidget* dialog, int id)
{
    // Starts empty, so a control whose text cannot be read compares as an empty string.
    std::wstring text;
    GDialogs::OSGetControlText(dialog, id, &text);
    return text;
}

bool Checked(QWidget* dialog, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(dialog, id, &checked);
    return checked;
}

bool Enabled(QWidget* dialog, int id)
{
    // Without this check a missing control would leave the flag false and pass for a disabled one.
    // It is an EXPECT because ASSERT can only be used in a function returning void.
    EXPECT_NE(CWinDialogTemplate::FindControl(dialog, id), nullptr) << id;
    bool enabled = false;
    GDialogs::OSIsControlEnabled(dialog, id, &enabled);
    return enabled;
}

int Selection(QWidget* dialog, int id)
{
    // The tests read -1 as "no entry selected", so the start value is -2: a call that writes
    // nothing cannot be mistaken for an empty selection.
    int index = -2;
    GDialogs::OSGetCurSel(dialog, id, &index, true);
    return index;
}

bool Focused(QWidget* dialog, int id)
{
    bool focused = false;
    GDialogs::OSIsFocused(dialog, id, &focused);
    return focused;
}

// Builds the label a dialog should show by putting the number in place of the placeholder in the
// pattern text, which keeps the expected label in step with the string table.
std::wstring PageLabel(int number)
{
    return GTextUtils::ReplaceAll(Str(L"ZUZI_PAGE_NUMBER"), Str(L"ZUZI_PAGE_NUMBER_SUB"),
                                  std::to_wstring(number));
}

// With DUNMAR_RENDER_FOLDER set, the dialog as it shows goes there as a
// picture for a person to look at.
void RenderIfAsked(QWidget* dialog, const char* name)
{
    // With the variable unset nothing is drawn or written. The result of the save is ignored, so a
    // folder that cannot be written to does not fail a test.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        dialog->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

// Opens the window modally and runs the action on it once it shows.
template <class Window> int RunWith(Window& window, std::function<void(QWidget*)> action)
{
    // The action has to be registered first, because DoModal returns only once the dialog is
    // closed. For the same reason the action itself must end the dialog, normally by clicking
    // button 1 or 2.
    WhenModalShows(std::move(action));
    return window.DoModal();
}

// Gives each test its own brain and document. The tests register an action, open a dialog through
// a factory, a command or a window object, and check the record, preferences or document after it
// has closed.
class ApplicationDialogs : public BrainFixture
{
protected:
    // Runs in the constructor body, so the base class and mUserInterface are already in place when
    // the brain is first asked for.
    ApplicationDialogs() { Brain(); }
    // The brain goes in the destructor body, before the members are destroyed, so mUserInterface
    // outlives it.
    ~ApplicationDialogs() override { DeleteBrain(); }

    // Dereferences the pointer without a check, so it may be used only while the brain has a
    // document.
    GDocument& Document() { return *Brain().GetDocument(); }

    // Its lifetime encloses the brain's: members are built before the constructor body runs and
    // destroyed after the destructor body.
    ScopedUserInterface mUserInterface{true};
};

// --- Page Options ---

TEST_F(ApplicationDialogs, PageTitleOf128CharactersPassesAnd129WarnWhileTypingAndRefuseOK)
{
    // The page number feeds the label check. The background colour is never touched in the dialog
    // and must come back as it went in.
    SPageInfo record;
    record.title = L"Old";
    record.pageNumber = 3;
    record.backgroundColor = GXColor::GetStandardColor(5);
    ScopedMessageBoxLog boxes;
    std::wstring label;
    // The start values contradict the expected 0 and 1, so the test fails if the action never
    // runs.
    std::size_t warningsAt128 = 99;
    std::size_t warningsAt129 = 0;
    bool refused = false;
    bool titleFocused = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            label = TextOf(dialog, GPageOptionsDlg::kPageNumberID);
            RenderIfAsked(dialog, "page-options.png");
            CWinSmartRichEdit* title = RichEdit(dialog, GPageOptionsDlg::kTitleID);
            ASSERT_NE(title, nullptr);
            title->setPlainText(QString(128, QLatin1Char('a')));
            // Exactly 128 characters is still allowed, so the log must be empty here.
            warningsAt128 = boxes.Texts().size();
            title->setPlainText(QString(129, QLatin1Char('b')));
            // Counted before OK is clicked, so the one warning found here can only come from the
            // text change.
            warningsAt129 = boxes.Texts().size();
            Button(dialog, 1)->click();
            // A refused OK leaves the dialog open, which is how the refusal shows. The focus is
            // read next, because the refusal should put it back on the title.
            refused = dialog->isVisible();
            titleFocused = Focused(dialog, GPageOptionsDlg::kTitleID);
            // Back to a permitted length so that the second OK can close the dialog. The new
            // letter shows that the record takes the last text and not an earlier one.
            title->setPlainText(QString(128, QLatin1Char('c')));
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoPageOptionsDlg(&record));
    EXPECT_EQ(label, PageLabel(3));
    EXPECT_EQ(warningsAt128, 0U);
    EXPECT_EQ(warningsAt129, 1U);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(titleFocused);
    ASSERT_FALSE(boxes.Texts().empty());
    // Only the first box is compared: the one raised by the text change.
    EXPECT_EQ(boxes.Texts().front(), Str(L"ZUZI_WARNING_PAGETITLE_TOO_LONG"));
    EXPECT_EQ(record.title, std::wstring(128, L'c'));
    // Colour channels are 16 bits wide and only the upper eight are compared, so 0xFF00 and 0xFFFF
    // count as equal: both give 0xFF. A colour that passes through an 8-bit channel still matches.
    EXPECT_EQ(record.backgroundColor.red >> 8, GXColor::GetStandardColor(5).red >> 8);
}

TEST_F(ApplicationDialogs, PageOptionsFullLayoutRoundTripsGraphPaperAndPageInformation)
{
    // Graph paper starts on and page information off, so a single click on either box reverses a
    // known state.
    SPageInfo record;
    record.graphPaper = true;
    record.lineSpacing = 0.3;
    record.lineColor = GXColor::GetStandardColor(9);
    record.showInfo = false;
    // The window is built directly so that the full template can be named, with its graph paper
    // and page information controls.
    CWinPageOptionsDlg window(&record, GPageOptionsDlg::kFullTemplateID);
    int spacingShown = -2;
    bool spacingEnabledWithoutPaper = true;
    bool infoEnabledBefore = true;
    bool infoEnabledAfter = false;
    const int end = RunWith(window,
                            [&](QWidget* dialog)
                            {
                                spacingShown = Selection(dialog, GPageOptionsDlg::kLineSpacingID);
                                RenderIfAsked(dialog, "page-options-full.png");
                                // The record starts with graph paper on, so this click turns it
                                // off and should disable the spacing list. The second click turns
                                // it on again, which is why the record still holds true at the
                                // end.
                                Button(dialog, GPageOptionsDlg::kGraphPaperID)->click();
                                spacingEnabledWithoutPaper = Enabled(dialog, GPageOptionsDlg::kLineSpacingID);
                                Button(dialog, GPageOptionsDlg::kGraphPaperID)->click();
                                // Index 2 stands for a spacing of 0.5, the value expected in the
                                // record below.
                                GDialogs::OSSetCurSel(dialog, GPageOptionsDlg::kLineSpacingID, 2, true);
                                // Read before and after the box is clicked: the text field must
                                // follow the box, disabled while it is off and enabled once it is
                                // on.
                                infoEnabledBefore = Enabled(dialog, GPageOptionsDlg::kPageInfoID);
                                Button(dialog, GPageOptionsDlg::kShowPageInfoID)->click();
                                infoEnabledAfter = Enabled(dialog, GPageOptionsDlg::kPageInfoID);
                                GDialogs::OSSetControlText(dialog, GPageOptionsDlg::kPageInfoID, L"Read me");
                                Button(dialog, 1)->click();
                            });
    EXPECT_EQ(end, CWinSmartDialog::kIDOK);
    EXPECT_EQ(spacingShown, -1) << "0.3 is no entry";
    EXPECT_FALSE(spacingEnabledWithoutPaper);
    EXPECT_FALSE(infoEnabledBefore);
    EXPECT_TRUE(infoEnabledAfter);
    EXPECT_TRUE(record.graphPaper);
    // The chosen entry replaces the 0.3 that had no entry of its own.
    EXPECT_EQ(record.lineSpacing, 0.5);
    EXPECT_TRUE(record.showInfo);
    EXPECT_EQ(record.infoText, L"Read me");
    EXPECT_EQ(record.lineColor.green >> 8, GXColor::GetStandardColor(9).green >> 8);

    // Opened again with nothing chosen, the spacing is none of the three.
    record.lineSpacing = 0.3;
    // The same record is used again with 0.3 put back. The list opens without a selection and OK
    // stores -1.0 for that, so a spacing outside the list does not survive an untouched dialog.
    CWinPageOptionsDlg again(&record, GPageOptionsDlg::kFullTemplateID);
    RunWith(again, [&](QWidget* dialog) { Button(dialog, 1)->click(); });
    EXPECT_EQ(record.lineSpacing, -1.0);
}

// --- Printing Options ---

TEST_F(ApplicationDialogs, PrintingWithoutSpectrumGraphHidesTheBoxAndKeepsItsValue)
{
    // The document has no graph that draws a rainbow, so the spectrum box should be hidden.
    // mPrintRainbow starts true to show that a hidden box does not reset it. The two footer flags
    // differ, so mixing them up would be noticed.
    SPrintOptions record;
    record.mPrintRainbow = true;
    record.mShowFooter = true;
    record.mFooterName = L"Ann";
    record.mShowFooterDate = false;
    record.mShowFooterFileName = true;
    bool spectrumShown = true;
    std::vector<bool> enabledAfterUncheck;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            spectrumShown =
                CWinDialogTemplate::FindControl(dialog, GPrintOptionsDlg::kVisibleSpectrumID)->isVisible();
            RenderIfAsked(dialog, "printing-options.png");
            // The footer starts on, so one click turns it off, and the six controls that depend on
            // it should all be disabled.
            Button(dialog, GPrintOptionsDlg::kPrintFooterID)->click();
            for (int id : {GPrintOptionsDlg::kFooterNameID, GPrintOptionsDlg::kFooterCommentID,
                           GPrintOptionsDlg::kFooterDateID, GPrintOptionsDlg::kFooterPageTitleID,
                           GPrintOptionsDlg::kFooterPageNumberID, GPrintOptionsDlg::kFooterFileNameID})
                enabledAfterUncheck.push_back(Enabled(dialog, id));
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoPrintOptionsDlg(&record));
    EXPECT_FALSE(spectrumShown);
    EXPECT_EQ(enabledAfterUncheck, std::vector<bool>(6, false));
    EXPECT_TRUE(record.mPrintRainbow) << "written back unchanged";
    EXPECT_FALSE(record.mShowFooter);
    // Turning the footer off disables its fields but does not clear them, so the name is there
    // when the footer is turned on again.
    EXPECT_EQ(record.mFooterName, L"Ann") << "still stored";
    EXPECT_FALSE(record.mShowFooterDate);
    EXPECT_TRUE(record.mShowFooterFileName);
    // OK writes to the brain's preferences as well as to the record the caller passed in.
    EXPECT_EQ(Brain().GetPreferences()->mPrintOptions.mFooterName, L"Ann");
    EXPECT_FALSE(Brain().GetPreferences()->mPrintOptions.mShowFooter);
}

TEST_F(ApplicationDialogs, PrintingShowsTheSpectrumBoxForAWavelengthGraphAndTheCommandStoresTheChoice)
{
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(page, nullptr);
    auto* graph = new GUIGraphCartesian(page);
    ASSERT_TRUE(page->InsertObject(graph, 0, false));
    // This setting is what makes the document count as having a spectrum to print. The previous
    // test has no such graph and finds the box hidden.
    graph->SetDrawRainbow(true);
    // Starts from false so that the single click in the dialog must end in true.
    Brain().GetPreferences()->mPrintOptions.mPrintRainbow = false;
    bool spectrumShown = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            spectrumShown =
                CWinDialogTemplate::FindControl(dialog, GPrintOptionsDlg::kVisibleSpectrumID)->isVisible();
            Button(dialog, GPrintOptionsDlg::kVisibleSpectrumID)->click();
            Button(dialog, 1)->click();
        });
    // Goes through the document's command, which takes no record, so the preferences are the only
    // place to look for the result.
    Document().OnFilePrintOptions();
    EXPECT_TRUE(spectrumShown);
    EXPECT_TRUE(Brain().GetPreferences()->mPrintOptions.mPrintRainbow);
}

// --- Settings for This File ---

TEST_F(ApplicationDialogs, FileSettingsRefuseGraphMatchWithoutAGraphTypeOnlyWhileItsButtonShows)
{
    // No graph type is selected in either run. With the toolbar button shown, OK is refused with
    // one message; with it hidden, the same settings are accepted silently.
    for (const bool buttonShown : {true, false})
    {
        SCOPED_TRACE(buttonShown);
        SFileSettingsDlgOptions record;
        record.showGraphMatchOnToolbar = buttonShown;
        record.graphMatchUseConstant = false;
        record.graphMatchUseLinear = false;
        record.graphMatchUseQuadratic = false;
        ScopedMessageBoxLog boxes;
        bool stayedOpen = false;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                // The graph type boxes are enabled only while the toolbar button is shown, so with
                // it hidden the user could not correct the selection anyway.
                EXPECT_EQ(Enabled(dialog, GFileSettingsDlg::kMatchLinearID), buttonShown);
                Button(dialog, 1)->click();
                stayedOpen = dialog->isVisible();
                // A refused OK leaves the modal loop running, so the dialog has to be cancelled
                // here or the factory call below would not return. That cancel is also why the
                // factory returns false in this run.
                if (stayedOpen)
                    Button(dialog, 2)->click();
            });
        EXPECT_EQ(GDialogs::DoFileSettingsDlg(&record), !buttonShown);
        EXPECT_EQ(stayedOpen, buttonShown);
        EXPECT_EQ(boxes.Texts(),
                  buttonShown ? std::vector<std::wstring>{Str(L"ZUZI_MUST_CHECK_A_GRAPH_MATCH_GRAPH_TYPE")}
                              : std::vector<std::wstring>{});
    }
}

TEST_F(ApplicationDialogs, FileSettingsSectionsAndPointCounts)
{
    // One round trip: the stored count, the index the list opens on, the index the user picks and
    // the count stored afterwards. A chosen value of -1 means the list is left alone.
    struct Case
    {
        int stored;
        int openedOn;
        int chosen;
        int result;
    };
    // Entries: Automatic, 1, 2, 3, 4, 5.
    const Case cases[] = {{3, 3, 0, 0}, {6, 0, 4, 4}, {0, 0, -1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        SFileSettingsDlgOptions record;
        record.graphMatchNumSections = c.stored;
        record.derivativePoints = 15;
        record.smoothingPoints = 29;
        int openedOn = -2;
        int pointsShown = -2;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                openedOn = Selection(dialog, GFileSettingsDlg::kSectionsID);
                pointsShown = Selection(dialog, GFileSettingsDlg::kDerivativePointsID);
                if (c.chosen >= 0)
                    GDialogs::OSSetCurSel(dialog, GFileSettingsDlg::kSectionsID, c.chosen, true);
                // Index 12 of the point counts stands for 97, while the stored 15 opened on index
                // 5. Here the index is not the value, unlike in the sections list.
                GDialogs::OSSetCurSel(dialog, GFileSettingsDlg::kDerivativePointsID, 12, true);
                Button(dialog, 1)->click();
            });
        EXPECT_TRUE(GDialogs::DoFileSettingsDlg(&record));
        EXPECT_EQ(openedOn, c.openedOn);
        EXPECT_EQ(pointsShown, 5) << "15 is the sixth count";
        EXPECT_EQ(record.graphMatchNumSections, c.result);
        EXPECT_EQ(record.derivativePoints, 97);
        // A setting without a control in the layout must pass through OK unchanged.
        EXPECT_EQ(record.smoothingPoints, 29) << "this layout has no smoothing list";
    }
}

TEST_F(ApplicationDialogs, FileSettingsWarnOfFilesFromANewerOrUnknownBuild)
{
    // The running program's own build string serves as the equal case below: a file from the same
    // build must not warn.
    const std::wstring program = GTimeUtils::GetBuildDateTimeString();
    const std::wstring warning = Str(L"ZUZI_NEW_FILE_BUILD_DATE");
    struct Case
    {
        std::wstring stored;
        bool warns;
    };
    // A build date later than the program's warns, while an equal or an earlier one does not.
    const Case cases[] = {
        {L"Jan  1 2099 00:00:00", true},
        {program, false},
        {L"Jan  1 2005 10:00:00", false},
        {L"", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.stored));
        // Set before the dialog opens, because the warning is worked out from the document and the
        // options record carries no build date.
        Document().SetFileBuildDate(c.stored);
        std::wstring shown;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                shown = TextOf(dialog, GFileSettingsDlg::kNewFileWarningID);
                Button(dialog, 2)->click();
            });
        SFileSettingsDlgOptions record;
        EXPECT_FALSE(GDialogs::DoFileSettingsDlg(&record));
        EXPECT_EQ(shown.find(warning) != std::wstring::npos, c.warns)
            << GTextUtils::ConvertWideToNarrow(shown);
        // The placeholder inside the warning must be gone in every case, whether it was filled in
        // or the warning was left out.
        EXPECT_EQ(shown.find(Str(L"ZUZI_NEW_FILE_WARNING_WARNING_SUB")), std::wstring::npos);
        EXPECT_NE(shown.find(program), std::wstring::npos) << "the program's build";
        if (!c.warns)
        {
            // When there is no warning the text still ends with a space.
            EXPECT_EQ(shown.substr(shown.size() - 1), L" ");
        }
    }
}

TEST_F(ApplicationDialogs, FileSettingsWindowKeepsItsAngleRadiosAndOpensWithoutFocusOnAControl)
{
    SFileSettingsDlgOptions record;
    record.useRadians = false;
    bool degreesAfterRadians = true;
    bool controlFocused = true;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // Taken before any click so that it reflects the state on opening. No focus widget, or
            // the dialog itself, counts as no control having the focus.
            QWidget* focus = dialog->focusWidget();
            RenderIfAsked(dialog, "file-settings.png");
            controlFocused = focus != nullptr && focus != dialog;
            Button(dialog, GFileSettingsDlg::kRadiansID)->click();
            // Choosing Radians must clear Degrees, which shows that the two act as one group.
            degreesAfterRadians = Checked(dialog, GFileSettingsDlg::kDegreesID);
            // A second click would clear an ordinary check box, but a radio button must stay on.
            Button(dialog, GFileSettingsDlg::kRadiansID)->click();
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoFileSettingsDlg(&record));
    EXPECT_FALSE(controlFocused);
    EXPECT_FALSE(degreesAfterRadians);
    EXPECT_TRUE(record.useRadians) << "a second click leaves Radians on";
}

TEST_F(ApplicationDialogs, TheFileSettingsCommandModifiesTheDocumentOnlyForAChange)
{
    // Gives a known starting point. The first round accepts the dialog without touching anything,
    // and the document must still count as unmodified.
    Document().SetModified(false);
    WhenModalShows([](QWidget* dialog) { Button(dialog, 1)->click(); });
    Document().EditFileSettings();
    EXPECT_FALSE(Document().IsModified());

    WhenModalShows(
        [](QWidget* dialog)
        {
            Button(dialog, GFileSettingsDlg::kShowZeroID)->click();
            Button(dialog, 1)->click();
        });
    // Read after the action is registered but before the dialog opens. The action runs only inside
    // the EditFileSettings call below, so this is still the old value.
    const bool before = Document().GetShowZeroOnToolbar();
    Document().EditFileSettings();
    EXPECT_TRUE(Document().IsModified());
    EXPECT_NE(Document().GetShowZeroOnToolbar(), before);
}

// --- Add Page ---

TEST_F(ApplicationDialogs, AddPageCopyProposesTheTitleWithCopyAndLocksTheAttributes)
{
    // The title T proposes "T-" followed by the copy word, while an empty title stays empty and
    // gets no suffix.
    for (const std::wstring& title : {std::wstring(L"T"), std::wstring()})
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(title));
        SAddNewPageDlgOptions record;
        record.currentPage.title = title;
        record.currentPage.pageNumber = 1;
        record.newPage.title = L"New";
        record.newPage.pageNumber = 2;
        std::wstring proposed;
        std::vector<bool> enabled;
        std::vector<bool> enabledAgain;
        // The controls that describe a new page. A copy takes these attributes from the current
        // page, so they are locked while Copy is selected.
        const std::vector<int> attributes{GAddNewPageDlg::kTitleID, GAddNewPageDlg::kBackgroundComboID,
                                          GAddNewPageDlg::kBackgroundButtonID};
        WhenModalShows(
            [&](QWidget* dialog)
            {
                Button(dialog, GAddNewPageDlg::kCopyID)->click();
                proposed = TextOf(dialog, GAddNewPageDlg::kTitleID);
                for (int id : attributes)
                    enabled.push_back(Enabled(dialog, id));
                EXPECT_FALSE(Checked(dialog, GAddNewPageDlg::kBlankID));
                // Returning to Blank must unlock the attributes. Copy is then chosen again so that
                // OK stores the copy case.
                Button(dialog, GAddNewPageDlg::kBlankID)->click();
                for (int id : attributes)
                    enabledAgain.push_back(Enabled(dialog, id));
                Button(dialog, GAddNewPageDlg::kCopyID)->click();
                Button(dialog, 1)->click();
            });
        EXPECT_TRUE(GDialogs::DoAddNewPageDlg(&record));
        EXPECT_EQ(proposed, title.empty() ? std::wstring() : title + L"-" + Str(L"ZUZI_COPY"));
        EXPECT_EQ(enabled, std::vector<bool>(attributes.size(), false));
        EXPECT_EQ(enabledAgain, std::vector<bool>(attributes.size(), true));
        // 2 stands for a copy of the current page; a blank page is stored as 0.
        EXPECT_EQ(record.startingContents, 2);
        // The proposed title replaces the New the record came with, while the page number passes
        // through unchanged.
        EXPECT_EQ(record.newPage.title, proposed);
        EXPECT_EQ(record.newPage.pageNumber, 2);
    }
}

// A title longer than the field stays on the field's one line, whole in
// height, its end in view where the caret is; so in Page Options.
TEST_F(ApplicationDialogs, ALongPageTitleStaysOnTheFieldsOneLine)
{
    // At 73 characters the title is wider than the field but below the 128-character limit, so no
    // warning gets in the way.
    const QString title =
        QStringLiteral("Cooling curve of stearic acid, second attempt with the lid on and stirred");
    // Shared by both dialogs so that the two title fields are held to the same layout rules. The
    // id selects the field and the name of the picture.
    const auto look = [&](QWidget* dialog, int id)
    {
        CWinSmartRichEdit* field = RichEdit(dialog, id);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setPlainText(title);
        field->moveCursor(QTextCursor::End);
        // Lets pending layout and scrolling finish, so that the measurements below see the final
        // state.
        QCoreApplication::processEvents();
        RenderIfAsked(dialog, id == GAddNewPageDlg::kTitleID ? "add-page-long-title.png"
                                                             : "page-options-long-title.png");
        // This is the precondition of the test: if the title fitted the field, finding a single
        // line would prove nothing.
        EXPECT_GT(field->fontMetrics().horizontalAdvance(title), field->viewport()->width())
            << "longer than the field";
        EXPECT_EQ(1, field->document()->blockCount());
        // One block means there is no line break in the text, and one layout line means the block
        // has not been wrapped either. Both are needed.
        EXPECT_EQ(1, field->document()->firstBlock().layout()->lineCount()) << "one line";
        // The line's height shows whole, its end in view where the caret is.
        const QRect caret = field->cursorRect();
        EXPECT_TRUE(field->viewport()->rect().contains(caret)) << "the end is in view";
    };
    SAddNewPageDlgOptions record;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            look(dialog, GAddNewPageDlg::kTitleID);
            // Only the layout is of interest, so the dialog is cancelled and the factory must
            // report false.
            Button(dialog, 2)->click();
        });
    EXPECT_FALSE(GDialogs::DoAddNewPageDlg(&record));
    SPageInfo options;
    options.title = L"Old";
    WhenModalShows(
        [&](QWidget* dialog)
        {
            look(dialog, GPageOptionsDlg::kTitleID);
            Button(dialog, 2)->click();
        });
    EXPECT_FALSE(GDialogs::DoPageOptionsDlg(&options));
}

TEST_F(ApplicationDialogs, AddPageNumbersTheNewPageBeforeOrAfterTheCurrentOne)
{
    // The new page's number is left at its default of 0, so the number in the label has to come
    // from the current page and the chosen side.
    SAddNewPageDlgOptions record;
    record.currentPage.pageNumber = 3;
    record.insertAfter = true;
    std::wstring opened;
    std::wstring before;
    std::wstring after;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // Control 2380 carries the page number label. With page 3 current, inserting after
            // gives 4; inserting before gives 3, because the new page takes over that number.
            opened = TextOf(dialog, 2380);
            RenderIfAsked(dialog, "add-page.png");
            Button(dialog, GAddNewPageDlg::kBeforeID)->click();
            before = TextOf(dialog, 2380);
            EXPECT_FALSE(Checked(dialog, GAddNewPageDlg::kAfterID));
            // Position and contents are two separate radio groups, so switching from After to
            // Before must not clear Blank.
            EXPECT_TRUE(Checked(dialog, GAddNewPageDlg::kBlankID)) << "the other group stays";
            Button(dialog, GAddNewPageDlg::kAfterID)->click();
            after = TextOf(dialog, 2380);
            // Ends on Before, the opposite of the stored insertAfter, so the record shows whether
            // the choice was written back.
            Button(dialog, GAddNewPageDlg::kBeforeID)->click();
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoAddNewPageDlg(&record));
    EXPECT_EQ(opened, PageLabel(4));
    EXPECT_EQ(before, PageLabel(3));
    EXPECT_EQ(after, PageLabel(4));
    EXPECT_FALSE(record.insertAfter);
    EXPECT_EQ(record.startingContents, 0);
}

TEST_F(ApplicationDialogs, AddPageRefusesLongTitlesAndStoresNoSpacingAsMinusOne)
{
    SAddNewPageDlgOptions record;
    // Graph paper is on with a spacing of 0.3, which the list does not offer. The list opens
    // without a selection and nobody picks an entry, so OK must store -1.0.
    record.newPage.graphPaper = true;
    record.newPage.lineSpacing = 0.3;
    CWinAddNewPageDlg window(&record, GAddNewPageDlg::kFullTemplateID);
    ScopedMessageBoxLog boxes;
    int spacingShown = -2;
    bool refused = false;
    const int end =
        RunWith(window,
                [&](QWidget* dialog)
                {
                    spacingShown = Selection(dialog, GAddNewPageDlg::kLineSpacingID);
                    RenderIfAsked(dialog, "add-page-full.png");
                    RichEdit(dialog, GAddNewPageDlg::kTitleID)->setPlainText(QString(129, QLatin1Char('x')));
                    // The 129 characters have already raised one warning on being entered. The
                    // refused OK raises the second, which makes the two counted below.
                    Button(dialog, 1)->click();
                    refused = dialog->isVisible();
                    EXPECT_TRUE(Focused(dialog, GAddNewPageDlg::kTitleID));
                    // The short title lets the second OK through, and it is the title the record
                    // must hold.
                    RichEdit(dialog, GAddNewPageDlg::kTitleID)->setPlainText(QStringLiteral("Short"));
                    Button(dialog, 1)->click();
                });
    EXPECT_EQ(end, CWinSmartDialog::kIDOK);
    EXPECT_EQ(spacingShown, -1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(boxes.Texts().size(), 2U) << "once while typing, once on OK";
    EXPECT_EQ(record.newPage.title, L"Short");
    EXPECT_TRUE(record.newPage.graphPaper);
    EXPECT_EQ(record.newPage.lineSpacing, -1.0);
}

TEST_F(ApplicationDialogs, AddPageFromTheDocumentCreatesThePageTheDialogDescribes)
{
    WhenModalShows(
        [](QWidget* dialog)
        {
            RichEdit(dialog, GAddNewPageDlg::kTitleID)->setPlainText(QStringLiteral("Second run"));
            Button(dialog, 1)->click();
        });
    // The document prepares the options and adds the page itself, so the test checks the resulting
    // page and not a record.
    Document().AddNewPage();
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageTitle(), L"Second run");
    // Page indexes start at 0, so 1 is the second page: the new page follows the first one and has
    // become the current page.
    EXPECT_EQ(Document().GetCurrentPageIndex(), 1);
}

// A plain TEST, because the record can be built without a brain or a user interface.
TEST(PageInfoRecord, DefaultsAreBlackOpaqueAndEmpty)
{
    const SPageInfo info;
    for (const GXColor& color : {info.backgroundColor, info.lineColor})
    {
        EXPECT_EQ(color.red, 0);
        EXPECT_EQ(color.green, 0);
        EXPECT_EQ(color.blue, 0);
        // Channels run to 0xFFFF, so this is full opacity: black with all colour channels at 0,
        // not transparent.
        EXPECT_EQ(color.alpha, 0xFFFF);
        EXPECT_EQ(color.standardIndex, 0);
    }
    EXPECT_TRUE(info.title.empty());
    EXPECT_FALSE(info.graphPaper);
    EXPECT_EQ(info.lineSpacing, 0.0);
    EXPECT_EQ(info.pageNumber, 0);
}

// --- About boxes and the error box ---

class AboutBoxes : public ApplicationDialogs
{
protected:
    // Declared before mOpener, so it is built first and destroyed last, and the callback always
    // has a live list to add to.
    std::vector<std::wstring> mOpened;
    // Stands in for the call that opens an address, so nothing is launched during the tests.
    // Addresses are kept in the order they were requested.
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};
};

TEST_F(AboutBoxes, AboutTheApplicationFromItsCommand)
{
    const std::wstring name = GApplicationBrain::GetApplicationName();
    std::wstring title;
    std::wstring version;
    std::wstring rkio;
    std::wstring folder;
    bool shortened = false;
    int top = 0;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // Read while the dialog is open, because it identifies the dialog currently on top.
            top = CWinTarn::GetApp()->GetTopDialogID();
            title = dialog->windowTitle().toStdWString();
            version = TextOf(dialog, GAboutDlg::kNameAndVersionID);
            rkio = TextOf(dialog, GAboutDlg::kRKIOVersionID);
            // The cast also checks the class of the control: this one may shorten the path it
            // displays, so the full path is read from its tooltip.
            auto* path = dynamic_cast<CWinSmartStaticPath*>(
                CWinDialogTemplate::FindControl(dialog, GAboutDlg::kSupportFolderID));
            shortened = path != nullptr;
            if (path)
                folder = path->GetToolTipText();
            Button(dialog, GAboutDlg::kWebButtonID)->click();
            // The international address is requested by sending its command straight to the
            // dialog, while the main address is opened by clicking a button.
            dynamic_cast<CWinSmartDialog*>(dialog)->OnCommand(GAboutDlg::kInternationalWebCommand);
            Button(dialog, 1)->click();
        });
    // Sent through the frame, as a menu choice would be, so the routing of the command is tested
    // along with the dialog.
    EXPECT_TRUE(mFrame->OnCommand(3121));
    EXPECT_EQ(top, GAboutDlg::kTemplateID);
    EXPECT_EQ(title, Str(L"ZUZI_ABOUTTHISAPP") + name);
    EXPECT_EQ(version, name + L" " + Brain().GetPreferences()->GetProductVersion());
    // No RKIO library here: the line says so in place of a version.
    EXPECT_EQ(rkio, GTextUtils::ReplaceAll(Str(L"ZUZI_ABOUT_RKIO_LIB_VERSION_TEXT"),
                                           Str(L"ZUZI_ABOUT_RKIO_LIB_VERSION_SUB"),
                                           Str(L"ZUZI_ABOUT_LIB_NOT_AVAILABLE")));
    EXPECT_TRUE(shortened);
    EXPECT_EQ(folder, GUtils::OSGetSupportFolder());
    // The whole list is compared, so order counts: the main address first, then the international
    // one, and nothing else.
    EXPECT_EQ(mOpened,
              (std::vector<std::wstring>{Str(L"ZUZI_WWW_HALVORN_COM"), Str(L"ZUZI_WWW_HALVORN_INTL_COM")}));
}

TEST_F(AboutBoxes, AChineseInterfaceOpensTheAsianAddress)
{
    // Has to be in force before the dialog is opened and stay so until the end, since the expected
    // text is looked up under the same language.
    ScopedLanguage chinese("zh-Hant");
    // Stops the test if the language did not take effect, because the address would then be chosen
    // for some other language.
    ASSERT_NE(GUtils::OSGetLangIsoCode().find(L"zh"), std::wstring::npos);
    WhenModalShows(
        [](QWidget* dialog)
        {
            dynamic_cast<CWinSmartDialog*>(dialog)->OnCommand(GAboutHalvornDlg::kInternationalWebCommand);
            Button(dialog, 1)->click();
        });
    GDialogs::DoAboutHalvornDlg();
    // Under Chinese the international command leads to the Asian address and not to the
    // international one.
    EXPECT_EQ(mOpened, std::vector<std::wstring>{Str(L"ZUZI_WWW_HALVORN_ASIA_COM")});
}

TEST_F(AboutBoxes, AboutTheMakerShowsItsLogoAndTexts)
{
    bool logo = false;
    std::wstring description;
    int top = 0;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            top = CWinTarn::GetApp()->GetTopDialogID();
            auto* picture =
                qobject_cast<QLabel*>(CWinDialogTemplate::FindControl(dialog, GAboutHalvornDlg::kLogoID));
            // A label without a picture returns a null pixmap, so this catches a logo that failed
            // to load as well as a control that is no label.
            logo = picture != nullptr && !picture->pixmap().isNull();
            description = TextOf(dialog, GAboutHalvornDlg::kDescriptionID);
            Button(dialog, GAboutHalvornDlg::kWebButtonID)->click();
            Button(dialog, 1)->click();
        });
    // The frame must route this command to the maker's box; the template id read while it was open
    // confirms which dialog appeared.
    EXPECT_TRUE(mFrame->OnCommand(5547));
    EXPECT_EQ(top, GAboutHalvornDlg::kTemplateID);
    EXPECT_TRUE(logo);
    EXPECT_EQ(description, Str(L"ZUZI_ABOUT_HALVORN"));
    EXPECT_EQ(mOpened, std::vector<std::wstring>{Str(L"ZUZI_WWW_HALVORN_COM")});
}

TEST_F(AboutBoxes, TheErrorBoxShowsMessageAndDetailsAndOpensTheReport)
{
    SGAppErrorDlgOptions options;
    options.message = L"Something failed";
    // Twelve lines are enough to put the box's sizing to the test: label, button and dialog all
    // have to make room for them.
    for (int line = 0; line < 12; ++line)
        options.info +=
            L"In GColumn::GetCell at line " + std::to_wstring(line) + L" of the column's source file.\n";
    options.report = L"/tmp/report.txt";
    std::wstring shown;
    bool fits = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            auto* text =
                qobject_cast<QLabel*>(CWinDialogTemplate::FindControl(dialog, GAppErrorDlg::kTextID));
            ASSERT_NE(text, nullptr);
            shown = text->text().toStdWString();
            QWidget* report = CWinDialogTemplate::FindControl(dialog, GAppErrorDlg::kReportButtonID);
            // Three conditions make a fit: the text wrapped at the label's width needs no more
            // than the label's height, the report button starts no higher than the label's bottom
            // edge, and the button ends inside the dialog.
            fits = text->heightForWidth(text->width()) <= text->height() &&
                   report->y() >= text->geometry().bottom() && report->geometry().bottom() < dialog->height();
            Button(dialog, GAppErrorDlg::kReportButtonID)->click();
            Button(dialog, 1)->click();
        });
    EXPECT_TRUE(GDialogs::DoAppErrorDlg(&options));
    // The message comes first, then a line break, then the details, all in one label.
    EXPECT_EQ(shown, options.message + L"\n" + options.info);
    EXPECT_TRUE(fits) << "a long report makes the box taller";
    // The report path goes through the same opener as the web addresses. The double only records
    // it, so no such file has to exist.
    EXPECT_EQ(mOpened, std::vector<std::wstring>{options.report});
}

// The About box as a person sees it (about-box.png beside the build's
// programs); run under a virtual X server by the screenshot entry.
TEST_F(AboutBoxes, ScreenshotOfBothBoxes)
{
    // Without this variable the pictures go to the temporary folder; with it they go to the folder
    // above the one it names.
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    for (const char* file : {"about-box.png", "about-maker-box.png"})
    {
        // Reset for each box, so a picture saved for the first cannot hide a failure with the
        // second.
        bool saved = false;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                // Handles pending layout and paint events first, so that the grab shows the
                // finished dialog.
                QApplication::processEvents();
                saved = dialog->grab().save(bin.isEmpty()
                                                ? QDir(QDir::tempPath()).filePath(QString::fromLatin1(file))
                                                : QDir(bin).filePath(QStringLiteral("../") + file));
                Button(dialog, 1)->click();
            });
        // Converted to std::string because comparing the two char pointers would compare addresses
        // and not the names.
        if (std::string(file) == "about-box.png")
            GDialogs::DoAboutDlg();
        else
            GDialogs::DoAboutHalvornDlg();
        EXPECT_TRUE(saved) << file;
    }
}
} // namespace
