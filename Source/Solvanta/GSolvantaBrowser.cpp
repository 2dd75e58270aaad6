#include "GSolvantaBrowser.h"

void GSolvantaBrowser::RunTerminal(ZIVASolvantaSource*) {}
