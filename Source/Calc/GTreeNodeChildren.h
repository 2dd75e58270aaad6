// GTreeNodeChildren: the child list of a GTreeNode. Almost every node has at
// most two children, so up to two are kept in the node itself and only a
// node with more has a block of its own: a parsed equation of millions of
// names costs one allocation a node, not two or three.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

class GTreeNode;

class GTreeNodeChildren
{
public:
    GTreeNodeChildren() = default;
    GTreeNodeChildren(const GTreeNodeChildren& other) { Append(other); }
    GTreeNodeChildren& operator=(const GTreeNodeChildren& other)
    {
        if (this != &other)
        {
            mSize = 0;
            Append(other);
        }
        return *this;
    }
    ~GTreeNodeChildren()
    {
        if (OnHeap())
            delete[] mHeap;
    }

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    GTreeNode* const* begin() const { return Data(); }
    GTreeNode* const* end() const { return Data() + mSize; }
    GTreeNode** begin() { return Data(); }
    GTreeNode** end() { return Data() + mSize; }
    GTreeNode* operator[](std::size_t index) const { return Data()[index]; }
    GTreeNode*& operator[](std::size_t index) { return Data()[index]; }

    void reserve(std::size_t count)
    {
        if (count <= mCapacity)
            return;
        auto* block = new GTreeNode*[count];
        std::copy(begin(), end(), block);
        if (OnHeap())
            delete[] mHeap;
        mHeap = block;
        mCapacity = static_cast<std::uint32_t>(count);
    }
    void push_back(GTreeNode* child)
    {
        if (mSize == mCapacity)
            reserve(std::size_t{mCapacity} * 2);
        Data()[mSize++] = child;
    }

private:
    static constexpr std::uint32_t kInline = 2;

    bool OnHeap() const { return mCapacity > kInline; }
    GTreeNode* const* Data() const { return OnHeap() ? mHeap : mInline; }
    GTreeNode** Data() { return OnHeap() ? mHeap : mInline; }
    void Append(const GTreeNodeChildren& other)
    {
        reserve(other.mSize);
        std::copy(other.begin(), other.end(), Data());
        mSize = other.mSize;
    }

    union
    {
        GTreeNode* mInline[kInline];
        GTreeNode** mHeap;
    };
    std::uint32_t mSize = 0;
    std::uint32_t mCapacity = kInline;
};
