// The base of the movie and picture page objects: the media file and its
// copy beside a saved document, the content rectangle with the three
// optional control sets around it, the embedded video analysis, the document
// tags, links to animated meters, photo distances and arrowhead anchoring.
// Never made by itself: the movie and the picture supply the abstract parts.
#pragma once

#include "GRealRect.h"
#include "GUIObject.h"
#include "GVideoAnalysis.h"
#include "SVAPointSeries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GColumn;
class GFileRef;
class GXMovieController;
class GXTopController;
class GXVAController;

// How a control set stands in the document: 0 unknown (older documents),
// 1 shown, 2 hidden.
enum EControlBarState : int
{
    kControlBarUnknown = 0,
    kControlBarShown = 1,
    kControlBarHidden = 2
};

class GUIQuickTime : public GUIObject
{
public:
    // The media layer's answers for a file that cannot be shown.
    static constexpr int kMediaNotFound = -2042;
    static constexpr int kMediaTooLarge = -2043;
    static constexpr int kMediaOverBudget = -2044;
    static constexpr int kMediaUnreadable = -1;

    GUIQuickTime(int type, GStdObject* parent);
    ~GUIQuickTime() override;
    GUIQuickTime(const GUIQuickTime&) = delete;
    GUIQuickTime& operator=(const GUIQuickTime&) = delete;

    const char* GetClassName() const override { return "GUIQuickTime"; }

    // --- Overrides of the page object ---
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Anchors measure from the whole object, not from its content.
    bool XSetArrowheadAnchorFromLogicalPoint(GUIArrowhead* arrowhead, const GRealPoint& point) override;
    void XSetArrowheadPositionFromAnchor(GUIArrowhead* arrowhead) override;
    // The control space and frame, which do not scale with the media.
    GRealRect GetFixedMargins() const override { return GetControlMargins(); }
    // Movies and pictures are not distorted by a resize.
    bool KeepsAspectRatio() const override { return true; }
    // The media-object query of the page's automatic arrangement.
    bool XElementQuery() override { return true; }
    void GetMinimumSize(double& width, double& height) const override;
    GRealRect GetElementBounds() const override;
    // The arrow keys go to the video analysis (Nudge).
    bool CanNudge() const override { return true; }
    bool XNudge(std::int32_t direction) override;
    void HandleDoubleClick(const GXMouseEvent& event) override;
    void XMouseDown(const GXMouseEvent& event) override;
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    int XGetCursorForEvent(const GXMouseEvent& event) override;
    std::wstring GetToolTipText(const GXMouseEvent& event) override;
    // The hover hook: HoverAt.
    void MousePositionChanged() override;

    // --- The kinds' slots, in order ---
    // The box a new content is fitted to (also the smallest content), inches.
    virtual double GetMaxContentWidth() const = 0;
    virtual double GetMaxContentHeight() const = 0;
    virtual void ResetForNewMedia();
    virtual std::wstring GetMissingFileText() const = 0;
    virtual double GetCurrentFrameStartTime() const { return 0.0; }
    // Movie time of the frame shown, seconds.
    virtual double GetCurrentTime() const { return 0.0; }
    // Movie time at which the frame shown starts, seconds: the time its
    // marks and the counter give it, wherever in the frame the clock is.
    virtual double GetShownFrameStartTime() const { return GetCurrentTime(); }
    virtual double GetDuration() const { return 0.0; }
    virtual int GetCurrentFrameIndex() const { return 0; }
    virtual int GetFrameCount() const { return 0; }
    virtual double GetTimeOffset() const { return 0.0; }
    virtual double GetReplaySpeed() const { return 1.0; }
    virtual double GetCurrentTimeValue() const { return 0.0; }
    virtual void SetTimeOffset(double) {}
    virtual void SetReplaySpeed(double) {}
    virtual void SetCurrentTimeValue(double) {}
    virtual void WriteTopControllerTags(std::wostream& stream);
    virtual bool IsStillPicture() const = 0;
    // Whether a picture (the picture, or a movie's frames) is shown: the
    // analysis's tools measure it, and do nothing without one (a missing or
    // unreadable file).
    virtual bool ShowsPicture() const = 0;
    virtual void SetOverrideFrameRate(double) {}
    virtual double GetFrameRate() const { return 1.0; }
    virtual double GetTimeFactor() const { return 1.0; }
    virtual double GetNaturalFrameRate() const { return 1.0; }

    // The element's frame around the content, inches (the movie answers 0
    // while it has no picture).
    virtual double GetFrameMargin() const;

    // --- Paths and layout ---
    std::wstring GetAbsolutePath() const { return absolutePath; }
    // The GXE_PictureContent area, element-local (the whole element until the
    // kinds lay their areas out).
    GRealRect GetContentAreaRect() const;
    // The content area that the bounds and the control sets give, as the
    // kinds lay it out: the element less the top strip, the movie bar and
    // the analysis column.
    GRealRect GetContentRectForBounds() const;
    // Where the frame (or the picture) is drawn, element-local: inside the
    // content less the frame margin on every side, the largest rectangle of
    // the frame's proportions, centred. The frame is drawn at one scale in
    // both directions, and every position of the video analysis (marks,
    // origin, scale line, rotation handle, photo distances, gel bands) is
    // measured from this rectangle's top-left corner.
    GRealRect GetFrameRect() const;
    GRealRect GetFrameRectIn(const GRealRect& content) const;
    // Width over height of the frame as shown (4:3 when corrected for the
    // aspect ratio, else the media's pixels); 0 while not known.
    double GetFrameAspect() const;
    // The video analysis follows a frame that changed size, once its
    // proportions are known.
    void FitAnalysisToFrame();
    // The top-left corner of the frame (GetFrameRect).
    GRealPoint GetContentOrigin() const;
    // The same rectangle on the page.
    GRealRect GetContentBounds() const;
    // controlMargins with F/2 added to each side.
    GRealRect GetControlMargins() const;
    // Where the control strips lie, element-local: the element's background
    // area (inside the ring of its handles, where nothing of it is drawn).
    // Call after the element laid its areas out.
    GRealRect StripRoom() const;
    bool HasVAControls() const { return vaController != nullptr; }
    bool HasTopControls() const { return topController != nullptr; }
    bool HasMovieControls() const { return movieController != nullptr; }
    void CreateVAControls();
    void RemoveVAControls();
    void CreateTopControls();
    void RemoveTopControls();
    void CreateMovieControls();
    // Starts video analysis on the first call.
    void ShowVAControls();
    void HideVAControls();
    void RemoveControlMarginsFromBounds();
    // After a load that followed a read (147-150): the bounds were written
    // with the frame, so the content lies within them (the video analysis'
    // old content rectangle and the background area); then the analysis'
    // origin when it is still to be set.
    void LayOutContentWithinWrittenBounds();
    void SetContentSize(double width, double height);
    void SetContentSizeNatural();
    void SetContentSizeFourThirds();
    // A new content of that size (inches) fitted to the kind's box.
    void FitContentToSize(double width, double height);
    bool IsDVResolution(int pixelWidth, int pixelHeight) const;

    // --- Animated meters following the analysis ---
    void AddLinkedID(int id);
    void RemoveLinkedID(int id);
    std::vector<int> GetLinkedIDs() const { return linkedIDs; }

    // --- Video analysis ---
    std::vector<SVAPointSeries> GetVAPointSeries() const { return videoAnalysis.data.pointSeries; }
    // The scale of the analysis: the scale line's length on the page, its
    // real length and the units of that length.
    virtual double GetVAPixelDistance() const { return videoAnalysis.data.pixelDistance; }
    virtual double GetVAActualDistance() const { return videoAnalysis.data.actualDistance; }
    virtual std::wstring GetVAScaleUnits() const { return videoAnalysis.data.scaleUnits; }
    // The analysis's graph autoscales.
    void UpdateVAGraph();
    // First row of the column holding exactly the value; -1 for none.
    static int FindRowOfValue(int columnID, double value);
    // A photo-distance box between two element-local points of the content,
    // as one undo step.
    void AddPhotoDistance(double x1, double y1, double x2, double y2);
    // The position under the pointer, as text, for the top strip.
    virtual std::wstring GetExamineText() const;
    // The same for a place `width` wide (texts measured by widthOf): numbers
    // too long for it are shown with fewer figures, the labels stay.
    std::wstring GetExamineText(double width, const std::function<double(const std::wstring&)>& widthOf) const;
    // The next step the gel analysis allows, as text; empty when none.
    virtual std::wstring GetGelAnalysisStatusText() const { return videoAnalysis.GetGelAnalysisStatusText(); }
    // Whether the column is one of the analysis's or computed from them.
    bool IsVADependent(const GColumn* column) const;
    // The user math constant that holds the rotation in degrees.
    void CreateRotationAngleConstant(double value);
    // The arrow key (1 to 4) for a selected point; 1 when it was taken.
    int Nudge(int keyCode);
    // The pointer moved over the object: over the content the examine
    // read-out follows it.
    void HoverAt();

    // --- The tool modes of the video analysis on the content ---
    // A left press or release in the content.
    void HandleContentMouse(const GXMouseEvent& event);
    void ContentMouseDown(const GXMouseEvent& event);
    // A move with the button down.
    void ContentMouseDrag(const GXMouseEvent& event);
    void ContentMouseUp(const GXMouseEvent& event);
    // The origin at the element-local point; marked points keep their place
    // on the page and take new values.
    void SetVAOriginAt(const GRealPoint& point);
    // The first press places both ends of the scale line, later drags its
    // end.
    void DragScaleLine(const GRealPoint& point);
    // Asks for the real length of the line drawn and applies the scale; a
    // line of no length, a cancelled dialog or a length that is not a
    // finite positive number bring the previous line back. Mode 0 after.
    void FinishScaleLine();
    // A photo-distance box between the two points marked.
    void FinishPhotoDistance();
    // The handle half an inch along the rotated x axis from the origin,
    // element-local.
    GRealRect GetRotationHandleRect() const;
    bool HitRotationHandle(const GRealPoint& point) const;
    // Turns the axes towards the pointer in whole half degrees; nothing
    // with the pointer on the origin.
    void DragRotation(const GRealPoint& point);
    // Through the rotation's math constant when the document has it (which
    // turns every object naming it), else here and a new constant.
    void SetRotationAngle(double angle);

    // --- The video-analysis overlay (element-local, over the frame) ---
    // Axes, scale line, photo-distance line, the marks of the time window
    // [startTime, endTime] (movie seconds) with the vectors of linked
    // animated meters, and the ring of the selected mark.
    void DrawVAOverlay(GXDrawingContext* context, double startTime, double endTime);
    // The turned axes through the origin, clipped to the content, and the
    // rotation handle.
    void DrawVAAxes(GXDrawingContext* context);
    void DrawScaleLine(GXDrawingContext* context);
    void DrawPhotoDistanceLine(GXDrawingContext* context);
    void DrawSelectedPointBox(GXDrawingContext* context);
    // The vectors of every linked animated meter that follows the series of
    // the mark at index of framePoints[series], drawn from point.
    void DrawLinkedVectors(GXDrawingContext* context, const GRealPoint& point, int series, int index);

    // --- Media helpers ---
    // A message box for a media layer error (-2042: file not found).
    static void ShowMediaError(int code);
    // Why a file that was found cannot be shown, as the user is told it.
    static std::wstring RefusalReason(int code);
    // The notice an object shows in place of such a file's picture.
    static std::wstring RefusalNotice(int code);
    // A file of the document that cannot be shown (found, but refused)
    // after its object was read, pasted or restored; told once, with the
    // others, by TellRefusedMedia.
    static void NoteRefusedMedia(const std::wstring& path, int code);
    // One message naming every file noted since the last, and why; nothing
    // when none was. Called once the objects of an open, a paste or an undo
    // have loaded.
    static void TellRefusedMedia();
    // The frame with the kind's notice and the file name of absolutePath.
    void DrawMissingFileNotice(GXDrawingContext* context, const std::wstring& text);
    void DrawNotice(GXDrawingContext* context, const std::wstring& text);
    // A 16.16 fixed-point value with a sign bit, as the media layer takes it.
    // The whole part has 15 bits: a magnitude of 32768 or more (a document's
    // replay speed of 1e20) is held to the largest the field holds, 0x7FFFFFFF
    // or, negative, 0xFFFFFFFF; NaN is 0.
    static std::int32_t DoubleToFixed(double value);
    static int GetControlButtonSize() { return 22; }
    // Asks for a media file: false for Cancel or a file that cannot be read.
    static bool OpenMediaFileDialog(GFileRef* file, const std::wstring& title, const std::wstring& defaultExtension,
                                    const std::wstring& filter);

    // The destinations copied during the current save.
    static std::vector<std::wstring> copiedMediaFiles;
    // Emptied when a media object starts writing itself.
    static void ClearCopiedMediaFiles();

    // --- The object's state, in order ---
    std::wstring absolutePath;
    std::wstring relativePath;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    double naturalWidth = 0.0;
    double naturalHeight = 0.0;
    bool correctAspectRatio = false;
    bool deinterlace = false;
    bool fileFound = false;
    // Why the file found could not be shown (a kMedia code); 0 when it is.
    int refusal = 0;
    std::int16_t movieResRefNum = 0;
    bool hasPicture = true;
    bool needsVAOriginInit = false;
    std::int32_t movieDataSetID = 0;
    bool vaInitialised = false;
    std::vector<std::int32_t> linkedIDs;
    GVideoAnalysis videoAnalysis;
    bool dataSetInfoRead = false;
    GRealPoint lastMouseDown;
    // top: the top strip, bottom: the movie bar, right: the analysis column.
    GRealRect controlMargins;
    GXVAController* vaController = nullptr;
    GXTopController* topController = nullptr;
    GXMovieController* movieController = nullptr;
    int vaControlsState = kControlBarHidden;
    int topControlsState = kControlBarHidden;
    int movieControlsState = kControlBarHidden;

    // The data set the movie is synchronised with, 0 for none.
    int GetMovieDataSetID() const { return movieDataSetID; }
    void SetMovieDataSetID(int id) { movieDataSetID = id; }

    // Writes the video-analysis group.
    void VAWriteToXDUDStream(std::wostream& stream);

protected:
    // Whether the path names a regular file (not a device, FIFO or folder);
    // its twin is under Linux.
    static bool OSIsRegularFile(const std::wstring& path);

private:
    // Message 132: the media file goes beside the document being written.
    void CopyMediaBesideDocument(const GFileRef* document);
    // Message 557: the point series follow renumbered objects.
    void RemapSeriesIDs(int oldID, int newID);
    // Message 613: the rotation follows its math constant.
    void UpdateRotationFromConstant();
    // Page units of n screen pixels of the page shown at its own size.
    static double PagePixels(double n);
    void DrawNoticeText(GXDrawingContext* context, const std::wstring& text);

    // The sources copied during the current save, beside copiedMediaFiles.
    static std::vector<std::wstring> sCopiedSources;

    // --- Their twins under Linux ---
    // 0: the same file, 1: two files of identical bytes, 2: they differ or
    // one cannot be read.
    static int OSCompareFiles(const std::wstring& first, const std::wstring& second);
    // Copies a regular file in 16,384-byte blocks, creating the destination's
    // folder when missing; the copy is written under a temporary name beside
    // the destination and renamed over it only when complete, so a failure
    // leaves no partial file. A failure shows the file-error message.
    static bool OSCopyFile(const GFileRef& source, const GFileRef& destination);
    static bool OSAskForMediaFile(const std::wstring& title, const std::wstring& defaultExtension,
                                  const std::wstring& filter, std::wstring* chosen);
};
