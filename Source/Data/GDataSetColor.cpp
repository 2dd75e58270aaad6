// GDataSet: the colour and point-protector style of data objects joining it.
#include "GColumn.h"
#include "GDataSet.h"
#include "GFunctionModel.h"

// New columns keep the look they were made with until the colour tables exist.
void GDataSet::ChooseColumnColor(GColumn*) {}

void GDataSet::ChooseFunctionModelColor(GFunctionModel*) {}
