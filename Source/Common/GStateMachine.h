// A guarded state machine over an enumeration: the owner declares the states
// and the allowed transitions, then every change must be one of them.
#pragma once

#include "GUtils.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

template <typename E> class GStateMachine
{
public:
    GStateMachine() = default;

    bool AddState(E state, const std::wstring& name)
    {
        mStates.emplace_back(state, name);
        return true;
    }
    // The states and their names at once; both lists must be of one length.
    bool Initialize(const std::vector<E>& states, const std::vector<std::wstring>& names)
    {
        if (states.size() != names.size())
            return false;
        mStates.clear();
        for (std::size_t i = 0; i < states.size(); ++i)
            mStates.emplace_back(states[i], names[i]);
        return true;
    }
    bool AddTransition(E from, E to)
    {
        mTransitionSources.push_back(from);
        mTransitionTargets.push_back(to);
        return true;
    }
    bool IsTransitionAllowed(E target) const
    {
        for (std::size_t i = 0; i < mTransitionSources.size(); ++i)
            if (mTransitionSources[i] == mCurrentState && mTransitionTargets[i] == target)
                return true;
        return false;
    }
    // A change that was not declared is a fatal internal error; the state stays.
    bool ChangeState(E target)
    {
        if (IsTransitionAllowed(target))
        {
            mCurrentState = target;
            return true;
        }
        GUtils::Assert(false, "GStateMachine", MethodText(), 128);
        return false;
    }

    const std::vector<std::pair<E, std::wstring>>& GetStates() const { return mStates; }

    // Set directly by the owner once the states and transitions are declared.
    E mCurrentState{};

private:
    // "GStateMachine<enum E>::ChangeState" with the enumeration's name.
    static const char* MethodText()
    {
        static const std::string text = []
        {
            std::string signature = __PRETTY_FUNCTION__;
            std::string name = "E";
            std::size_t at = signature.find("with E = ");
            if (at != std::string::npos)
            {
                at += 9;
                std::size_t end = signature.find_first_of(";]", at);
                name = signature.substr(at, end == std::string::npos ? std::string::npos : end - at);
            }
            return "GStateMachine<enum " + name + ">::ChangeState";
        }();
        return text.c_str();
    }

    std::vector<std::pair<E, std::wstring>> mStates;
    std::vector<E> mTransitionSources;
    std::vector<E> mTransitionTargets;
};
