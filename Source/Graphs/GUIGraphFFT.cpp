#include "GUIGraphFFT.h"

// The options record, the inputs, the document elements and the drawing come
// with the graphs; a new graph removes the trend and windows, without a
// region.
GUIGraphFFT::GUIGraphFFT(GStdObject* parent) : GUIGraphWithBins(72, parent) {}

GUIGraphFFT::~GUIGraphFFT() = default;
