// The record of the curve-fit dialog: filled by the graph's curve-fit
// command, read and written by the dialog, read back by the command after OK.
#pragma once

#include <string>
#include <vector>

class GUIHelperDataCurveFit;

struct SCurveFitDlgOptions
{
    // The graph whose command opened the dialog; the preview graph copies its kind.
    int graphID = 0;
    // The Y column to fit.
    int columnID = 0;
    // The box the dialog makes; the caller adopts it after OK. Borrowed.
    GUIHelperDataCurveFit* helper = nullptr;
    bool createCalculatedColumn = false;
    bool plotColumn = false;
    bool showCurveFit = true;
    // The column is drawn against the graph's right Y axis.
    bool onRightAxis = false;
    // From the preferences: false opens the dialog in manual fitting.
    bool automaticFitAllowed = true;
    // The document's user equations (in the default variable) and their
    // descriptions, one each; the caller stores them back after OK.
    std::vector<std::wstring> userEquations;
    std::vector<std::wstring> userDescriptions;
    // The gap between the first two valid values of the fitted trace's base
    // column; 0 with fewer than two. Checks a sine fit's frequency at OK.
    double sampleSpacing = 0.0;
};
