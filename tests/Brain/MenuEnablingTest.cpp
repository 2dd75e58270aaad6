// Menu-item enabling: one table of application states and the codes each
// enables or disables.
#include "MenuFixture.h"

#include "GDynamicMenus.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Codes = std::vector<std::pair<const wchar_t*, bool>>;

// One row of the table. CodesFollowTheState runs setUp on a new fixture and then asks for each
// code in codes, comparing the answer with the bool beside it. A code that a row doesn't list is
// not checked there.
struct SMenuCase
{
    // Shown as the parameter's name in the test's name, with every character that is not a letter
    // or digit turned into an underscore. Two names must still differ after that, since gtest
    // refuses duplicates.
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach the
    // state through f alone.
    void (*setUp)(MenuFixture& f);
    Codes codes;
};

// The page objects that allow the edit and text commands.
void SelectEditableTable(MenuFixture& f)
{
    // The table goes in selected. The list leaves some edit and text commands out: ECpy and TxIt
    // are expected disabled with this selection even when idle, while ECut and TxBd are enabled.
    f.Add<GUITable>(true)->mEnabled = {13, 20, 21, 24, 26, 27, 28};
}

// The first row is the baseline, and the later rows change a few things from it. It also fixes
// that codes are compared exactly: FNew is enabled, but FNEW, FNew with a trailing blank and the
// empty code are not.
const SMenuCase kCases[] = {
    {"idle, ready, first of two pages, nothing selected",
     [](MenuFixture&) {},
     {{L"FNew", true},   {L"Quit", true},  {L"FSas", true},  {L"ImTx", true},  {L"Prin", true},
      {L"PrOp", true},   {L"fset", true},  {L"DelO", true},  {L"EDiA", true},  {L"ESIA", true},
      {L"EHIA", true},   {L"xCfg", true},  {L"UEnW", true},  {L"FulS", true},  {L"NwPg", true},
      {L"TaHe", true},   {L"NxPg", true},  {L"DlPg", true},  {L"Auto", true},  {L"Coll", false},
      {L"PrDt", false},  {L"PrGr", false}, {L"Anno", false}, {L"AScg", false}, {L"Undo", false},
      {L"Redo", false},  {L"PrPg", false}, {L"MvFr", false}, {L"Lock", false}, {L"Unlk", false},
      {L"FSav", false},  {L"ESwi", false}, {L"Thrm", false}, {L"ZERO", false}, {L"Read", false},
      {L"Keep", false},  {L"Heat", false}, {L"OOTb", false}, {L"DDE1", false}, {L"Graf", false},
      {L"HFOp", false},  {L"HCOp", false}, {L"Rcnt", false}, {L"SvRn", false}, {L"FNEW", false},
      {L"FNew ", false}, {L"", false},     {L"PagL", false}, {L"Rcn1", false}, {L"CUni", false},
      {L"DDS1", false},  {L"File", false}, {L"ExCo", false}}},
    {"collecting, a collection may start, an editable table selected",
     [](MenuFixture& f)
     {
         // Both flags are needed for Coll: the next row sets mCollecting alone and expects Coll to
         // be disabled.
         f.Controller().mCollecting = true;
         f.Controller().mDoCollectOK = true;
         SelectEditableTable(f);
     },
     {{L"Coll", true},  {L"xCfg", true},  {L"ESIA", true},  {L"EHIA", true},  {L"UEnW", true},
      {L"ExCo", true},  {L"FulS", true},  {L"EClr", true},  {L"Dele", true},  {L"SAll", true},
      {L"Strk", true},  {L"Rstr", true},  {L"FNew", true},  {L"TbOp", true},  {L"ECut", false},
      {L"TxBd", false}, {L"ImTx", false}, {L"fset", false}, {L"DelO", false}, {L"PrDt", false},
      {L"EDiA", false}, {L"MCol", false}}},
    {"collecting, no collection may start",
     [](MenuFixture& f) { f.Controller().mCollecting = true; },
     {{L"Coll", false}, {L"xCfg", true}}},
    {"idle, a collection may start, an editable table selected",
     [](MenuFixture& f)
     {
         // The same selection as in the collecting row but without mCollecting. ECut, TxBd and
         // PrDt, disabled there, are enabled here, so the pair shows what collecting takes away.
         f.Controller().mDoCollectOK = true;
         SelectEditableTable(f);
     },
     {{L"Coll", true},
      {L"ExCo", true},
      {L"ECut", true},
      {L"ECpy", false},
      {L"TxBd", true},
      {L"TxIt", false},
      {L"EClr", true},
      {L"PrDt", true},
      {L"Anno", false}}},
    {"no active view, a graph and a table",
     [](MenuFixture& f)
     {
         // Without a ready view FNew and Quit go off, yet the objects added next still count:
         // Anno, PrDt, PrGr and AScg are enabled although neither object is selected.
         f.DropActiveView();
         f.Add<GUIGraphCartesian>();
         f.Add<GUITable>();
     },
     {{L"Anno", true},
      {L"PrDt", true},
      {L"PrGr", true},
      {L"AScg", true},
      {L"xCfg", true},
      {L"FNew", false},
      {L"Quit", false},
      {L"ImTx", false},
      {L"Pred", false},
      {L"NwPg", false},
      {L"TaHe", false}}},
    {"last page current",
     [](MenuFixture& f) { f.Document().SetCurrentPageIndex(1, false); },
     {{L"PrPg", true}, {L"NxPg", false}, {L"DlPg", true}}},
    {"a single page",
     [](MenuFixture& f) { GStdObject::DeleteChildByID(&f.Document(), f.Document().GetPagePtr(1)->GetID()); },
     {{L"PrPg", false}, {L"NxPg", false}, {L"DlPg", false}}},
    {"every object selected",
     [](MenuFixture& f)
     {
         // With both tables selected there is no unselected object to move past, so the four Mv
         // codes are disabled. Neither table is locked, so Lock is offered and Unlk is not.
         f.Add<GUITable>(true);
         f.Add<GUITable>(true);
     },
     {{L"MvFr", false},
      {L"MvFw", false},
      {L"MvBw", false},
      {L"MvBk", false},
      {L"Lock", true},
      {L"Unlk", false}}},
    {"one of two objects selected",
     [](MenuFixture& f)
     {
         // One selected and one unselected table are enough for all four Mv codes.
         f.Add<GUITable>(true);
         f.Add<GUITable>();
     },
     {{L"MvFr", true}, {L"MvFw", true}, {L"MvBw", true}, {L"MvBk", true}}},
    {"an unselected locked object",
     [](MenuFixture& f)
     {
         // Lock and Unlk follow the selected table, which is not locked. Auto goes off because of
         // the other one, so a locked object counts there without being selected.
         f.Add<GUITable>(true);
         f.Add<GUITable>()->SetLocked(true);
     },
     {{L"Auto", false}, {L"Lock", true}, {L"Unlk", false}}},
    {"a selected locked object",
     [](MenuFixture& f) { f.Add<GUITable>(true)->SetLocked(true); },
     {{L"Auto", false}, {L"Lock", false}, {L"Unlk", true}}},
    {"modified document", [](MenuFixture& f) { f.Document().SetModified(true); }, {{L"FSav", true}}},
    {"modified stationery with a file name",
     [](MenuFixture& f)
     {
         // FSav is disabled by the three settings together. The next two rows drop the file name
         // or the stationery flag, and in both FSav is enabled again.
         f.Document().SetModified(true);
         f.Document().SetStationery(true);
         f.Document().SetFileName(L"Lab.drz");
     },
     {{L"FSav", false}}},
    {"modified stationery without a file name",
     [](MenuFixture& f)
     {
         f.Document().SetModified(true);
         f.Document().SetStationery(true);
     },
     {{L"FSav", true}}},
    {"modified document with a file name",
     [](MenuFixture& f)
     {
         f.Document().SetModified(true);
         f.Document().SetFileName(L"Lab.drz");
     },
     {{L"FSav", true}}},
    {"no view, a modified document",
     [](MenuFixture& f)
     {
         // The change alone would enable FSav, as in the row for a modified document, so the
         // disabled answer comes from the missing view.
         f.Document().SetModified(true);
         f.DropActiveView();
     },
     {{L"FSav", false}}},
    {"the video-sync window visible",
     [](MenuFixture& f)
     {
         // The start permission and the graph would otherwise enable Coll and Anno. They are set
         // so that the disabled answers can come only from the visible window.
         f.Model().sync->mShown = true;
         f.Controller().mDoCollectOK = true;
         f.Add<GUIGraphCartesian>();
     },
     {{L"Quit", false},
      {L"FNew", false},
      {L"xCfg", false},
      {L"ESIA", false},
      {L"UEnW", false},
      {L"FulS", false},
      {L"Coll", false},
      {L"Anno", false},
      {L"DlPg", false}}},
    {"a device taking new firmware",
     [](MenuFixture& f)
     {
         // The collection is allowed here too, so a disabled Coll shows that the firmware update
         // outweighs that permission.
         f.Controller().mUpdatingFirmware = true;
         f.Controller().mDoCollectOK = true;
     },
     {{L"Quit", false}, {L"xCfg", false}, {L"ESIA", false}, {L"Coll", false}, {L"DlPg", false}}},
    {"a visible linear fit box selected",
     [](MenuFixture& f) { f.AddFitBox(1); },
     {{L"HFOp", true}, {L"HCOp", false}}},
    {"a visible fit box of another model selected",
     [](MenuFixture& f) { f.AddFitBox(4); },
     {{L"HFOp", false}, {L"HCOp", true}}},
    {"an invisible linear fit box selected",
     [](MenuFixture& f) { f.AddFitBox(1)->SetVisible(false); },
     {{L"HFOp", false}, {L"HCOp", false}}},
    {"a fit box without a model selected",
     [](MenuFixture& f) { f.AddFitBox(-1); },
     {{L"HFOp", false}, {L"HCOp", false}}},
    {"a linear fit box not selected",
     [](MenuFixture& f) { f.AddFitBox(1)->SetSelected(false); },
     {{L"HFOp", false}, {L"HCOp", false}}},
    {"the video-capture window visible",
     [](MenuFixture& f) { f.Model().capture->mShown = true; },
     // Inserting a gel picture needs only the movie libraries, which are here.
     {{L"GelP", false}, {L"vcap", false}, {L"GelF", true}, {L"FNew", true}}},
    {"the controller answers yes, temperature switch offered",
     [](MenuFixture& f)
     {
         // Pairs of a message number and the controller's answer to it. Without them the first row
         // expects these codes to be disabled.
         f.Controller().mQueryAnswers = {{322, true}, {347, true}, {349, true}, {351, true}, {353, true}};
         f.Controller().mTemperatureState = 2;
     },
     {{L"Read", true}, {L"Keep", true}, {L"Heat", true}, {L"OOTb", true}, {L"ZERO", true}, {L"ESwi", true}}},
    {"collecting while the controller answers yes",
     [](MenuFixture& f)
     {
         // Read and Keep stay enabled during a collection, ZERO and ESwi do not. The temperature
         // state differs from the row above as well, 3 in place of 2.
         f.Controller().mQueryAnswers = {{322, true}, {347, true}, {353, true}};
         f.Controller().mTemperatureState = 3;
         f.Controller().mCollecting = true;
     },
     {{L"Read", true}, {L"Keep", true}, {L"ZERO", false}, {L"ESwi", false}}},
    {"graphs that allow some analysis",
     [](MenuFixture& f)
     {
         // No graph is selected, so the permissions of both unselected graphs count. GrOp stays
         // disabled without a selected graph, and the next row selects one and expects it to be
         // enabled.
         f.Add<GUIGraphCartesian>()->mEnabled = {221, 238};
         f.Add<GUIGraphCartesian>()->mEnabled = {226};
         // Once this list is set, MenuPage answers from it alone and no longer asks CommandPage:
         // only 240, 420 and 432 are allowed. An empty list would allow nothing, which is not the
         // same as no list.
         f.mPage->mAllowed = std::vector<int>{240, 420, 432};
     },
     {{L"Stat", true},
      {L"CvFt", true},
      {L"LnFt", false},
      {L"Zoom", true},
      {L"ZOut", false},
      {L"AScl", true},
      {L"ASc0", false},
      {L"Link", true},
      {L"HtSm", true},
      {L"Ylnk", false},
      {L"Pred", true},
      {L"GrOp", false}}},
    {"a selected graph allows what the others do not",
     [](MenuFixture& f)
     {
         // With a graph selected, only its own list counts: LnFt is enabled through it, and Stat
         // stays disabled although the unselected graph allows 221.
         f.Add<GUIGraphCartesian>(true)->mEnabled = {225};
         f.Add<GUIGraphCartesian>()->mEnabled = {221};
     },
     {{L"LnFt", true}, {L"Stat", false}, {L"GrOp", true}, {L"HsOp", false}}},
};

// Joins the fixture with the table row. gtest builds a new object for every row, so a state set by
// one setUp does not reach the next.
class MenuRules : public MenuFixture, public ::testing::WithParamInterface<SMenuCase>
{
};
} // namespace

// IsMenuItemEnabled is static and gets only the code, so it finds the state by itself. The row
// must therefore be set up completely before the first question.
TEST_P(MenuRules, CodesFollowTheState)
{
    GetParam().setUp(*this);
    // EXPECT_EQ goes on after a mismatch, so one run reports all wrong codes of a row. The quotes
    // in the message make the empty code and a trailing blank visible.
    for (const auto& [code, enabled] : GetParam().codes)
        EXPECT_EQ(enabled, GDynamicMenus::IsMenuItemEnabled(code))
            << '"' << GTextUtils::ConvertWideToNarrow(code) << '"';
}

// The function at the end builds the readable test names; without it gtest would number the rows.
INSTANTIATE_TEST_SUITE_P(States, MenuRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SMenuCase>& info)
                         {
                             std::string name;
                             // gtest accepts only letters, digits and underscores here, so "a
                             // single page" becomes a_single_page. The cast is needed because
                             // isalnum is undefined for a negative char.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Asks twice within one brain, which shows that an answer follows the window's present visibility
// and is not kept from the earlier question.
TEST_F(MenuFixture, HidingTheVideoSyncWindowEnablesCommandsAgain)
{
    Model().sync->mShown = true;
    EXPECT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"Quit"));
    Model().sync->mShown = false;
    EXPECT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"Quit"));
    EXPECT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"xCfg"));
}

// Uses TEST and no fixture, so no brain is made here. The four codes are ones the first row of the
// table expects to be enabled, so it is the lack of a brain that disables them.
TEST(MenuEnablingWithoutBrain, EveryCodeIsDisabled)
{
    for (const wchar_t* code : {L"Quit", L"xCfg", L"ESIA", L"FulS"})
        EXPECT_FALSE(GDynamicMenus::IsMenuItemEnabled(code));
}
