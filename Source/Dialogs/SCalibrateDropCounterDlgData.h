// What the drop-counter dialog edits: the drops per millilitre, counted on
// the source's channel.
#pragma once

class ZIVASource;

struct SCalibrateDropCounterDlgData
{
    double dropsPerMillilitre = 0.0;
    ZIVASource* source = nullptr;
    int channel = -1;
};
