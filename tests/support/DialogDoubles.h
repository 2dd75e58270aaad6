// Dialog doubles: a stand-in answers one dialog factory for a scope, in place
// of the modal dialog. The action may edit the record it is given and answers
// OK (true) or Cancel (false); the double counts its calls.
//
//   ScopedDialogDouble manual(&GDialogs::DoManualColumnDlg, [](SColumnOptions* options)
//                             { options->objectOptions.name = L"Speed"; return true; });
#pragma once

#include "GDialogs.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <class Result, class... Args> class ScopedDialogDouble
{
public:
    using Action = std::function<Result(Args...)>;

    ScopedDialogDouble(Result (*factory)(Args...), std::type_identity_t<Action> action)
        : mFactory(factory), mPrevious(GDialogs::GetStandIn(factory)), mCalls(std::make_shared<int>(0))
    {
        GDialogs::SetStandIn(factory,
                             [calls = mCalls, action = std::move(action)](Args... args)
                             {
                                 ++*calls;
                                 return action(args...);
                             });
    }
    // The stand-in that was there before comes back.
    ~ScopedDialogDouble() { GDialogs::SetStandIn(mFactory, mPrevious ? *mPrevious : Action()); }
    ScopedDialogDouble(const ScopedDialogDouble&) = delete;
    ScopedDialogDouble& operator=(const ScopedDialogDouble&) = delete;

    // How often the dialog was asked for.
    int Calls() const { return *mCalls; }

private:
    Result (*mFactory)(Args...);
    std::shared_ptr<Action> mPrevious;
    std::shared_ptr<int> mCalls;
};
