// The window that ties a movie to the time of a data set (type 10): the
// user picks the data set, fixes a data time by clicking a graph of the
// current page (or typing it) and the matching movie time by moving the
// movie (or typing it); OK hands the result to the movie. While it shows,
// the graphs of the current page whose base column matches the data set's
// time column report their mouse releases to it.
#pragma once

#include "GUIGraph2D.h"
#include "GUtilityWindow.h"
#include "GXPlatformWindow.h"
#include "SVideoSync.h"

class GUIQuickTimeMovie;

class GVideoSyncWindow : public GUtilityWindow, public GUIGraph2D::MouseUpListener
{
public:
    // Controls of the window's dialog.
    enum : int
    {
        kSynchroniseVACheck = 2825,
        kGraphTimeEdit = 2826,
        kGraphUnitsText = 2827,
        kOffsetText = 2828,
        kMovieTimeEdit = 2829,
        kMovieUnitsText = 2830,
        kDataSetCombo = 2831,
        kUseInCaptureCheck = 2832,
        kHelpButton = 2153,
        kOKButton = 1,
        kCancelButton = 2
    };
    static constexpr int kHelpTopic = 64;

    explicit GVideoSyncWindow(GStdObject* parent);
    ~GVideoSyncWindow() override;

    const char* GetClassName() const override { return "GVideoSyncWindow"; }

    // Binds the sync dialog of the main view, when there is one, and tells
    // the dialog its window.
    bool OSInitialize() override;

    // The movie and data set to synchronise: the window keeps a copy and
    // shows it.
    void SetSyncData(const SVideoSync& data);
    const SVideoSync& GetSyncData() const { return mSyncData; }
    // The movie's time changed: the movie time follows, shown or not.
    void HandleMovieTimeChange(GUIQuickTimeMovie* movie);
    // A mouse release in a registered graph sets the graph time there.
    void HandleGraphMouseEvent(const GXMouseEvent& event, GUIGraph2D* graph) override;

    // --- The dialog's handlers ---
    void OnDataSetChanged();
    void OnGraphTimeChanged();
    void OnMovieTimeChanged();
    // With two valid times the movie takes the record and the window hides;
    // false (and nothing done) otherwise.
    bool OnOK();
    void OnCancel();
    void OnHelp();

    // The graphs of the current page whose base column is labelled as the
    // chosen data set's time column report to this window; registering again
    // registers once.
    void RegisterGraphs();
    void UnRegisterGraphs();
    // The time and check-box controls only while a data set is chosen.
    void UpdateControlStates();
    // By how much the movie is ahead of (or behind) the graph.
    void UpdateOffsetText();

private:
    // The bound dialog, for the control bridge; null without one.
    GXPlatformWindow* OSGetDialog() const;
    // The time edit's number, stored as the text shown (5 significant
    // figures) reads back.
    double ShowTime(int editID, double value);
    double ReadTime(int editID);
    int SelectedDataSet();
    // The graphs of type 70 on the current page.
    std::vector<GUIGraph2D*> PageGraphs();

    SVideoSync mSyncData;
    // The record's movie, looked up again before it is used.
    int mMovieID = 0;
};
