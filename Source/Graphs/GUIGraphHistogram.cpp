#include "GUIGraphHistogram.h"

// The options record, the inputs, the document elements and the drawing come
// with the graphs.
GUIGraphHistogram::GUIGraphHistogram(GStdObject* parent) : GUIGraphWithBins(71, parent) {}

GUIGraphHistogram::~GUIGraphHistogram() = default;
