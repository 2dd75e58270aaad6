// The document's constants replaced by a list, as the constants dialog would
// leave them (which allows two of one name): message 612 runs the dialog,
// whose stand-in here fills in the list.
#pragma once

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "SMathConstant.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

inline void SetDocumentConstants(GDocument& document, const std::vector<std::pair<std::wstring, double>>& list)
{
    ScopedDialogDouble edit(&GDialogs::DoEditMathConstantsDlg,
                            [&](std::vector<SMathConstant>* constants)
                            {
                                constants->clear();
                                for (const auto& [name, value] : list)
                                {
                                    SMathConstant constant;
                                    constant.name = name;
                                    constant.value = value;
                                    constants->push_back(constant);
                                }
                                return true;
                            });
    document.Message(612, nullptr);
    ASSERT_EQ(list.size(), document.GetMathConstants().size());
}
