#include "GUIQuickTimePicture.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXBitmap.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXTopController.h"
#include "GXVAController.h"
#include "SNewPictureInfo.h"
#include "SPictureOptions.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace
{
constexpr const wchar_t* kContentArea = L"GXE_PictureContent";
constexpr const wchar_t* kVAArea = L"PictureVAControl";
constexpr const wchar_t* kTopArea = L"PictureTopControl";

// The media layer's answers for a picture that cannot be shown.
constexpr int kFileNotFound = GUIQuickTime::kMediaNotFound;
constexpr int kUndecodable = GUIQuickTime::kMediaUnreadable;

// Page units of n screen pixels of the page at its own size, as the movie
// measures its natural size: the same whatever the window shows.
double CurrentPagePixels(double n)
{
    return GDrawing::PixelsToPageUnits(n);
}
} // namespace

// --- Construction ---

GUIQuickTimePicture::GUIQuickTimePicture(GStdObject* parent) : GUIQuickTime(75, parent)
{
    videoAnalysis.data.multiplePointsPerFrame = true;
    DefineElementAreas();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIQuickTimePicture::~GUIQuickTimePicture()
{
    delete bitmap;
    bitmap = nullptr;
}

void GUIQuickTimePicture::DefineElementAreas()
{
    // The strips lie over the content's margin, where they take the mouse.
    SetElementArea(kContentArea, GXElementArea(2, 53, 9));
    SetElementArea(kVAArea, GXElementArea(1, 53, 9));
    SetElementArea(kTopArea, GXElementArea(1, 53, -2));
}

bool GUIQuickTimePicture::IsControlArea(const std::wstring& name)
{
    return name == kVAArea || name == kTopArea;
}

// --- Document ---

void GUIQuickTimePicture::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPagePicture, true);
    GUIQuickTime::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPagePicture, true);
}

bool GUIQuickTimePicture::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    return GUIQuickTime::ProcessTag(reader, tag);
}

void GUIQuickTimePicture::WriteTopControllerTags(std::wostream& stream)
{
    if (videoAnalysis.vaType != kVATypeMotion)
    {
        GUIQuickTime::WriteTopControllerTags(stream);
        return;
    }
    GFileIO::WriteInt(stream, GFileIO::kTagQTTopMovieControllerVisible, kControlBarHidden);
    GFileIO::WriteInt(stream, GFileIO::kTagQTTopMovieControllerVisible_3_5, topControlsState);
}

void GUIQuickTimePicture::DebugTrace()
{
    GUIQuickTime::DebugTrace();
    GUtils::Trace(L"", __FILE__, "GUIQuickTimePicture::DebugTrace", __LINE__);
}

// --- Sizes and texts ---

double GUIQuickTimePicture::GetMaxContentWidth() const
{
    return GDrawing::PixelsToPageUnits(50);
}

double GUIQuickTimePicture::GetMaxContentHeight() const
{
    return GDrawing::PixelsToPageUnits(50);
}

void GUIQuickTimePicture::ResetForNewMedia()
{
    GUIQuickTime::ResetForNewMedia();
    videoAnalysis.data.multiplePointsPerFrame = true;
}

std::wstring GUIQuickTimePicture::GetMissingFileText() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDIMAGE");
}

bool GUIQuickTimePicture::ShowsPicture() const
{
    return fileFound && bitmap && bitmap->HasImage();
}

std::wstring GUIQuickTimePicture::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_PICTURE");
}

// --- Messages ---

int GUIQuickTimePicture::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDocumentOpened:
    case Msg::kNewDocumentMade:
    case Msg::kPasted:
    case Msg::kUndoRestored:
        Reload(message);
        return 0;
    case Msg::kSetUpNewObject:
        return Insert(data);
    default:
        return GUIQuickTime::Message(message, data);
    }
}

void GUIQuickTimePicture::Reload(int message)
{
    // The senders broadcast: a picture that has been loaded is not the one
    // just made, and loading it again would grow it by another frame.
    if (loadAttempted)
        return;
    if (message == Msg::kPasted)
        ResetForNewMedia();
    int error = 0;
    if (!LoadPicture(&error, false))
    {
        GUtils::Trace(absolutePath + L": the picture cannot be shown", __FILE__, "GUIQuickTimePicture::Message",
                      __LINE__);
        if (refusal != 0)
            NoteRefusedMedia(absolutePath, refusal);
    }
    LayOutContentWithinWrittenBounds();
}

int GUIQuickTimePicture::Insert(const void* data)
{
    const auto* info = static_cast<const SNewPictureInfo*>(data);
    const int type = info ? info->m_analysisType : kVATypeNone;
    const bool autoArrange = info && info->m_autoArrange;
    GFileRef file;
    bool failed = false;
    if (info && info->m_file)
        file = *info->m_file;
    else
        failed = !ChoosePictureFile(&file);
    videoAnalysis.SetVAType(type);
    if (failed)
        return -1;

    absolutePath = file.GetPath();
    relativePath.clear();
    int error = 0;
    if (!LoadPicture(&error, true))
    {
        // An empty box on the page would tell the user nothing.
        ShowMediaError(error);
        return -1;
    }
    if (IsDVResolution(pixelWidth, pixelHeight))
    {
        SetContentSizeFourThirds();
        correctAspectRatio = true;
    }
    GPage* page = GetCurrentPage(false);
    if (page)
        ResizeElementAreas(&page->GetDrawingContext());
    videoAnalysis.SetOldContentRect(GetFrameRect());
    if (type != kVATypeNone)
    {
        CreateVAControls();
        vaControlsState = kControlBarShown;
        vaInitialised = true;
        CreateTopControls();
        topControlsState = kControlBarShown;
    }
    if (needsVAOriginInit)
    {
        videoAnalysis.InitVAOriginAndOldRectSize();
        needsVAOriginInit = false;
    }
    if (autoArrange && page)
        GMessenger::PostMessageToObject(page->GetID(), Msg::kFullRedraw, "GUIQuickTimePicture::Message",
                                        __FILE__, 193);
    return 0;
}

// --- Loading ---

bool GUIQuickTimePicture::LoadPicture(int* error, bool newlyInserted)
{
    loadAttempted = true;
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    const GFileRef documentFile = document ? document->GetFileRef() : GFileRef();
    // Without a stored relative path the file's name is looked for beside
    // the document and the program once the absolute path is not there.
    const GFileRef file = GFileRef::FindLinkedFile(documentFile, relativePath, absolutePath);
    const std::wstring path = file.GetPath();
    if (path != absolutePath)
    {
        absolutePath = path;
        relativePath.clear();
    }
    // A folder, device or FIFO of the name is no picture file.
    fileFound = !path.empty() && OSIsRegularFile(path);

    int maximum = static_cast<int>(
        GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_MOVEIMAGE_MAX_WIDTH")));
    if (maximum <= 0)
        maximum = 800;
    // Decoded for the size it is shown at on the page at its own size: a new
    // one at most the widest allowed, a read one within its bounds (a larger
    // window or a printer decodes it again for theirs).
    std::uint32_t shownWidth = static_cast<std::uint32_t>(maximum);
    std::uint32_t shownHeight = static_cast<std::uint32_t>(maximum);
    if (!newlyInserted)
    {
        const GRealRect content = GetContentRectForBounds();
        auto pixels = [](double inches)
        {
            return GDrawing::ClampToWhole<std::uint32_t>(std::ceil(inches * GDrawing::sScreenPixelsPerInch), 1,
                                                         GXBitmap::kLargestSide);
        };
        shownWidth = pixels(content.Width());
        shownHeight = pixels(content.Height());
    }
    delete bitmap;
    bitmap = new GXBitmap(GFileRef(fileFound ? path : std::wstring(), 0), shownWidth, shownHeight);
    pixelWidth = static_cast<std::int32_t>(bitmap->GetWidth());
    pixelHeight = static_cast<std::int32_t>(bitmap->GetHeight());
    naturalWidth = static_cast<float>(CurrentPagePixels(pixelWidth));
    naturalHeight = static_cast<float>(CurrentPagePixels(pixelHeight));

    const bool shown = fileFound && bitmap->HasImage();
    refusal = 0;
    if (!shown)
    {
        if (fileFound)
            refusal = bitmap->GetRefusal() == GXBitmap::ERefusal::kTooLarge    ? kMediaTooLarge
                      : bitmap->GetRefusal() == GXBitmap::ERefusal::kOverBudget ? kMediaOverBudget
                                                                                 : kUndecodable;
        if (error)
            *error = fileFound ? refusal : kFileNotFound;
        return false;
    }
    if (newlyInserted)
    {
        if (pixelWidth > maximum)
        {
            naturalWidth *= static_cast<double>(maximum) / pixelWidth;
            naturalHeight *= static_cast<double>(maximum) / pixelWidth;
        }
        FitBoundsToContent();
    }
    return true;
}

void GUIQuickTimePicture::FitBoundsToContent()
{
    const double frame = GetFrameMargin();
    GRealRect bounds = GetXBounds();
    bounds.right = bounds.left + naturalWidth + 2.0 * frame;
    bounds.bottom = bounds.top + naturalHeight + 2.0 * frame;
    SetXBounds(bounds);
}

// --- Layout and drawing ---

void GUIQuickTimePicture::UpdateControlSets()
{
    if (vaControlsState == kControlBarShown && !vaController)
    {
        CreateVAControls();
        vaInitialised = true;
    }
    if (topControlsState == kControlBarShown && !topController)
        CreateTopControls();
}

void GUIQuickTimePicture::ResizeElementAreas(GXDrawingContext* context)
{
    UpdateControlSets();
    GUIQuickTime::ResizeElementAreas(context);
    const GRealRect b(0.0, 0.0, GetXBounds().Width(), GetXBounds().Height());
    const GRealRect m = controlMargins;
    auto place = [this](const wchar_t* name, const GRealRect& rect)
    {
        GXElementArea area = GetElementArea(name);
        area.rect = rect;
        SetElementArea(name, area);
    };
    place(kContentArea, GRealRect(b.left, b.top + m.top, b.right - m.right, b.bottom - m.bottom));
    // Off the element's outer ring, as the movie's strips.
    const GRealRect inner = StripRoom();
    if (vaController)
        place(kVAArea, GRealRect(inner.right - m.right, inner.top, inner.right, inner.bottom - m.bottom));
    if (topController)
        place(kTopArea, GRealRect(inner.left, inner.top, inner.right - m.right, inner.top + m.top));
}

void GUIQuickTimePicture::XDrawSelf(GXDrawingContext* context)
{
    UpdateControlSets();
    ResizeElementAreas(context);
    if (!fileFound)
    {
        // Before the first load there is nothing to say yet.
        if (loadAttempted)
            DrawMissingFileNotice(context, GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDIMAGE"));
        return;
    }
    if (refusal != 0)
    {
        DrawMissingFileNotice(context, RefusalNotice(refusal));
        return;
    }
    if (bitmap)
    {
        // Drawn larger than decoded for (a larger window, a printer): decoded
        // again for this size, where the budget allows.
        const GRealRect frame = GetFrameRect();
        auto pixels = [](double device)
        { return GDrawing::ClampToWhole<std::uint32_t>(std::ceil(std::fabs(device)), 0, GXBitmap::kLargestSide); };
        bitmap->ShowAtLeast(pixels(frame.Width() * context->mXScale), pixels(frame.Height() * context->mYScale));
        bitmap->XDrawExactly(context, frame);
    }
    const std::pair<GXController*, const wchar_t*> sets[] = {{vaController, kVAArea}, {topController, kTopArea}};
    for (const auto& [set, area] : sets)
    {
        if (!set)
            continue;
        GXStClip clip(context, GetElementAreaRect(area));
        set->PositionControls();
        set->XDraw(context);
    }
}

void GUIQuickTimePicture::XDrawAfterCachedBitmap(GXDrawingContext* context)
{
    // Without its file the picture shows only the notice: no marks, no
    // selection overlay.
    if (!fileFound || refusal != 0)
        return;
    DrawVAOverlay(context, 0.0, 0.0);
    GUIQuickTime::XDrawAfterCachedBitmap(context);
}

// --- Options ---

void GUIQuickTimePicture::GetPictureOptions(SPictureOptions& options) const
{
    options.fileValid = true;
    options.filePath = absolutePath;
    options.resetRotation = false;
    options.analysisType = videoAnalysis.vaType;
    options.analysisOn = videoAnalysis.vaType != kVATypeNone;
}

void GUIQuickTimePicture::ApplyPictureOptions(const SPictureOptions& options)
{
    StSuspendedBroadcasts quiet(*this);
    if (options.fileValid && options.filePath != absolutePath)
    {
        // The picture shown stays until the new one has loaded.
        std::unique_ptr<GXBitmap> previous(std::exchange(bitmap, nullptr));
        const std::wstring oldAbsolute = absolutePath;
        const std::wstring oldRelative = relativePath;
        const std::int32_t oldPixelWidth = pixelWidth;
        const std::int32_t oldPixelHeight = pixelHeight;
        const double oldNaturalWidth = naturalWidth;
        const double oldNaturalHeight = naturalHeight;
        const bool oldFileFound = fileFound;
        const GRealRect oldBounds = GetXBounds();
        absolutePath = options.filePath;
        relativePath.clear();
        int error = 0;
        if (!LoadPicture(&error, true))
        {
            delete bitmap;
            bitmap = previous.release();
            absolutePath = oldAbsolute;
            relativePath = oldRelative;
            pixelWidth = oldPixelWidth;
            pixelHeight = oldPixelHeight;
            naturalWidth = oldNaturalWidth;
            naturalHeight = oldNaturalHeight;
            fileFound = oldFileFound;
            SetXBounds(oldBounds);
            ShowMediaError(error);
        }
        else
        {
            // The new content is fitted without its control sets: they keep
            // their room beside it.
            GRealRect bounds = GetXBounds();
            bounds.right += controlMargins.right;
            bounds.bottom += controlMargins.top + controlMargins.bottom;
            SetXBounds(bounds);
        }
    }
    // The dialog offers a kind of analysis only while the picture has none:
    // a record shared by several pictures never takes one's analysis away
    // or turns it into another kind.
    if (videoAnalysis.vaType == kVATypeNone &&
        (options.analysisType == kVATypeMotion || options.analysisType == kVATypeGel))
    {
        videoAnalysis.SetVAType(options.analysisType);
        vaControlsState = kControlBarShown;
        if (options.analysisType == kVATypeGel)
            topControlsState = kControlBarShown;
    }
    if (options.resetRotation)
    {
        videoAnalysis.RotateVAPoints(0.0);
        videoAnalysis.data.rotationAngle = 0.0;
    }
}

bool GUIQuickTimePicture::RunPictureOptionsDialog(SPictureOptions& options)
{
    SPictureOptions copy = options;
    if (GDialogs::DoPictureOptionsDlg(&copy))
    {
        options = copy;
        return true;
    }
    return false;
}

bool GUIQuickTimePicture::ChoosePictureFile(GFileRef* file)
{
    return OpenPictureFileDialog(file, nullptr, GTextUtils::GetStringByKey(L"ZUZI_IMAGE_FILE_EXTENSION"),
                                 GTextUtils::GetStringByKey(L"ZUZI_IMAGE_FILE_FILTER"));
}

bool GUIQuickTimePicture::OpenPictureFileDialog(GFileRef* file, const wchar_t* title,
                                                const std::wstring& defaultExtension, const std::wstring& filter)
{
    return OpenMediaFileDialog(file, title ? std::wstring(title) : std::wstring(), defaultExtension, filter);
}
