/*
 * Holds one page: its settings, its rectangle and its objects, and the code that saves and reads
 * them. WriteToXDUDStream writes the page's own tags and then lets the children write theirs
 * inside the page tag. On reading, ProcessTag takes one tag at a time, stores a setting or passes
 * an object tag to CreateGUIObjectFromFile, which makes, reads, fits and inserts the object.
 * Graphs read inside a page group are collected on the way and linked when the group ends.
 * Redrawing is only requested here, through a pending flag.
 */
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GReplayWindow.h"
#include "SPageInfo.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>

namespace
{
// The type code of the page object a page-object tag holds, 0 for another tag.
int TypeOfObjectTag(int tag)
{
    using T = GFileIO::ETag;
    // The codes returned here are the object types that GDocument::CreateGUIObjectOfType is called
    // with. An object tag without a case would reach ProcessTag as 0 and be treated as one of the
    // page's own tags.
    switch (tag)
    {
    case T::kTagPageGraphCartesian:
        return 70;
    case T::kTagPageGraphHistogram:
        return 71;
    case T::kTagPageGraphFFT:
        return 72;
    case T::kTagPageOval:
        return 83;
    case T::kTagPageRectangle:
        return 82;
    case T::kTagPagePicture:
        return 75;
    case T::kTagPageMovie:
        return 74;
    case T::kTagPageMeter:
        return 76;
    case T::kTagPageThermometer:
        return 77;
    case T::kTagPageGauge:
        return 78;
    case T::kTagPageText:
        return 80;
    case T::kTagPageTable:
        return 73;
    case T::kTagPageHelperLegend:
        return 90;
    case T::kTagPageHelperPhotoDistance:
        return 91;
    case T::kTagPageHelperDataIntegral:
        return 85;
    case T::kTagPageHelperDataGCPeakIntegral:
        return 86;
    case T::kTagPageHelperGCPeakIntegralSummary:
        return 92;
    case T::kTagPageHelperDataInterpCalc:
        return 87;
    case T::kTagPageHelperPointsTangent:
        return 84;
    case T::kTagPageHelperDataStatistics:
        return 88;
    case T::kTagPageHelperDataCurveFit:
        return 89;
    case T::kTagPageTextAnnotation:
        return 81;
    case T::kTagPageArrowhead:
        return 93;
    case T::kTagPageAnimatedMeter:
        return 79;
    case T::kTagPageConstant:
        return 94;
    default:
        return 0;
    }
}

int ClampToInt(std::int64_t value)
{
    // Clamped before the cast, because the cast alone would not keep the nearest value: 3000000000
    // becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The page's document: its parent, else the application's.
GDocument* DocumentOf(const GPage& page)
{
    if (auto* document = dynamic_cast<GDocument*>(page.GetParent()))
        return document;
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}
} // namespace

// Moves an object back inside the largest page and shrinks it only when it is larger than that
// page. Each axis is handled on its own, so an object too far to the right keeps its vertical
// place.
void GPage::KeepWithinLargestPage(GUIObject& object)
{
    constexpr double extent = GDrawing::kLargestPageExtent;
    // The size first, then the place: edges far apart in magnitude (1e99
    // and its neighbour) lose the size in any sum.
    const auto kept = [](double low, double high, double& from, double& to)
    {
        // Edges already within are kept as read: the place plus the size
        // rounds, and the edge would move a little at every open.
        if (low >= -extent && high <= extent)
        {
            from = low;
            to = high;
            return;
        }
        // With an extent of 1000, edges 1500 and 1700 give a size of 200 and become 800 and 1000.
        // Limiting the size to twice the extent also keeps the upper limit in the next line from
        // falling below the lower one, which std::clamp requires.
        const double size = std::clamp(high - low, 0.0, 2 * extent);
        from = std::clamp(low, -extent, extent - size);
        to = from + size;
    };
    const GRealRect read = object.GetXBounds();
    GRealRect bounds = read;
    // The helper above expects the low edge first; swapped edges would give a negative size and
    // collapse to 0.
    bounds.Normalize();
    GRealRect within;
    kept(bounds.left, bounds.right, within.left, within.right);
    kept(bounds.top, bounds.bottom, within.top, within.bottom);
    // Compared with the bounds as they were read, not as normalized, so an object whose edges were
    // swapped is also written back in order.
    if (!(within == read))
        object.SetXBounds(within);
}

// The settings and the rectangle get their defaults first, so the page is complete before its
// platform object is made and the timers are set up with it as their target.
GPage::GPage(GStdObject* parent) : GStdObject(69, parent)
{
    SetPageSettings(MakeDefaultPageSettings());
    SetXBounds(GDrawing::GetUsableScreenRect());
    mNextObjectPosition = GRealPoint(1.0, 1.0);
    mPredictionMode = false;
    ++mBroadcastCount;
    OS_XInitOSUIObject();
    mRepaintTimer.Initialize(100, this, Msg::kRepaintTick, nullptr);
    mTooltipTimer.Initialize(500, this, Msg::kShowPendingTooltip, nullptr);
}

GPage::~GPage()
{
    OS_XDisposeOSUIObject();
    // Both timers were given this page as their target, so they are stopped before it is gone.
    mTooltipTimer.Stop();
    mRepaintTimer.Stop();
}

// --- Settings ---

SPageInfo GPage::MakePageInfo(const SPageSettings& settings, int pageNumber)
{
    // The page number is a separate argument because a page's own settings do not carry it:
    // GetPageSettings reports 0.
    SPageInfo info;
    info.title = settings.title;
    info.backgroundColor = settings.pageColor;
    info.showInfo = settings.displayPageInfo;
    info.infoText = settings.pageInfo;
    info.graphPaper = settings.graphPaper;
    info.lineSpacing = settings.graphPaperSpacing;
    info.lineColor = settings.graphPaperLineColor;
    info.pageNumber = pageNumber;
    return info;
}

SPageSettings GPage::MakePageSettings(const SPageInfo& info)
{
    // The number in the info is not taken over, so converting to SPageInfo and back loses it.
    SPageSettings settings;
    settings.title = info.title;
    settings.pageColor = info.backgroundColor;
    settings.displayPageInfo = info.showInfo;
    settings.pageInfo = info.infoText;
    settings.graphPaper = info.graphPaper;
    settings.graphPaperSpacing = info.lineSpacing;
    settings.graphPaperLineColor = info.lineColor;
    return settings;
}

SPageSettings GPage::MakeDefaultPageSettings()
{
    SPageSettings settings;
    settings.title = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    settings.pageColor = GXColor::GetStandardColor(29);
    settings.displayPageInfo = false;
    settings.pageInfo = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    settings.graphPaper = false;
    // Set although the paper is off, so that switching it on finds a usable spacing.
    settings.graphPaperSpacing = 0.25;
    settings.graphPaperLineColor = GXColor::GetStandardColor(30);
    settings.pageNumber = 0;
    return settings;
}

SPageSettings GPage::GetPageSettings() const
{
    SPageSettings settings;
    settings.title = mTitle;
    settings.pageColor = mPageColor;
    settings.displayPageInfo = mDisplayPageInfo;
    settings.pageInfo = mPageInfo;
    settings.graphPaper = mGraphPaper;
    settings.graphPaperSpacing = mGraphPaperSpacing;
    settings.graphPaperLineColor = mGraphPaperLineColor;
    // A page does not store its number; it follows from its place in the document, which
    // DebugTrace asks for by the page's ID.
    settings.pageNumber = 0;
    return settings;
}

// Only stores the values: the page number is ignored and no repaint is requested, so a caller
// changing a visible page has to ask for one.
void GPage::SetPageSettings(const SPageSettings& settings)
{
    mTitle = settings.title;
    mPageColor = settings.pageColor;
    mDisplayPageInfo = settings.displayPageInfo;
    mPageInfo = settings.pageInfo;
    mGraphPaper = settings.graphPaper;
    mGraphPaperSpacing = settings.graphPaperSpacing;
    mGraphPaperLineColor = settings.graphPaperLineColor;
}

void GPage::SetReplayWindowPosition(bool shown, const GIntRect& rect)
{
    mReplayWindowShown = shown;
    mReplayWindowRect = rect;
}

// Records the window's present bounds together with the flag. Without a replay window the
// rectangle recorded earlier stays.
void GPage::SetReplayWindowShown(bool shown)
{
    mReplayWindowShown = shown;
    if (GApplicationBrain* brain = GetAppBrain())
        if (GReplayWindow* replay = brain->GetReplayWindow())
            mReplayWindowRect = replay->GetBounds();
}

// --- Bounds and drawing ---

void GPage::SetXBounds(const GRealRect& bounds)
{
    mPageRect = bounds;
    if (OSHasWindow())
        OS_XBoundsChanged();
}

bool GPage::ChangePageBounds(const GRealRect& bounds)
{
    GUtils::Trace(L" GPage::ChangePageBounds", __FILE__, "GPage::ChangePageBounds", __LINE__);
    // Equal bounds are left alone, so the platform side is not told of a change, and the answer
    // tells the caller whether there was one.
    if (bounds == mPageRect)
        return false;
    SetXBounds(bounds);
    return true;
}

// --- Shown and hidden ---

void GPage::ShowPage()
{
    mShown = true;
    OS_XShow();
    ShowPageInfoIfPending();
    // Done last, so that whatever changed in the objects while the page was hidden is drawn anew.
    MarkAllObjectsStale();
}

void GPage::HidePage()
{
    // The tables go back to their normal size while the page still counts as shown.
    RestoreMaximizedTables(false);
    mShown = false;
    OS_XHide();
}

// --- Messages ---

int GPage::MessageForID(int targetID, int message, void* data)
{
    // The page's own ID is tested first because the search below covers only its children and what
    // they hold. An unknown ID answers 0, just like a message that nobody handled.
    if (targetID == GetID())
        return Message(message, data);
    GStdObject* target = GetDeepChildPtrFromID(targetID);
    return target ? target->Message(message, data) : 0;
}

bool GPage::AcceptsDragKindForID(int targetID, int kind, void* data)
{
    // An ID of 0 names no target and is refused before any lookup. A target that is not a
    // GUIObject refuses as well.
    if (targetID == 0)
        return false;
    if (targetID == GetID())
        return AcceptsDragKind(kind, data);
    auto* object = dynamic_cast<GUIObject*>(GetDeepChildPtrFromID(targetID));
    return object ? object->AcceptsDragKind(kind, data) : false;
}

// --- The page's section of the document ---

void GPage::WriteToXDUDStream(std::wostream& stream)
{
    // With writing turned off the page leaves no trace in the file, not even an empty page tag,
    // and its objects are not written either.
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");

    GFileIO::WriteStartTag(stream, T::kTagPage, true);
    GStdObject::WriteToXDUDStream(stream);
    // Texts that users type never end their tag.
    GFileIO::WriteTag(stream, T::kTagPageTitle, GTextUtils::EscapeForTag(mTitle, true));
    GFileIO::WriteTag(stream, T::kTagPageColor, GFileIO::RGBColorToString(mPageColor));
    GFileIO::WriteTag(stream, T::kTagPageDisplayPageInfo, (mDisplayPageInfo ? L"1" : L"0") + space);
    GFileIO::WriteTag(stream, T::kTagPagePageInfo, GTextUtils::EscapeForTag(mPageInfo, true));
    // Written before the spacing, because ProcessTag replaces a spacing of 0 only when it already
    // knows that the paper is on.
    GFileIO::WriteTag(stream, T::kTagPageGraphPaper, (mGraphPaper ? L"1" : L"0") + space);
    GFileIO::WriteStartTag(stream, T::kTagPageGraphPaperLineSpacing, false);
    // The number goes directly into the stream, so its text follows the locale and precision the
    // stream already has.
    stream << mGraphPaperSpacing << space;
    GFileIO::WriteEndTag(stream, T::kTagPageGraphPaperLineSpacing, false);
    GFileIO::WriteTag(stream, T::kTagPageGraphPaperLineColor,
                      GFileIO::RGBColorToString(mGraphPaperLineColor));

    // A place never recorded is the replay window's present one.
    GIntRect replay = mReplayWindowRect;
    // A bottom edge of 0 is the sign that no place was recorded. Only the local copy is filled in;
    // the page's own rectangle stays as it was.
    if (replay.bottom == 0)
        if (GApplicationBrain* brain = GetAppBrain())
            if (GReplayWindow* window = brain->GetReplayWindow())
                replay = window->GetBounds();
    GFileIO::WriteStartTag(stream, T::kTagPageReplayWindowPosition, false);
    // The flag comes first, then left, top, right and bottom, the order in which
    // ReadReplayWindowPosition takes them: a shown window at (10, 20, 310, 220) gives 1, 10, 20,
    // 310 and 220.
    stream << (mReplayWindowShown ? L"1" : L"0");
    for (int edge : {replay.left, replay.top, replay.right, replay.bottom})
        stream << space << GTextUtils::ConvertIntToString(edge);
    GFileIO::WriteEndTag(stream, T::kTagPageReplayWindowPosition, false);

    // Each child gets a pointer to the stream as its data and must cast it back to exactly
    // std::wostream*. It has to happen before the end tag, so that the objects lie inside the
    // page.
    MessageToAllChildren(Msg::kWriteBlock, &stream, false);
    GFileIO::WriteEndTag(stream, T::kTagPage, true);
}

bool GPage::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    // Only a content of 1 means on; any other number reads as off.
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };

    // Tested before the paste check below, so that pasted objects are made like those of a
    // document.
    if (const int type = TypeOfObjectTag(tag); type != 0)
    {
        CreateGUIObjectFromFile(type, reader);
        return true;
    }
    // Pasting must not overwrite the title, color or other settings of the page that receives the
    // objects. The group tag is let through because its content is objects.
    if (mReadingPastedObjects && tag != T::kTagPageGroup && tag > T::kTagStop)
        return false;
    switch (tag)
    {
    case T::kTagPageTitle:
        mTitle = GTextUtils::UnescapeCharacters(reader.GetTagContent(tag));
        return true;
    case T::kTagPageColor:
        mPageColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case T::kTagPageDisplayPageInfo:
        mDisplayPageInfo = flag();
        return true;
    case T::kTagPagePageInfo:
        // The escapes are resolved first, so that the line endings are converted in the final
        // text.
        mPageInfo =
            GTextUtils::OSConvertLineEndings(GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)));
        return true;
    case T::kTagPageGraphPaper:
        mGraphPaper = flag();
        return true;
    case T::kTagPageGraphPaperLineColor:
        mGraphPaperLineColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case T::kTagPageGraphPaperLineSpacing:
        mGraphPaperSpacing = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        // Only with the paper on is a spacing of 0 replaced; a page without paper keeps the 0 it
        // was saved with.
        if (mGraphPaperSpacing == 0.0 && mGraphPaper)
            mGraphPaperSpacing = 0.25;
        return true;
    case T::kTagPageReplayWindowPosition:
        ReadReplayWindowPosition(reader.GetTagContent(tag));
        return true;
    case T::kTagPageGroup:
        ReadPageGroup(reader);
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
}

// Turns the saved edges into a place and a size, scales the place to this screen, limits the size
// and puts the edges together again. A file of 1, 100, 50, 500 and 350 from a screen of 1000 by
// 800, read on one of 2000 by 1600, gives (200, 100) with the size still 400 by 300.
void GPage::ReadReplayWindowPosition(const std::wstring& content)
{
    // A flag and four integers; missing numbers stay 0.
    std::wistringstream stream(content);
    // Read with the file's number format, so the user's regional settings do not change the
    // result.
    stream.imbue(GFileNumberFacet::GetFileLocale());
    std::int64_t values[5] = {0, 0, 0, 0, 0};
    for (std::int64_t& value : values)
        if (!(stream >> value))
        {
            // A number too large for 64 bits fails with the largest value stored, so the 0 is set
            // explicitly. The values after the first failure keep their initial 0.
            value = 0;
            break;
        }
    // Each value now lies within int. Its product with a screen width, which is below 2 to the
    // 32nd, therefore fits into 64 bits, and so do the differences below.
    for (std::int64_t& value : values)
        value = ClampToInt(value);
    mReplayWindowShown = values[0] == 1;
    std::int64_t left = values[1];
    std::int64_t top = values[2];
    std::int64_t width = values[3] - values[1];
    std::int64_t height = values[4] - values[2];

    // Scaled from the screen the file was written on to this one. The numbers
    // come from the file, so the arithmetic is 64-bit and the result is kept
    // within int.
    GDocument* document = DocumentOf(*this);
    const GIntRect written = document ? document->GetFileScreenRect() : GIntRect();
    const GIntRect current = GDrawing::sScreenRect;
    const std::int64_t writtenWidth = std::int64_t(written.right) - written.left;
    const std::int64_t writtenHeight = std::int64_t(written.bottom) - written.top;
    // Both are divisors. When either is 0, as when the size of the writing screen is unknown, the
    // place is taken unscaled.
    if (writtenWidth != 0 && writtenHeight != 0)
    {
        left = ClampToInt(left * (std::int64_t(current.right) - current.left) / writtenWidth);
        top = ClampToInt(top * (std::int64_t(current.bottom) - current.top) / writtenHeight);
    }
    // No window is larger than this screen: the sizes are kept to it before
    // the place reaches a window.
    const std::int64_t screenWidth = std::int64_t(current.right) - current.left;
    const std::int64_t screenHeight = std::int64_t(current.bottom) - current.top;
    // The test also keeps std::clamp's lower limit below its upper one. The sign is kept, so a
    // width of 5000 on a screen 1920 wide becomes 1920 and one of -5000 becomes -1920.
    if (screenWidth > 0)
        width = std::clamp<std::int64_t>(width, -screenWidth, screenWidth);
    if (screenHeight > 0)
        height = std::clamp<std::int64_t>(height, -screenHeight, screenHeight);
    // The sums are clamped as well, since a place near the end of the int range plus a size could
    // pass it.
    mReplayWindowRect = GIntRect(static_cast<int>(left), static_cast<int>(top), ClampToInt(left + width),
                                 ClampToInt(top + height));

    // The document adds a page after it has read it: the first page of a
    // file places the replay window.
    if (document && document->GetChildIDVectorOfType(69).empty())
        if (GApplicationBrain* brain = GetAppBrain())
            if (GReplayWindow* window = brain->GetReplayWindow())
                window->SetBounds(mReplayWindowRect);
}

void GPage::ReadPageGroup(GFileIO& reader)
{
    // The list is shared with CreateGUIObjectFromFile, which fills it while ReadFromFile works
    // through the group. Clearing it keeps graphs read earlier out of this group's links.
    mCartesianGraphsRead.clear();
    ReadFromFile(reader);
    // The whole list is known only now, so the links are set in a second pass. Each graph gets the
    // full list, its own ID included.
    for (int id : mCartesianGraphsRead)
        if (auto* graph = dynamic_cast<GUIGraph2D*>(GetDeepChildPtrFromID(id)))
            graph->SetXLinkIDs(mCartesianGraphsRead);
}

void GPage::CreateGUIObjectFromFile(int type, GFileIO& reader)
{
    // A new object takes the current page's next placement point and moves
    // it on; one read (with the objects it holds) has bounds of its own, and
    // the next object the user inserts lands where it would have anyway.
    GApplicationBrain* brain = GetAppBrain();
    const GPage* current = brain ? brain->GetCurrentPage() : nullptr;
    // The page is remembered by ID and looked up again at the end, so one deleted in the meantime
    // is simply skipped. The current page need not be the page being read.
    const int currentID = current ? current->GetID() : 0;
    const GRealPoint next = current ? current->GetNextObjectPosition() : GRealPoint();
    struct RestoredPlacement
    {
        int pageID;
        GRealPoint point;
        // Runs at every return of the function, so the placement point is also restored when the
        // object could not be made or inserted.
        ~RestoredPlacement()
        {
            if (auto* page = pageID != 0 ? dynamic_cast<GPage*>(GetObjectPtrFromID(pageID)) : nullptr)
                page->SetNextObjectPosition(point);
        }
    } restored{currentID, next};

    GStdObject* made = GDocument::CreateGUIObjectOfType(type, this);
    auto* object = dynamic_cast<GUIObject*>(made);
    if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::CreateGUIObjectFromFile", __LINE__))
    {
        // The uncast pointer is deleted, because an object of the wrong kind has left the cast one
        // null.
        delete made;
        return;
    }
    // Bounds come from the file; an object without them is placed below.
    object->SetXBounds(GRealRect());
    // The object reads its own tags, up to nested objects, before it becomes a child of the page.
    object->ReadFromFile(reader);
    object->FinishedReadingFromFile();
    // A document's object lies within the largest page the program shows;
    // pasted ones are fitted to this page first, then kept within it.
    if (!mReadingPastedObjects)
        KeepWithinLargestPage(*object);
    // A refused object does not belong to the page and is deleted here, before its ID is recorded
    // or posted anywhere.
    if (!InsertObject(object, 0, false))
    {
        delete object;
        return;
    }
    // Recorded after the insertion, because ReadPageGroup finds the graphs again among the page's
    // children. Histograms and FFT graphs, types 71 and 72, are not linked this way.
    if (type == 70)
        mCartesianGraphsRead.push_back(object->GetID());
    // The analysis helpers recompute once the whole document is read.
    if (type == 84 || type == 85 || type == 86 || type == 88 || type == 89)
        GMessenger::PostMessageToObject(object->GetID(), Msg::kHelperRecalculate,
                                        "GPage::CreateGUIObjectFromFile", __FILE__, __LINE__);
    // An object read without bounds (all four edges zero) is placed at the
    // corner with its default size. Other bounds stay as read, also those of
    // no width or height, so that what was saved reads back as itself.
    const GRealRect read = object->GetXBounds();
    // All four edges must be 0: an object saved as (0, 0, 0, 5) keeps its bounds, although it has
    // no width.
    if (read.left == 0 && read.top == 0 && read.right == 0 && read.bottom == 0)
    {
        double width = 0;
        double height = 0;
        object->GetDefaultSize(width, height);
        object->SetXBounds(GRealRect(0, 0, width, height));
        ForceFullRedraw();
    }
}

void GPage::DebugTrace()
{
    GStdObject::DebugTrace();
    GDocument* document = DocumentOf(*this);
    std::wostringstream text;
    // With the file's number format the trace shows the numbers as a saved document would.
    text.imbue(GFileNumberFacet::GetFileLocale());
    text << L"    Bounds: " << mPageRect.left << L' ' << mPageRect.top << L' ' << mPageRect.right << L' '
         << mPageRect.bottom << L'\n';
    text << L"    Page Number: " << (document ? document->GetPageNumber(GetID()) : 0) << L'\n';
    text << L"    Page color RGB: " << GFileIO::RGBColorToString(mPageColor) << L'\n';
    text << L"    is background graph paper: " << (mGraphPaper ? L"true" : L"false") << L'\n';
    if (mGraphPaper)
        text << L"    Graph paper spacing: " << mGraphPaperSpacing << L'\n';
    if (!mTitle.empty())
        text << L"    The Title of this page is: " << mTitle << L'\n';
    text << L"    m_bDisplayPageInfo is: " << (mDisplayPageInfo ? L"true" : L"false") << L'\n';
    if (!mPageInfo.empty())
        text << L"    pageInfo is:" << mPageInfo << L'\n';
    text << L"    Display list size: " << GetChildCount() << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GPage::DebugTrace", __LINE__);
    // The objects trace themselves after the page's own text is out, so their lines follow those
    // of their page.
    MessageToAllChildren(Msg::kDebugTrace, nullptr, true);
}

// --- Objects ---

void GPage::MarkAllObjectsStale()
{
    // Children that are not GUIObjects are passed over. Only direct children are marked here.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i)))
            object->SetContentDirty(true);
    OS_XInvalidateAll();
}

void GPage::RestoreMaximizedTables(bool remember)
{
    // The data is the address of this function's parameter, which is valid only during the call.
    // The message must therefore be delivered directly and not posted.
    for (GStdObject* table : GetChildPtrVectorOfType(73))
        table->Message(Msg::kRestoreMaximizedTable, &remember);
}

// --- Platform side ---

void GPage::OS_XInvalidateAll()
{
    // Nothing is painted here, and repeated calls leave the same single request pending. A page
    // without a window records none.
    if (OSHasWindow())
        mRedrawPending = true;
}

void GPage::OS_XInvalidateRect(const GRealRect&)
{
    // The rectangle is not used: a change to any part asks for the whole page.
    OS_XInvalidateAll();
}

void GPage::OS_XBoundsChanged() {}

bool GPage::OSCanUpdateUI() const
{
    // Limits how often the page is updated: 9 milliseconds after the last update the answer is
    // still no, after 10 it is yes.
    return GTimeUtils::GetMilliseconds() - mLastUpdateTime > 9;
}

// --- Graphs that follow each other ---

void GPage::GetGraphsWithBaseColumn(int columnID, std::vector<int>& ids) const
{
    // Replaces whatever the caller's vector held; nothing is appended.
    ids = GetCartesianGraphIDsOfBaseColumn(columnID);
}

void GPage::LinkGraphsX(const std::vector<int>& ids)
{
    // Each graph gets the other IDs but not its own: with 4, 7 and 9, graph 7 gets 4 and 9. The
    // IDs are looked up among all objects, not only on this page, and one that is gone is skipped,
    // though the others still receive its ID.
    for (int id : ids)
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
        {
            std::vector<int> others;
            for (int other : ids)
                if (other != id)
                    others.push_back(other);
            object->AddXLinkIDs(others);
        }
}
