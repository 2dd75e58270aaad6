// The base of the movie and picture page objects.
#pragma once

#include "GUIObject.h"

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

private:
    int mMovieDataSetID = 0;
};
