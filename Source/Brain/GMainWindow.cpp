#include "GMainWindow.h"

GMainWindow::GMainWindow(GStdObject* parent) : GStdObject(7, parent) {}

GMainWindow::~GMainWindow() = default;
