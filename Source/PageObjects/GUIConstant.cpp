/*
 * Shows one of the document's math constants in a box on the page and lets the user step its
 * value. The box holds only the constant's name and its own look; value, units, step and
 * editability are fetched from the document by that name whenever they are needed, so several
 * boxes can show one constant. Button presses, timer ticks and key messages all end in XNudge,
 * which records the undo step and writes to the document. Rename and change messages keep the name
 * pointing at an existing constant. ResizeElementAreas decides whether there are buttons, and
 * XDrawSelf follows the rectangles it left.
 */
#include "GUIConstant.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "SMathConstant.h"
#include "SMathConstantMessages.h"

#include <algorithm>
#include <sstream>

namespace
{
// The same names register the areas in the constructor, place them in ResizeElementAreas and
// identify a press in XMouseDown.
const wchar_t* const kSpinUpArea = L"kGXE_ConstantSpinUp";
const wchar_t* const kSpinDownArea = L"GXE_ConstantSpinDown";
// A held button steps once on the press and then about five times a second.
constexpr int kSpinIntervalMs = 200;

// Null without an application object or a document; callers test for it, or rely on a successful
// FindConstant, which implies a document.
GDocument* Document()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}
} // namespace

GUIConstant::GUIConstant(GStdObject* parent) : GUIObject(94, parent)
{
    // Fills name, font and colours before the areas exist; the areas get their rectangles later,
    // from ResizeElementAreas.
    SetOptions(GetDefaultOptions());
    GXElementArea up(2, 50, 9);
    up.multiClick = false;
    up.toolTip = GTextUtils::GetStringByKey(L"ZUZI_CONSTANT_TOOLTIP_SPINUP");
    SetElementArea(kSpinUpArea, up);
    GXElementArea down(2, 51, 9);
    down.multiClick = false;
    down.toolTip = GTextUtils::GetStringByKey(L"ZUZI_CONSTANT_TOOLTIP_SPINDOWN");
    SetElementArea(kSpinDownArea, down);
    PlaceAtNextPosition();
    mPressedButton = 0;
    // Only prepared here. XMouseDown starts the timers, and their ticks come back through Message.
    mSpinUpTimer.Initialize(kSpinIntervalMs, this, Msg::kSpinUpTick);
    mSpinDownTimer.Initialize(kSpinIntervalMs, this, Msg::kSpinDownTick);
    mLastSpinAction = 0;
    // Unlike the older boxes it broadcasts, so that an annotation hanging
    // on it follows it when it moves.
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIConstant::~GUIConstant()
{
    // The timers were given a pointer to this box, so they are stopped before it goes away.
    mSpinUpTimer.Stop();
    mSpinDownTimer.Stop();
    DeactivateLocalEditIfActive(true);
}

// --- Options ---

SConstantOptions GUIConstant::GetDefaultOptions()
{
    SConstantOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontName = font.GetFontName();
    options.bold = font.styles.bold ? 1 : 0;
    options.italic = font.styles.italic ? 1 : 0;
    options.textColor = GXColor::GetStandardColor(46);
    options.backgroundColor = GXColor::GetStandardColor(41);
    options.backgroundTransparent = false;
    return options;
}

SConstantOptions GUIConstant::GetOptions() const
{
    // The font size is not part of the record, so it survives a round trip through SetOptions and
    // is not copied to a new box.
    SConstantOptions options;
    options.constantName = mConstantName;
    options.fontName = mFontSpec.GetFontName();
    options.bold = mFontSpec.styles.bold ? 1 : 0;
    options.italic = mFontSpec.styles.italic ? 1 : 0;
    options.textColor = mFontSpec.color;
    options.backgroundTransparent = IsBackgroundTransparent();
    options.backgroundColor = mBackgroundColor;
    return options;
}

void GUIConstant::SetOptions(const SConstantOptions& options)
{
    SuspendBroadcasts();
    if (options.applyName)
        mConstantName = options.constantName;
    if (options.applyFontName)
        mFontSpec.SetFontName(options.fontName);
    if (options.applyBold)
        mFontSpec.styles.bold = options.bold != 0;
    if (options.applyItalic)
        mFontSpec.styles.italic = options.italic != 0;
    if (options.applyTextColor)
    {
        // Copies the three channels one by one, leaving anything else in the font's colour as it
        // was.
        mFontSpec.color.red = options.textColor.red;
        mFontSpec.color.green = options.textColor.green;
        mFontSpec.color.blue = options.textColor.blue;
    }
    if (options.applyBackground)
    {
        // Transparency and colour share one flag, so a caller that sets it must fill in both.
        SetBackgroundTransparent(options.backgroundTransparent);
        mBackgroundColor = options.backgroundColor;
    }
    ResumeBroadcastsAndNotify();
    InvalidateAndRedraw();
}

void GUIConstant::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUIConstant*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUIConstant::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // The record includes the other box's constant name; ChooseConstantForNewBox may replace it
    // when the box is set up.
    SetOptions(other->GetOptions());
}

void GUIConstant::GetDefaultSize(double& width, double& height) const
{
    width = 2.5;
    height = 1.0;
}

// --- The constant ---

bool GUIConstant::FindConstant(SMathConstant* constant) const
{
    // The name is the only link to the constant. A null argument asks merely whether it exists, as
    // the handling of kMathConstantsChanged does.
    GDocument* document = Document();
    return document && document->GetMathConstant(mConstantName, constant);
}

std::vector<std::wstring> GUIConstant::GetDisplayStrings() const
{
    // XDrawSelf expects exactly two strings, name and value. Each match adds two, so this relies
    // on names being unique in the document; no match gives the two placeholder texts.
    std::vector<std::wstring> strings;
    if (GDocument* document = Document())
        for (const SMathConstant& constant : document->GetMathConstants())
        {
            if (constant.name != mConstantName)
                continue;
            std::wstring value = GTextUtils::ConvertNumberToPrecisionString(constant.value, constant.places, true);
            if (!constant.units.empty())
            {
                // The localized pattern decides how value and units are arranged. The units go in
                // last, so their text is not searched for the value's placeholder.
                const std::wstring valueText = GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANT_VALUE");
                value = GTextUtils::ReplaceAll(valueText, GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANT_VALUE_SUB"),
                                               value);
                value = GTextUtils::ReplaceAll(value, GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANT_UNITS_SUB"),
                                               constant.units);
            }
            strings.push_back(constant.name);
            strings.push_back(value);
        }
    if (strings.empty())
        strings = {GTextUtils::GetStringByKey(L"ZUZI_CONSTANT_CONSTANT"),
                   GTextUtils::GetStringByKey(L"ZUZI_CONSTANT_VALUE")};
    return strings;
}

// Prefers a constant that no box on the current page shows yet, taking the last such one in the
// list. With A, B and C and a box showing C it picks B; when all are shown it falls back to A.
void GUIConstant::ChooseConstantForNewBox()
{
    GDocument* document = Document();
    const std::vector<SMathConstant> constants = document ? document->GetMathConstants() : std::vector<SMathConstant>();
    // A document whose constants were all deleted leaves the box empty.
    if (constants.empty())
        return;
    // Runs parallel to constants, one flag for each index.
    std::vector<bool> shown(constants.size(), false);
    GApplicationBrain* brain = GetAppBrain();
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
        for (int id : page->GetObjectIDsOfType(94))
        {
            // Every constant box the page lists counts, including this one if it is already there
            // with a name.
            auto* box = dynamic_cast<GUIConstant*>(GetObjectPtrFromID(id));
            if (!GUtils::Assert(box != nullptr, __FILE__, "GUIConstant::ChooseConstantForNewBox", __LINE__))
                continue;
            for (std::size_t i = 0; i < constants.size(); ++i)
                if (constants[i].name == box->mConstantName)
                    shown[i] = true;
        }
    mConstantName = constants.front().name;
    // Tests before decrementing, so the unsigned index visits 2, 1, 0 for three constants and
    // stops without wrapping.
    for (std::size_t i = constants.size(); i-- > 0;)
        if (!shown[i])
        {
            mConstantName = constants[i].name;
            break;
        }
}

// --- Stepping the value ---

bool GUIConstant::XNudge(std::int32_t key)
{
    SMathConstant constant;
    if (!FindConstant(&constant) || !constant.editable)
        return false;
    double value = constant.value;
    double step = constant.increment;
    switch (key)
    {
    case 1:
        step /= 2.0;
        break;
    case 2:
        step *= 2.0;
        break;
    case 3:
        value += step;
        break;
    case 4:
        value -= step;
        break;
    case 9:
        value += 10.0 * step;
        break;
    case 10:
        value -= 10.0 * step;
        break;
    default:
        // Leaves before the undo is recorded, so an unknown key changes neither the document nor
        // the undo list.
        return false;
    }
    GDocument* document = Document();
    // Repeats of one key while the document stays modified are one step;
    // recording a step resets the last key (568) everywhere.
    if (key != mLastSpinAction || !document->IsModified())
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANTS_CHANGED"), true, false);
    // Must come after the recording, which sends kUndoRecorded and sets this member to 0; set
    // earlier, it would be lost and each repeat would become its own undo step. Keys 3, 3, 3, 4
    // record twice while the document stays modified, at the first 3 and at the 4.
    mLastSpinAction = key;
    // The step is saved with the constant, so a halved or doubled step also holds for other boxes
    // showing it. The units are passed back unchanged.
    document->SetMathConstantValue(mConstantName, value, step, constant.units);
    return true;
}

// --- Mouse ---

void GUIConstant::XMouseDown(const GXMouseEvent& event)
{
    if (event.areaName == kSpinUpArea)
    {
        // The first step happens at once and the timer supplies the repeats. They all use the same
        // key, so a long press is one undo step while the document stays modified.
        mPressedButton = 1;
        XNudge(3);
        mSpinUpTimer.Start();
    }
    else if (event.areaName == kSpinDownArea)
    {
        mPressedButton = 2;
        XNudge(4);
        mSpinDownTimer.Start();
    }
    else
        return;
    InvalidateAndRedraw();
}

void GUIConstant::XMouseUp(const GXMouseEvent&, const GRealPoint&, const GRealPoint&)
{
    // Stops both timers without asking which button was pressed or where the release happened, so
    // no stepping goes on after the mouse is up.
    mSpinUpTimer.Stop();
    mSpinDownTimer.Stop();
    mPressedButton = 0;
    InvalidateAndRedraw();
}

std::wstring GUIConstant::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_CONSTANT");
}

// --- Layout and drawing ---

void GUIConstant::GetMinimumSize(double& width, double& height) const
{
    width = 0.8;
    height = 0.32;
}

void GUIConstant::ResizeElementAreas(GXDrawingContext* context)
{
    GUIObject::ResizeElementAreas(context);
    // Without a context, the page's own supplies the pixel size; if there is no page either, the
    // pixel gaps become 0.
    if (!context)
        if (GPage* page = GetPage())
            context = &page->GetDrawingContext();
    const double px = context ? context->DeviceToLogicalDistance(1.0) : 0.0;
    const GRealRect r = GetBackgroundAreaRect();
    // Two equal buttons are stacked and centred, each at most 0.25 high. For a height of 1.0 and a
    // pixel of 0.01, the size is 0.25 and the margin 0.25, so they span 0.26 to 0.51 and 0.51 to
    // 0.76. For a height of 0.32 the size falls to 0.15 and the lower one ends at 0.32, just on
    // the edge.
    const double size = std::min(0.25, r.Height() / 2.0 - px);
    const double margin = std::max(0.0, (r.Height() - 2.0 * size) / 2.0);
    // These are copies; the new rectangles take effect only through the SetElementArea calls at
    // the end.
    GXElementArea up = GetElementArea(kSpinUpArea);
    GXElementArea down = GetElementArea(kSpinDownArea);
    SMathConstant constant;
    if (FindConstant(&constant) && constant.editable)
    {
        const double left = r.right - 4.0 * px - size;
        const double right = r.right - 4.0 * px;
        const double top = r.top + px + margin;
        up.rect = GRealRect(left, top, right, top + size);
        down.rect = GRealRect(left, top + size, right, top + 2.0 * size);
    }
    else
    {
        // Empty rectangles stand for a missing or fixed constant: XDrawSelf then draws no buttons
        // and gives the texts the full width.
        up.rect = GRealRect();
        down.rect = GRealRect();
    }
    SetElementArea(kSpinUpArea, up);
    SetElementArea(kSpinDownArea, down);
}

void GUIConstant::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    GRealRect text = GetBackgroundAreaRect();
    if (!IsBackgroundTransparent())
        GXDrawing::XDrawBevelledFrame(context, text, true, mBackgroundColor, false);
    const GRealRect up = GetElementAreaRect(kSpinUpArea);
    const GRealRect down = GetElementAreaRect(kSpinDownArea);
    // Testing the upper rectangle is enough, since ResizeElementAreas fills or empties both
    // together.
    if (!up.IsEmpty())
    {
        GXDrawing::XDrawArrowButton(context, up, true, mPressedButton == 1);
        GXDrawing::XDrawArrowButton(context, down, false, mPressedButton == 2);
        text.right = up.left;
    }
    const std::vector<std::wstring> strings = GetDisplayStrings();
    if (!GUtils::Assert(strings.size() == 2, __FILE__, "GUIConstant::XDrawSelf", __LINE__))
        return;
    // The fitting call gets a copy, so the font the box stores stays as the user set it.
    GFontSpec font = mFontSpec;
    GXDrawing::XDrawTwoTextsFitted(context, font, strings[0], strings[1], text, 2);
}

// --- Messages ---

int GUIConstant::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kConstantRenamed:
    {
        const auto* rename = static_cast<const SMathConstantRename*>(data);
        if (!GUtils::Assert(rename != nullptr, __FILE__, "GUIConstant::Message", __LINE__))
            return 0;
        // Keeps the box on its constant. If it still held the old name at the next
        // kMathConstantsChanged, it would not find it and would switch to the first constant.
        if (mConstantName == rename->oldName)
        {
            mConstantName = rename->newName;
            InvalidateAndRedraw();
        }
        return 0;
    }
    case Msg::kSetUpNewObject:
        ChooseConstantForNewBox();
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kDeleting:
    case Msg::kEndLocalEdits:
        DeactivateLocalEditIfActive(true);
        return 0;
    case Msg::kUndoRecorded:
        // Ends the run of repeats, so the next nudge records an undo step of its own even with the
        // same key.
        mLastSpinAction = 0;
        return 0;
    case Msg::kDeselected:
        SetSelected(false);
        DeactivateLocalEditIfActive(true);
        return 0;
    case Msg::kKey:
        // Returns 1 when XNudge used the key and 0 when there was no key, an unknown one or no
        // editable constant.
        return data && XNudge(*static_cast<const std::int32_t*>(data)) ? 1 : 0;
    case Msg::kMathConstantsChanged:
    {
        // When the shown constant has been deleted but others remain, the box moves to the first
        // of them. A box whose constant still exists is only redrawn.
        GDocument* document = Document();
        const std::vector<SMathConstant> constants =
            document ? document->GetMathConstants() : std::vector<SMathConstant>();
        // With no constant left the box keeps its name and shows the empty
        // box's texts.
        if (!constants.empty() && !FindConstant(nullptr))
            mConstantName = constants.front().name;
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kSpinUpTick:
        XNudge(3);
        return 0;
    case Msg::kSpinDownTick:
        XNudge(4);
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIConstant::DebugTrace()
{
    GUIObject::DebugTrace();
    std::wostringstream text;
    // Keeps the user's locale from adding digit grouping or another decimal sign to the traced
    // numbers.
    text.imbue(std::locale::classic());
    text << L"    Constant name: " << mConstantName << L'\n';
    text << L"    Font name: " << mFontSpec.GetFontName() << L" size " << mFontSpec.size << L" Text Color "
         << mFontSpec.color << L'\n';
    text << L"    Bold " << (mFontSpec.styles.bold ? 1 : 0) << L" Italic " << (mFontSpec.styles.italic ? 1 : 0)
         << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUIConstant::DebugTrace", __LINE__);
}

// --- Document ---

void GUIConstant::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageConstant, true);
    GUIObject::WriteToXDUDStream(stream);
    // The name is escaped here and unescaped in ProcessTag; both must change together, or names
    // with markup characters would not come back the same.
    GFileIO::WriteTag(stream, T::kTagConstantConstantName, GTextUtils::EscapeForTag(mConstantName, false));
    GFileIO::WriteTag(stream, T::kTagConstantBackgroundColor, GFileIO::RGBColorToString(mBackgroundColor));
    GFileIO::WriteEndTag(stream, T::kTagPageConstant, true);
}

bool GUIConstant::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    switch (tag)
    {
    case T::kTagConstantConstantName:
        // Stored without looking it up, so a name the document does not hold shows the placeholder
        // texts until a constants message corrects it.
        mConstantName = GTextUtils::UnescapeCharacters(reader.GetTagContent(tag));
        return true;
    case T::kTagConstantBackgroundColor:
        mBackgroundColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}
