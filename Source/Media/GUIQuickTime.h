// The base of the movie and picture page objects.
#pragma once

#include "GRealRect.h"
#include "GUIObject.h"
#include "SVAPointSeries.h"

#include <string>
#include <vector>

class GUIQuickTime : public GUIObject
{
public:
    GUIQuickTime(int type, GStdObject* parent);
    ~GUIQuickTime() override;

    const char* GetClassName() const override { return "GUIQuickTime"; }

    // Movies and pictures are not distorted by a resize.
    bool KeepsAspectRatio() const override { return true; }

    // The data set the movie is synchronised with, 0 for none.
    int GetMovieDataSetID() const { return mMovieDataSetID; }
    void SetMovieDataSetID(int id) { mMovieDataSetID = id; }

    // What the strip above the movie or picture shows. Frames, movie time
    // and video analysis come with the movies: until then no time, no
    // frames, no examined point and no gel-analysis step.
    // The time of the frame shown, seconds.
    virtual double GetCurrentMovieTime() const { return 0.0; }
    virtual int GetCurrentFrameNumber() const { return 0; }
    virtual int GetFrameCount() const { return 0; }
    // The position under the pointer, as text.
    virtual std::wstring GetExaminedPointText() const { return std::wstring(); }
    // The next step the object's gel analysis allows, as text; empty when
    // it allows none.
    virtual std::wstring GetGelAnalysisStatusText() const { return std::wstring(); }

    // The point series of the object's video analysis, in creation order;
    // none until video analysis comes with the movies.
    virtual std::vector<SVAPointSeries> GetVAPointSeries() const { return {}; }

    // The rectangle the picture or movie itself fills (the GXE_PictureContent
    // area), element-local.
    GRealRect GetContentAreaRect() const;
    // The video analysis's scale: the length of the scale line on the page
    // (inches), its real length and the units of that length. Until video
    // analysis comes with the movies, the scale of a new analysis: one
    // screen pixel is 1, without units.
    virtual double GetVAPixelDistance() const;
    virtual double GetVAActualDistance() const { return 1.0; }
    virtual std::wstring GetVAScaleUnits() const { return std::wstring(); }
    // A photo-distance box between two element-local points of the content,
    // as one undo step.
    void AddPhotoDistance(double x1, double y1, double x2, double y2);

    // The animated meters that follow the video analysis: each ID once.
    void AddLinkedMeter(int meterID);
    void RemoveLinkedMeter(int meterID);
    std::vector<int> GetLinkedMeterIDs() const { return mLinkedMeterIDs; }

private:
    int mMovieDataSetID = 0;
    std::vector<int> mLinkedMeterIDs;
};
