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

#include <memory>
#include <utility>

namespace
{
constexpr const wchar_t* kContentArea = L"GXE_PictureContent";
constexpr const wchar_t* kVAArea = L"PictureVAControl";
constexpr const wchar_t* kTopArea = L"PictureTopControl";

// What the media layer calls a file that is not there.
constexpr int kFileNotFound = -2042;
constexpr int kUndecodable = -1;

// Page units of n pixels in the current page's drawing context; screen
// pixels while the page was never drawn (its context has no scale yet).
double CurrentPagePixels(double n)
{
    GPage* page = GetCurrentPage(false);
    return page && !page->GetDrawingContext().mLogicalRect.IsEmpty()
               ? page->GetDrawingContext().DeviceToLogicalDistance(n)
               : GDrawing::PixelsToPageUnits(n);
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
    SetElementArea(kContentArea, GXElementArea(2, 53, 9));
    SetElementArea(kVAArea, GXElementArea(2, 53, 9));
    SetElementArea(kTopArea, GXElementArea(2, 53, -2));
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
        GUtils::Trace(absolutePath + L": the picture cannot be shown", __FILE__, "GUIQuickTimePicture::Message",
                      __LINE__);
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

    delete bitmap;
    bitmap = new GXBitmap(GFileRef(fileFound ? path : std::wstring(), 0));
    pixelWidth = static_cast<std::int32_t>(bitmap->GetWidth());
    pixelHeight = static_cast<std::int32_t>(bitmap->GetHeight());
    naturalWidth = static_cast<float>(CurrentPagePixels(pixelWidth));
    naturalHeight = static_cast<float>(CurrentPagePixels(pixelHeight));

    const bool shown = fileFound && bitmap->HasImage();
    if (!shown)
    {
        if (error)
            *error = fileFound ? kUndecodable : kFileNotFound;
        return false;
    }
    if (newlyInserted)
    {
        int maximum = static_cast<int>(
            GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_MOVEIMAGE_MAX_WIDTH")));
        if (maximum <= 0)
            maximum = 800;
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
    if (vaController)
        place(kVAArea, GRealRect(b.right - m.right, b.top, b.right, b.bottom - m.bottom));
    if (topController)
        place(kTopArea, GRealRect(b.left, b.top, b.right - m.right, b.top + m.top));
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
    if (bitmap)
        bitmap->XDrawExactly(context, GetFrameRect());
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
    if (!fileFound)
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
