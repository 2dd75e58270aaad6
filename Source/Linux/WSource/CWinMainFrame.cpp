#include "CWinMainFrame.h"

CWinMainFrame::CWinMainFrame(QWidget* parent) : QMainWindow(parent) {}
