// The click of a three-state box of the options pages. On the platform the
// program was made for, a click on an undecided box makes it unchecked; the
// toolkit's own cycle would check it. The handler runs after the box shows
// the state the click gave it.
#pragma once

#include <functional>

class QCheckBox;
class QObject;

namespace CWinThreeStateBox
{
// Connects the box's click (mouse or key) to the handler, whose life is the
// context's.
void ConnectClick(QCheckBox* box, QObject* context, std::function<void()> handler);
} // namespace CWinThreeStateBox
