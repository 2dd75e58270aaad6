#include "GFunctionGeneratorWindow.h"

GFunctionGeneratorWindow::GFunctionGeneratorWindow(ZIVASolvantaSource* source) : mSource(source) {}

GFunctionGeneratorWindow::~GFunctionGeneratorWindow() = default;

void GFunctionGeneratorWindow::ChangeMode(int mode)
{
    if (mode >= 0 && mode <= 2)
        mMode = mode;
}
