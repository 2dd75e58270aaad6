// The line codes of the serial transport in termios terms.
#pragma once

#include <termios.h>

// Parity 0 none, 1 odd, 2 even; data bits 0..3 for 5..8; stop bits 0 one,
// 1 one and a half (termios knows only two), 2 two. A code outside these
// leaves that setting as it was.
void PlatformApplyLineCodes(tcflag_t& flags, int parity, int dataBits, int stopBits);
