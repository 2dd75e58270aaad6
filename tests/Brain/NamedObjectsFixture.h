// NamedObjectsFixture: a PageFixture on a 10 by 7.5 in page whose objects
// the test lays out by name ("A B* L>B": A, then B selected, then L hanging
// on B) and reads back as a display list of names.
#pragma once

#include "PageFixture.h"

#include "GMessenger.h"
#include "GUIRect.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline void ExpectRect(const GRealRect& expected, const GRealRect& actual, const std::string& what)
{
    constexpr double kTolerance = 1e-9;
    EXPECT_NEAR(expected.left, actual.left, kTolerance) << what << " left";
    EXPECT_NEAR(expected.top, actual.top, kTolerance) << what << " top";
    EXPECT_NEAR(expected.right, actual.right, kTolerance) << what << " right";
    EXPECT_NEAR(expected.bottom, actual.bottom, kTolerance) << what << " bottom";
}

// A rectangle that writes its name into a shared log when it is told it is
// about to be deleted. It keeps the general minimum size of page elements
// (0.1 in), so that the page commands' sizes do not depend on the shape's.
class LoggedRect : public GUIRect
{
public:
    LoggedRect(GStdObject* parent, std::string name, std::vector<std::string>* log)
        : GUIRect(parent), mName(std::move(name)), mLog(log)
    {
    }
    void GetMinimumSize(double& width, double& height) const override
    {
        GXPageElement::GetMinimumSize(width, height);
    }
    int Message(int message, void* data) override
    {
        if (message == 555)
            mLog->push_back(mName);
        return GUIRect::Message(message, data);
    }

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

class NamedObjects : public PageFixture
{
protected:
    NamedObjects()
    {
        Page().SetXBounds(GRealRect(0.0, 0.0, 10.0, 7.5));
        GMessenger::ClearPendingMessages();
    }

    // Lays out rectangles from the back: "A B* L>B" is A, then B selected,
    // then L hanging on B. Earlier objects of the page are deleted first.
    void Lay(const std::string& layout)
    {
        Page().DeleteAllChildren();
        mNamed.clear();
        mIDs.clear();
        std::istringstream in(layout);
        std::string token;
        std::vector<std::pair<GUIObject*, std::string>> hangs;
        while (in >> token)
        {
            std::string principal;
            if (const auto at = token.find('>'); at != std::string::npos)
            {
                principal = token.substr(at + 1);
                token.resize(at);
            }
            const bool selected = !token.empty() && token.back() == '*';
            if (selected)
                token.pop_back();
            auto* object = new LoggedRect(&Page(), token, &mDeleted);
            object->SetXBounds(GRealRect(1.0, 1.0, 2.0, 2.0));
            EXPECT_TRUE(Page().InsertObject(object, 0, false));
            object->SetSelected(selected);
            mNamed[token] = object;
            mIDs[token] = object->GetID();
            if (!principal.empty())
                hangs.emplace_back(object, principal);
        }
        for (auto& [object, principal] : hangs)
            object->SetSubordinateToID(mNamed.at(principal)->GetID());
    }

    GUIObject& Named(const std::string& name) { return *mNamed.at(name); }

    // The page's display list by name, from the back.
    std::string Order()
    {
        std::string order;
        for (int id : Page().GetChildIDVector())
        {
            std::string name = "?";
            for (const auto& [key, named] : mIDs)
                if (named == id)
                    name = key;
            order += (order.empty() ? "" : " ") + name;
        }
        return order;
    }

    std::string Selected()
    {
        std::string names;
        for (int id : Page().GetSelectedObjectIDs())
            for (const auto& [key, named] : mIDs)
                if (named == id)
                    names += (names.empty() ? "" : " ") + key;
        return names;
    }

    // Pointers only while the objects live; their IDs for good.
    std::map<std::string, GUIObject*> mNamed;
    std::map<std::string, int> mIDs;
    std::vector<std::string> mDeleted;
};
