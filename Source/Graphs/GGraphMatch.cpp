#include "GGraphMatch.h"

// Generating the target comes with the graphs.
void GGraphMatch::OnGraphMatch() {}
