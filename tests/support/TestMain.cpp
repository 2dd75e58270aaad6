// Test main: Qt runs headless under the application object with the user
// interface off ("/noUI": message boxes answer at once, dialogs close
// themselves), and the tests run in the C++ classic locale unless a test
// installs another one itself.
#include <gtest/gtest.h>

#include "CWinTarn.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    CWinTarn app(argc, argv);
    app.SetUIEnabled(false);
    return RUN_ALL_TESTS();
}
