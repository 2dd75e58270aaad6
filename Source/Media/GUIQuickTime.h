// The base of the movie and picture page objects.
#pragma once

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

    // The animated meters that follow the video analysis: each ID once.
    void AddLinkedMeter(int meterID);
    void RemoveLinkedMeter(int meterID);
    std::vector<int> GetLinkedMeterIDs() const { return mLinkedMeterIDs; }

private:
    int mMovieDataSetID = 0;
    std::vector<int> mLinkedMeterIDs;
};
