// The maker's USB vendor id the test programs run with: test main sets it
// before each test (the program reads it from its settings at start). The
// program's own settings leave it empty.
#pragma once

constexpr int kTestMakerVendorID = 0xFFFE;
