// Expects a statement to fail an internal check. A failed check ends the
// process, so the statement runs in a child process where the assertion
// throws instead (the throw switch works once per process) and the child
// tells so by its exit code. `function` names the checking function, so that
// the failure of another check does not pass for it.
#pragma once

#include "CAssertException.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#define EXPECT_ASSERTION(statement, function)                                                                \
    do                                                                                                       \
    {                                                                                                        \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
        EXPECT_EXIT(                                                                                         \
            {                                                                                                \
                GUtils::SetAssertThrows(true);                                                               \
                try                                                                                          \
                {                                                                                            \
                    statement;                                                                               \
                }                                                                                            \
                catch (const CAssertException&)                                                              \
                {                                                                                            \
                    std::fflush(nullptr);                                                                    \
                    std::_Exit(3);                                                                           \
                }                                                                                            \
                std::_Exit(0);                                                                               \
            },                                                                                               \
            ::testing::ExitedWithCode(3), "internal error in " function);                                    \
    } while (false)
