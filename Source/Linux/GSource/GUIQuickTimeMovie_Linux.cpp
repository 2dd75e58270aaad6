#include "GUIQuickTimeMovie.h"

// Frames are drawn from the frame surface, which comes with the player.
void GUIQuickTimeMovie::OSTempDrawContent(GXDrawingContext*) {}
