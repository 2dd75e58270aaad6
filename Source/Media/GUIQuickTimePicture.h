// The picture (page-object type 75): a picture file shown on the page,
// sized to the picture, with the video-analysis column and the top strip
// when the picture is analysed (motion or gel electrophoresis). It has no
// clock, no player and no movie bar.
#pragma once

#include "GUIQuickTime.h"

#include <string>

class GFileRef;
class GXBitmap;
struct SPictureOptions;

class GUIQuickTimePicture : public GUIQuickTime
{
public:
    explicit GUIQuickTimePicture(GStdObject* parent);
    ~GUIQuickTimePicture() override;

    const char* GetClassName() const override { return "GUIQuickTimePicture"; }

    // --- Overrides, in slot order ---
    // Its PagePicture element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // A new picture is fitted into 50 by 50 screen pixels.
    double GetMaxContentWidth() const override;
    double GetMaxContentHeight() const override;
    void ResetForNewMedia() override;
    std::wstring GetMissingFileText() const override;
    // A motion analysis writes its strip as the analysis's own.
    void WriteTopControllerTags(std::wostream& stream) override;
    bool IsStillPicture() const override { return true; }
    bool ShowsPicture() const override;

    // --- Page element ---
    // Whether the named area holds a control set rather than the picture.
    static bool IsControlArea(const std::wstring& name);
    std::wstring GetContextualMenuKey() const override;
    void ResizeElementAreas(GXDrawingContext* context) override;
    void XDrawSelf(GXDrawingContext* context) override;
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override;
    // Creates the control sets their states ask for; never removes one.
    void UpdateControlSets();

    // --- Loading ---
    // Loads absolutePath (found as the document's links are) and measures
    // it; a new picture is also scaled down to the widest allowed and its
    // bounds fitted. False when the file is missing (error -2042) or no
    // picture the image readers can decode (error -1).
    bool LoadPicture(int* error, bool newlyInserted);
    // The bounds take the content's natural size and the frame around it.
    void FitBoundsToContent();

    // --- Options ---
    void GetPictureOptions(SPictureOptions& options) const;
    // A new file that cannot be shown is refused (the user is told) and the
    // picture stays as it was.
    void ApplyPictureOptions(const SPictureOptions& options);
    // The dialog on a copy of the record: the caller's record is restored
    // on Cancel; true on OK.
    static bool RunPictureOptionsDialog(SPictureOptions& options);
    // The open-file dialog for pictures; false on Cancel.
    static bool ChoosePictureFile(GFileRef* file);
    // A title given (at most 255 characters) names the dialog; true only
    // for a chosen file that can be read.
    static bool OpenPictureFileDialog(GFileRef* file, const wchar_t* title, const std::wstring& defaultExtension,
                                      const std::wstring& filter);

    // The kind of video analysis the picture is for (1: gel analysis).
    int GetVAType() const { return videoAnalysis.vaType; }
    const GXBitmap* GetBitmap() const { return bitmap; }
    bool WasLoadAttempted() const { return loadAttempted; }

    // --- The picture's state ---
    // Owned; null until the first load.
    GXBitmap* bitmap = nullptr;
    bool loadAttempted = false;

private:
    // After the document, a paste or an undo made the object (147-150).
    void Reload(int message);
    // A new picture on the page (258): -1 when it gives up.
    int Insert(const void* data);
    void DefineElementAreas();
};
