/*
 * Keeps the state of one document: file name and modified flag, file settings, math constants and
 * the pages, which are its child objects. Math constants live in a vector where the position
 * counts as well as the name, and the constructor puts pi in first because it is protected only at
 * index 0. Changed values, new names and shifted indexes are announced through GMessenger after
 * the vector has been updated, so receivers that look at the document see the new state. The page
 * fitting at the end works from the current page and the main window, and does nothing while
 * either is missing.
 */
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "SMathConstantMessages.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <cmath>

// One flag for the whole program, not one per document: constructing any GDocument sets it back to
// true through ResetFileSettings.
std::atomic<bool> GDocument::sUseRadians{true};

GDocument::GDocument(bool createFirstPage)
    : GStdObject(5, GetAppBrain()), mFileName(GTextUtils::GetStringByKey(L"ZUZI_BLANK")),
      mFileBuildDate(GTimeUtils::GetBuildDateTimeString()),
      mAbsoluteVersion(GTextUtils::GetStringByKey(L"ZUZI_ABSOLUTE_FILE_VERSION")),
      mCreationDateTime(GTimeUtils::GetCurrentDateTimeString()), mFileIDString(GUtils::NewFileIDString())
{
    ResetFileSettings();
    // Has to run while the list is still empty, since CanChangeMathConstant recognizes pi only at
    // index 0.
    AddPiConstant();
    ++mBroadcastCount;
    if (createFirstPage)
    {
        CreateInitialPage();
        OSUpdateUserFileNameDisplay();
    }
}

// The pages go with the children.
GDocument::~GDocument()
{
    // The document owns the monitor it was given through SetSaveProgressMonitor; deleting null is
    // harmless.
    delete mSaveProgressMonitor;
}

bool GDocument::OSInitialize()
{
    OSUpdateUserFileNameDisplay();
    return true;
}

// --- File name and modified flag ---

void GDocument::SetModified(bool modified)
{
    // Setting the same state again does nothing, so repeated calls neither refresh the displayed
    // name nor mark the undo records once more.
    if (modified == mModified)
        return;
    mModified = modified;
    OSUpdateUserFileNameDisplay();
    // Clearing the flag makes the present state the unmodified one. The states held by the undo
    // records differ from it, so they are marked as modified.
    if (!modified)
        if (GApplicationBrain* brain = GetAppBrain())
            brain->MarkUndoRecordsModified();
}

std::wstring GDocument::GetUserFileName() const
{
    // An untitled document can have a path all the same, so both tests are needed before the real
    // file name is shown.
    if (mFileRef.GetPath().empty() || mFileRef.IsUntitled())
        return GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME") +
               GTextUtils::GetStringByKey(L"ZUZI_DOT") +
               GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_EXTENSION_JQ");
    return mFileRef.GetFileName();
}

bool GDocument::IsAutomaticSetupEnabled() const
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    // An opened file depends on its preference alone, and missing preferences mean no. A new file
    // is also set up automatically while the controller has either setup unsettled: with the
    // preference off, IsSetupSettled true and IsNewDocumentSetupSettled false, the answer is true.
    if (!mCountsAsNewFile)
        return prefs && prefs->mAutomaticOpenedFileEnabled;
    if (prefs && prefs->mAutomaticNewFileEnabled)
        return true;
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller && (!controller->IsSetupSettled() || !controller->IsNewDocumentSetupSettled());
}

// --- File settings ---

bool GDocument::UseRadians()
{
    // Nothing else is published with the flag: relaxed order suffices.
    return sUseRadians.load(std::memory_order_relaxed);
}

void GDocument::SetUseRadians(bool useRadians)
{
    sUseRadians.store(useRadians, std::memory_order_relaxed);
}

// The point counts run 3, 5, 7, 9, 11, 15, 21, 29, 39, 51, 65, 81, 97; the
// File Settings dialog offers only these, files may hold anything.
void GDocument::SetNumDerivativePoints(int points)
{
    // Only the range is enforced: 2 becomes 3 and 200 becomes 97, while 8 stays 8 although the
    // dialog does not offer it.
    mNumDerivativePoints = std::clamp(points, 3, 97);
}

void GDocument::SetNumSmoothingPoints(int points)
{
    mNumSmoothingPoints = std::clamp(points, 3, 97);
}

void GDocument::SetShowZeroOnToolbar(bool show, bool automatic)
{
    // The mark is set only when an automatic call turns the button on from off. If the user showed
    // it first, a later automatic call finds it shown and leaves the mark false; any call by the
    // user clears it. The test needs the former state, so mShowZeroOnToolbar is assigned last.
    if (!automatic)
        mZeroShownAutomatically = false;
    else if (show && !mShowZeroOnToolbar)
        mZeroShownAutomatically = true;
    mShowZeroOnToolbar = show;
}

void GDocument::ResetFileSettings()
{
    SetUseRadians(true);
    mNumDerivativePoints = 7;
    mNumSmoothingPoints = 7;
    mShowZeroOnToolbar = false;
    mSensorConflictEnabled = true;
    mShowGraphMatchOnToolbar = false;
    mGraphMatchUseConstant = true;
    mGraphMatchUseLinear = true;
    mGraphMatchUseQuadratic = false;
    mGraphMatchNumSections = 3;
}

void GDocument::SetCustomCurveFits(const std::vector<std::wstring>& fits,
                                   const std::vector<std::wstring>& descriptions)
{
    mCustomCurveFits = fits;
    mCustomCurveFitDescriptions = descriptions;
}

// Version texts compare by character code, as they always have (3.10 is
// older than 3.9).
bool GDocument::IsReadingFileOlderThan(const std::wstring& forCreator2, const std::wstring& forCreator1,
                                       const std::wstring& forCreator0) const
{
    // The constructor gives mAbsoluteVersion the program's own version text, so a new document
    // ends here with false. Only a document whose text has since become older goes on to the
    // thresholds.
    if (!(mAbsoluteVersion < GTextUtils::GetStringByKey(L"ZUZI_ABSOLUTE_FILE_VERSION")))
        return false;
    const std::wstring* threshold = nullptr;
    switch (mCreatorApp)
    {
    case 2:
        threshold = &forCreator2;
        break;
    case 1:
        threshold = &forCreator1;
        break;
    case 0:
        threshold = &forCreator0;
        break;
    default:
        return false;
    }
    // The first test rules out an empty version and "0". With mCreatorApp 1, file version "3.5"
    // and forCreator1 "3.9", the answer is true; with file version "3.9" it is false, because the
    // threshold itself does not count as older.
    return mFileVersion > L"0" && mFileVersion < *threshold;
}

void GDocument::GetTableSelectionToRestore(int& tableID, int& columnID, int& row) const
{
    tableID = mTableSelectionID;
    columnID = mTableSelectionColumn;
    row = mTableSelectionRow;
}

void GDocument::SetTableSelectionToRestore(int tableID, int columnID, int row)
{
    mTableSelectionID = tableID;
    mTableSelectionColumn = columnID;
    mTableSelectionRow = row;
}

// --- Math constants ---

bool GDocument::GetMathConstant(const std::wstring& name, SMathConstant* out) const
{
    // With a null out this is a plain test of existence, which is how the other methods here use
    // it. When the name is not found, out keeps its former content.
    const int index = FindMathConstantIndex(mMathConstants, name);
    if (index < 0)
        return false;
    if (out)
        *out = mMathConstants[static_cast<size_t>(index)];
    return true;
}

int GDocument::FindMathConstantIndex(const std::vector<SMathConstant>& constants, const std::wstring& name)
{
    // Counts down with an unsigned index: the test compares before it decrements, so three
    // constants are visited as 2, 1, 0 and an empty list not at all. If a name occurs twice, the
    // last one is found.
    for (size_t i = constants.size(); i-- > 0;)
        if (constants[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Callers must go on with the returned name, which may differ from the one they asked for. No
// message is sent about the addition.
std::wstring GDocument::AddMathConstant(const std::wstring& name, double value, double increment,
                                        const std::wstring& units)
{
    // Each pass appends the next number to the name of the pass before: k,
    // k1, k12, k123...
    std::wstring unique = name;
    for (int counter = 1; GetMathConstant(unique, nullptr); ++counter)
        unique += GTextUtils::ConvertIntToString(counter);
    SMathConstant constant;
    constant.name = unique;
    constant.value = value;
    constant.increment = increment;
    constant.units = units;
    mMathConstants.push_back(constant);
    return unique;
}

void GDocument::SetMathConstantValue(const std::wstring& name, double value, double increment,
                                     const std::wstring& units)
{
    const auto found = std::find_if(mMathConstants.begin(), mMathConstants.end(),
                                    [&](const SMathConstant& constant) { return constant.name == name; });
    if (found == mMathConstants.end())
        return;
    // The list is copied before the change and goes out with the message, so receivers can compare
    // the former values with the current ones. The copy is local and may be used only during the
    // call.
    std::vector<SMathConstant> former = mMathConstants;
    found->value = value;
    found->increment = increment;
    // An increment of zero asks for a default of one tenth of the value's size: -5 gives 0.5. A
    // value of 0 gives 0 again, which the next test turns into 1. That test is written as a
    // negated comparison so that it also catches NaN.
    if (found->increment == 0.0)
        found->increment = std::fabs(value / 10.0);
    // Also a zero value's tenth and a negative step.
    if (!(found->increment >= 1.1e-99))
        found->increment = 1.0;
    found->units = units;
    GMessenger::SendMessage(Msg::kMathConstantsChanged, &former);
}

void GDocument::AddPiConstant()
{
    const std::wstring pi = GTextUtils::GetStringByKey(L"ZUZI_PI");
    if (GetMathConstant(pi, nullptr))
        return;
    SMathConstant constant;
    constant.name = pi;
    constant.value = std::acos(-1.0);
    constant.editable = false;
    constant.places = 3;
    constant.increment = 1.0;
    mMathConstants.push_back(constant);
}

bool GDocument::CanChangeMathConstant(const std::vector<SMathConstant>& constants, int index)
{
    // Refuses only pi in first place. Any other index gives true, even one outside the list, so
    // true does not mean that the constant exists.
    return !(index == 0 && !constants.empty() && constants[0].name == GTextUtils::GetStringByKey(L"ZUZI_PI"));
}

std::wstring GDocument::GetPhotogateConstantName() const
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_D_USER_PARAMETER_NAME1");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_USER_PARAMETER_LAST");
    std::wstring name;
    // The candidate names lie side by side in the string table, and the index of the last key is
    // not itself included. The first name without a constant wins; when all are taken the loop
    // runs out and the last name is returned although it is in use.
    for (unsigned index = first; index < last; ++index)
    {
        name = GTextUtils::GetStringByIndex(index);
        if (!GetMathConstant(name, nullptr))
            break;
    }
    GUtils::Assert(!name.empty(), __FILE__, "GDocument::GetPhotogateConstantName", __LINE__);
    return name;
}

// Drops the program's own constants that nothing uses and closes the gaps in their names. With
// names P1, P2, P3 and the list pi, P1, P3 where P1 is unused, pi and P3 stay, formerIndexes is
// {0, 2} and P3 is renamed P1.
void GDocument::RemoveUnreferencedUserParameters()
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_D_USER_PARAMETER_NAME1");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_USER_PARAMETER_LAST");
    std::vector<std::wstring> names;
    for (unsigned index = first; index < last; ++index)
        names.push_back(GTextUtils::GetStringByIndex(index));
    const auto isUserParameter = [&names](const std::wstring& name)
    { return std::find(names.begin(), names.end(), name) != names.end(); };

    // Constants the user named are always kept; the program's own only while
    // some equation uses them.
    std::vector<SMathConstant> kept;
    std::vector<int> formerIndexes;
    for (std::size_t i = 0; i < mMathConstants.size(); ++i)
    {
        bool inUse = true;
        if (isUserParameter(mMathConstants[i].name))
        {
            // The question starts at false and a receiver that uses the constant sets it to true,
            // so a constant nobody claims counts as unused.
            SMathConstantInUseQuery query{mMathConstants[i].name, false};
            GMessenger::SendMessage(Msg::kIsConstantUsed, &query);
            inUse = query.inUse;
        }
        if (inUse)
        {
            kept.push_back(mMathConstants[i]);
            formerIndexes.push_back(static_cast<int>(i));
        }
    }
    // With nothing to drop, names and indexes stay as they are, gaps included, and no message goes
    // out.
    if (kept.size() == mMathConstants.size())
        return;

    // The new list is in place before any rename is sent, so a receiver that looks a constant up
    // by its new name finds it.
    mMathConstants = kept;
    std::vector<SMathConstantRename> renames;
    std::size_t next = 0;
    for (SMathConstant& constant : mMathConstants)
        if (isUserParameter(constant.name) && next < names.size())
        {
            renames.push_back({constant.name, names[next]});
            constant.name = names[next++];
        }

    // Receivers apply the pairs one at a time. When a pair's new name is the
    // old name of a later one (constants swapping names), the later pair would
    // take up what the earlier one renamed and merge two constants into one
    // name: every pair then goes through a name that nothing uses.
    bool chained = false;
    // Only later pairs matter, because earlier ones have been applied by then. P2 to P1 followed
    // by P3 to P2 is no chain: P2 is free when the second pair arrives. P2 to P1 followed by P1 to
    // P2 is one.
    for (std::size_t i = 0; i < renames.size() && !chained; ++i)
        for (std::size_t j = i + 1; j < renames.size() && !chained; ++j)
            chained = renames[i].newName == renames[j].oldName && renames[j].oldName != renames[j].newName;
    if (chained)
    {
        const auto taken = [&](const std::wstring& name)
        {
            return GetMathConstant(name, nullptr) || isUserParameter(name) ||
                   std::any_of(renames.begin(), renames.end(),
                               [&](const SMathConstantRename& r) { return r.oldName == name; });
        };
        std::vector<SMathConstantRename> direct;
        direct.swap(renames);
        std::vector<SMathConstantRename> second;
        int serial = 0;
        for (const SMathConstantRename& rename : direct)
        {
            std::wstring passing;
            // The serial rises with each try, so no two pairs share a passing name, although taken
            // does not know the ones already handed out.
            do
                passing = L"~renaming~" + std::to_wstring(serial++);
            while (taken(passing));
            renames.push_back({rename.oldName, passing});
            second.push_back({passing, rename.newName});
        }
        // All moves to passing names come before all moves to final names, so each old name is
        // vacated before it is given out again. The swap of P2 and P1 becomes four messages
        // instead of two.
        renames.insert(renames.end(), second.begin(), second.end());
    }
    // Renames go out first, then the index map: entry n holds the former index of the constant now
    // at n. With {0, 2}, index 1 used to be 2 and the former index 1 is gone.
    for (SMathConstantRename& rename : renames)
        GMessenger::SendMessage(Msg::kConstantRenamed, &rename);
    GMessenger::SendMessage(Msg::kConstantsRenumbered, &formerIndexes);
}

// --- Saving ---

void GDocument::SetSaveProgressMonitor(GProgressMonitor* monitor)
{
    // The document takes ownership, so the monitor must come from new. Setting the same one again
    // keeps it alive, and null deletes the current one.
    if (monitor != mSaveProgressMonitor)
        delete mSaveProgressMonitor;
    mSaveProgressMonitor = monitor;
}

void GDocument::DebugTrace()
{
    GStdObject::DebugTrace();
    MessageToAllChildren(Msg::kDebugTrace, nullptr, true);
}

GRealRect GDocument::GetEntireWindowPageShape() const
{
    GPage* current = GetPageCount() > 0 ? GetCurrentPage() : nullptr;
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    if (!current || !mainWindow)
        return GRealRect();
    const GRealRect pageRect = current->GetXBounds();
    const GRealRect client = mainWindow->OSGetClientRealRect();
    // Besides meaningless shapes, this rules out a division by zero below. An empty rectangle is
    // the answer for "no shape", and UseEntireWindow tests for it.
    if (pageRect.IsEmpty() || client.IsEmpty())
        return GRealRect();
    const double clientWidth = std::fabs(client.right - client.left);
    const double clientHeight = std::fabs(client.bottom - client.top);
    // The page keeps its width and takes the proportions of the window. A page 8 wide in a client
    // area of 800 by 600 gives a ratio of 0.01 and a shape of 8 by 6.
    const double ratio = std::fabs(pageRect.right - pageRect.left) / clientWidth;
    return GRealRect(0, 0, clientWidth * ratio, clientHeight * ratio);
}

void GDocument::UseEntireWindow()
{
    // A shape that is not empty proves that the current page and the main window exist, which is
    // why both are used at the end without another test.
    const GRealRect shape = GetEntireWindowPageShape();
    if (shape.IsEmpty())
        return;
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    GPage* current = GetCurrentPage();
    // New pages take the same shape.
    gWindowPageRect = shape;

    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* page = dynamic_cast<GPage*>(GetChildPtrFromIndex(i));
        if (!GUtils::Assert(page != nullptr, __FILE__, "GDocument::UseEntireWindow", __LINE__))
            continue;
        const std::vector<GUIObject*> objects = page->GetGUIObjectPtrVector();
        // The block around the objects and the old bounds are both measured before SetXBounds,
        // since the scale is the new size over the old one. From 8 by 10 to 8 by 6, sx is 1 and sy
        // is 0.6, so a block bottom at 5 moves to 3.
        GRealRect block = page->GetBoundsUnionOfObjects(objects);
        const GRealRect old = page->GetXBounds();
        page->SetXBounds(shape);
        // A page without extent gives no scale: its objects stay as they are;
        // a page of this shape already has nothing to fit.
        if (old.IsEmpty() || old == shape)
            continue;
        const double sx = (shape.right - shape.left) / std::fabs(old.right - old.left);
        const double sy = (shape.bottom - shape.top) / std::fabs(old.bottom - old.top);
        block.left *= sx;
        block.right *= sx;
        block.top *= sy;
        block.bottom *= sy;
        page->FitObjectsIntoRect(block, objects);
    }
    current->MarkAllObjectsStale();
    mainWindow->OSResizePage();
}

void GDocument::FitObjectsIntoPossibleResizedWindow(const GRealRect& oldRect)
{
    // Children that are not pages are passed over silently here. Every page gets the same oldRect
    // along with its own list of objects.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* page = dynamic_cast<GPage*>(GetChildPtrFromIndex(i)))
            page->FitObjectsIntoPossibleResizedWindow(oldRect, page->GetObjectIDsOfType(0));
}
