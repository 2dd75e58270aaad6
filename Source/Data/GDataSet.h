// One run of data: a named group of columns and equation models.
#pragma once

#include "GStdObject.h"

#include <string>

class GDataSet : public GStdObject
{
public:
    explicit GDataSet(GStdObject* parent);
    ~GDataSet() override;

    const char* GetClassName() const override { return "GDataSet"; }

    std::wstring GetName() const { return mName; }
    void SetName(const std::wstring& name);

private:
    std::wstring mName;
};
