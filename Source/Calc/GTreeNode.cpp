/*
 * Builds, searches, copies and frees expression trees, whose nodes normally come from one shared
 * pool. Makers that go through Registered also enter their nodes in a module-wide list, so that a
 * failed parse can free loose pieces no root reaches yet. After a successful parse the tree is
 * freed from its root instead, and the list is only emptied. CopyTree and the helpers for negated,
 * reciprocal, square and first-power nodes stay off the list, so their nodes are freed only
 * through the tree they end up in.
 */
#include "GTreeNode.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNodePool.h"
#include "GUtils.h"

#include <unordered_set>

// Under AddressSanitizer every node comes from the general allocator, so
// that a node used after it is freed, or a tree never freed, is still found.
#if defined(__SANITIZE_ADDRESS__)
#define DUNMAR_NODES_FROM_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test needs its own #if: a compiler without __has_feature could not parse the call,
// even behind a defined() on the same line.
#define DUNMAR_NODES_FROM_POOL 0
#endif
#endif
#ifndef DUNMAR_NODES_FROM_POOL
// The value is read in ordinary if statements, so both the pool and the general branch must
// compile in every build.
#define DUNMAR_NODES_FROM_POOL 1
#endif

namespace
{
// Children the parser gives each node type, by code 0 to 95.
constexpr int kArity[GTreeNode::kLastType + 1] = {
    2, 2, 2, 2, 2,                                  // 0-4 operators
    1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1,       // 5-18 (atan2 takes two)
    1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, // 19-34
    2, 2, 2, 1, 1, 1, 3, 1, 2, 2, 2, 2, 2, 2, 2, 2, // 35-50
    1, 7, 7, 1, 5, 5, 3, 3, 3, 2,                   // 51-60
    3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3,                // 61-71
    1, 1, 2, 2, 1, 2, 2, 2, 3, 4, 3,                // 72-82
    0, 0, 0, 0, 0, 0, 0, 0, 0,                      // 83-91 coefficients, variable, number, column
    1, 1,                                           // 92 parentheses, 93 negation
    5, 5};                                          // 94 period, 95 amplitude

// The parser's nodes of the current parse, in creation order. A deque: an
// equation of millions of names lists them without copying the list as it
// grows, and emptying it gives the memory back.
std::deque<GTreeNode*>& CreatedNodes()
{
    // Holds plain pointers, so destroying the list at exit frees no node.
    static std::deque<GTreeNode*> nodes;
    return nodes;
}

// Never destroyed: a tree held by a static may be freed after any pool would be.
GTreeNodePool& NodePool()
{
    // The pool's blocks have exactly this size, which is why operator new and delete send any
    // other size to the general allocator.
    static GTreeNodePool* pool = new GTreeNodePool(sizeof(GTreeNode));
    return *pool;
}
} // namespace

// A field added to the node can break this limit; the build then stops here rather than letting
// every node of a huge tree grow unnoticed.
static_assert(sizeof(GTreeNode) <= 64, "a node fits one cache line");

void* GTreeNode::operator new(std::size_t size)
{
    if (!DUNMAR_NODES_FROM_POOL || size != sizeof(GTreeNode))
        return ::operator new(size);
    return NodePool().Allocate();
}

// Must choose by the same test as operator new, or a block would go back to an allocator it did
// not come from.
void GTreeNode::operator delete(void* node, std::size_t size) noexcept
{
    if (!DUNMAR_NODES_FROM_POOL || size != sizeof(GTreeNode))
        ::operator delete(node);
    else
        NodePool().Release(node);
}

// Gives 0 for the unset type and -1 for a code outside the table. The function table has the first
// say; kArity serves the codes it does not list, such as operators and leaves.
int GTreeNode::GetArity(int type)
{
    if (type == kTypeUnset)
        return 0;
    if (type < 0 || type > kLastType)
        return -1;
    if (const GMathEngine::SFunction* function = GMathEngine::FindFunction(type))
        return function->arity;
    return kArity[type];
}

GTreeNode::GTreeNode(int type, double value, const std::string& name)
    : mValue(value), mName(name), mNodeType(type)
{
}

// A null child is reported and skipped, not stored, so the children after it move up one place.
// The child is not taken out of an earlier parent's list; only its parent pointer changes.
void GTreeNode::AddChild(GTreeNode* child)
{
    if (!GUtils::Assert(child != nullptr, __FILE__, "GTreeNode::AddChild", __LINE__))
        return;
    mChildren.push_back(child);
    child->mParent = this;
}

GTreeNode* GTreeNode::GetChild(std::size_t index) const
{
    return index < mChildren.size() ? mChildren[index] : nullptr;
}

// Meant for a node with two children. Any node that is not child 0, even one that is no child
// here, gets child 0 back; the only child of a node gets null.
GTreeNode* GTreeNode::GetOtherChild(const GTreeNode* node) const
{
    return GetChild(0) == node ? GetChild(1) : GetChild(0);
}

// This test and the two below compare ranges of type codes, so they depend on the order of the
// codes: a type inserted inside a range joins that group.
bool GTreeNode::IsOperator(const GTreeNode* node)
{
    if (!GUtils::Assert(node != nullptr, __FILE__, "GTreeNode::IsOperator", __LINE__))
        return false;
    return node->mNodeType >= kTypeAdd && node->mNodeType <= kTypePower;
}

bool GTreeNode::IsDifferentiableFunction(const GTreeNode* node)
{
    if (!GUtils::Assert(node != nullptr, __FILE__, "GTreeNode::IsDifferentiableFunction", __LINE__))
        return false;
    return node->mNodeType >= kTypeSin && node->mNodeType <= kTypeTanh;
}

bool GTreeNode::IsNonDifferentiableFunction(const GTreeNode* node)
{
    if (!GUtils::Assert(node != nullptr, __FILE__, "GTreeNode::IsNonDifferentiableFunction", __LINE__))
        return false;
    const int type = node->mNodeType;
    // Period and amplitude have codes 94 and 95, after the coefficients and parentheses, so the
    // range cannot take them in and they are named one by one.
    return (type >= kTypeAbs && type <= kTypeElectrophoresisInterpolate) || type == kTypePeriod ||
           type == kTypeAmplitude;
}

// Appends in pre-order, a node before its descendants, and searches below a match too. The list is
// not cleared first, so a caller can gather several types into one.
void GTreeNode::GetNodesOfType(int type, GTreeNode* node, std::vector<GTreeNode*>& list)
{
    if (!node)
        return;
    if (node->mNodeType == type)
        list.push_back(node);
    for (std::size_t i = 0; i < node->mChildren.size(); ++i)
        GetNodesOfType(type, node->mChildren[i], list);
}

// A match ends the search of its own subtree only. The siblings after it are still visited, so
// with several matches the last one reached is left in result; without a match, result keeps the
// caller's value.
void GTreeNode::FindNodeOfType(int type, GTreeNode* node, GTreeNode*& result)
{
    if (!node)
        return;
    if (node->mNodeType == type)
    {
        result = node;
        return;
    }
    for (std::size_t i = 0; i < node->mChildren.size(); ++i)
        FindNodeOfType(type, node->mChildren[i], result);
}

// Gives at most one node for each coefficient, in order of type code and not of place in the tree.
// Absent ones leave no gap: with only coefficients 1 and 3 present the list has two entries, and
// list[1] is coefficient 3.
void GTreeNode::GetCoefficientNodes(GTreeNode* node, std::vector<GTreeNode*>& list)
{
    list.clear();
    for (int type = kTypeCoefficient1; type <= kTypeCoefficient6; ++type)
    {
        GTreeNode* found = nullptr;
        FindNodeOfType(type, node, found);
        if (found)
            list.push_back(found);
    }
}

// Appends without clearing, like GetNodesOfType, but matches two types in one walk, so nodes of
// both kinds come out in tree order.
void GTreeNode::GetDataSetFunctionNodes(GTreeNode* node, std::vector<GTreeNode*>& list)
{
    if (!node)
        return;
    if (node->mNodeType == kTypeDataSets || node->mNodeType == kTypeAnalysis)
        list.push_back(node);
    for (std::size_t i = 0; i < node->mChildren.size(); ++i)
        GetDataSetFunctionNodes(node->mChildren[i], list);
}

// Nodes of a tree being deleted go back to the pool a batch at a time: one
// hold of its lock for many nodes rather than one each.
class GTreeNode::SFreedNodes
{
public:
    SFreedNodes() = default;
    // A copy would hold the same slots and release them a second time.
    SFreedNodes(const SFreedNodes&) = delete;
    SFreedNodes& operator=(const SFreedNodes&) = delete;
    ~SFreedNodes() { Flush(); }

    void Add(GTreeNode* node)
    {
        if (!DUNMAR_NODES_FROM_POOL)
        {
            delete node;
            return;
        }
        // The pool takes back raw memory only, so the destructor has to run here, before the slot
        // is queued.
        node->~GTreeNode();
        mSlots[mCount++] = node;
        if (mCount == kBatch)
            Flush();
    }

private:
    // The slots lie on the stack, 4 KB with 8-byte pointers, once for a whole deletion. A tree of
    // 1000 nodes goes back as one batch of 512 in Add and the other 488 from the destructor.
    static constexpr std::size_t kBatch = 512;
    void Flush()
    {
        if (mCount == 0)
            return;
        NodePool().Release(mSlots, mCount);
        mCount = 0;
    }
    void* mSlots[kBatch];
    std::size_t mCount = 0;
};

void GTreeNode::DeleteTreeInto(GTreeNode* node, SFreedNodes& freed)
{
    // The last child first: a parsed tree's nodes lie in the order they
    // were made, each after its children, so this visits them one after
    // another down through memory, which the processor reads ahead; the
    // first child first would jump about a tree of hundreds of megabytes
    // and wait for memory at every node.
    for (std::size_t i = node->mChildren.size(); i-- > 0;)
        if (GTreeNode* child = node->mChildren[i])
            DeleteTreeInto(child, freed);
    // Comes after the loop because Add destroys the node, and its child list cannot be read after
    // that.
    freed.Add(node);
}

// Does not unhook the node from a parent, so pass a root or a subtree whose parent no longer
// refers to it. The list of created nodes is not updated either: after a parsed tree is freed,
// that list must be emptied with ClearCreatedNodes, never with DeleteCreatedNodes, which would
// free the nodes again.
void GTreeNode::DeleteTree(GTreeNode* node)
{
    if (!node)
        return;
    SFreedNodes freed;
    DeleteTreeInto(node, freed);
}

// The copy points to the given parent but is not added to its children; the caller does that. Null
// children are copied as null, so positions stay the same.
GTreeNode* GTreeNode::CopyTree(GTreeNode* parent, const GTreeNode* node)
{
    if (!node)
        return nullptr;
    GTreeNode* copy = new GTreeNode(node->mNodeType, node->mValue, node->mName);
    copy->mParent = parent;
    copy->mChildren.reserve(node->mChildren.size());
    for (std::size_t i = 0; i < node->mChildren.size(); ++i)
        copy->mChildren.push_back(CopyTree(copy, node->mChildren[i]));
    return copy;
}

GTreeNode* GTreeNode::Registered(GTreeNode* node)
{
    CreatedNodes().push_back(node);
    return node;
}

// Leaves the node unregistered, so that the parser's makers can wrap it in Registered while the
// helpers further down use it as it is.
GTreeNode* GTreeNode::NewOperatorNode(int type, GTreeNode* left, GTreeNode* right)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    node->AddChild(left);
    node->AddChild(right);
    return node;
}

GTreeNode* GTreeNode::NewSumNode(GTreeNode* left, GTreeNode* right)
{
    return Registered(NewOperatorNode(kTypeAdd, left, right));
}

GTreeNode* GTreeNode::NewDifferenceNode(GTreeNode* left, GTreeNode* right)
{
    return Registered(NewOperatorNode(kTypeSubtract, left, right));
}

GTreeNode* GTreeNode::NewProductNode(GTreeNode* left, GTreeNode* right)
{
    return Registered(NewOperatorNode(kTypeMultiply, left, right));
}

GTreeNode* GTreeNode::NewQuotientNode(GTreeNode* left, GTreeNode* right)
{
    return Registered(NewOperatorNode(kTypeDivide, left, right));
}

GTreeNode* GTreeNode::NewPowerNode(GTreeNode* left, GTreeNode* right)
{
    return Registered(NewOperatorNode(kTypePower, left, right));
}

// The overloads for one to seven arguments all keep the order of the arguments, so child 0 is the
// first argument.
GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    node->AddChild(a1);
    return Registered(node);
}

GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    for (GTreeNode* argument : {a1, a2})
        node->AddChild(argument);
    return Registered(node);
}

GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    for (GTreeNode* argument : {a1, a2, a3})
        node->AddChild(argument);
    return Registered(node);
}

GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    for (GTreeNode* argument : {a1, a2, a3, a4})
        node->AddChild(argument);
    return Registered(node);
}

GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4,
                                      GTreeNode* a5)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    for (GTreeNode* argument : {a1, a2, a3, a4, a5})
        node->AddChild(argument);
    return Registered(node);
}

GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4,
                                      GTreeNode* a5, GTreeNode* a6)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    for (GTreeNode* argument : {a1, a2, a3, a4, a5, a6})
        node->AddChild(argument);
    return Registered(node);
}

GTreeNode* GTreeNode::NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4,
                                      GTreeNode* a5, GTreeNode* a6, GTreeNode* a7)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    for (GTreeNode* argument : {a1, a2, a3, a4, a5, a6, a7})
        node->AddChild(argument);
    return Registered(node);
}

GTreeNode* GTreeNode::NewParenthesesNode(GTreeNode* child)
{
    GTreeNode* node = new GTreeNode();
    node->mNodeType = kTypeParentheses;
    node->AddChild(child);
    return Registered(node);
}

GTreeNode* GTreeNode::NewNegationNode(GTreeNode* child)
{
    GTreeNode* node = new GTreeNode();
    node->mNodeType = kTypeNegation;
    node->AddChild(child);
    return Registered(node);
}

GTreeNode* GTreeNode::NewNumberNode(double value, const std::string& text)
{
    return Registered(new GTreeNode(kTypeNumber, value, text));
}

GTreeNode* GTreeNode::NewColumnNode(const std::string& text)
{
    // The ID is kept in the node's value: "@12." gives 12.0, and a reference without a usable
    // number gives 0, which is no column.
    return Registered(new GTreeNode(kTypeColumn, GParser::GetColumnIDFromReference(text), text));
}

// With a document open, "z3" becomes a number node with the value of constants[3], and the type
// passed in is ignored. The value is copied, so later changes to the constant do not reach the
// tree. A lone "z" is an ordinary name.
GTreeNode* GTreeNode::NewNamedNode(int type, const std::string& text)
{
    // "z" and an index names a math constant of the open document; without
    // a brain or a document (start-up, unit conversions) there are none.
    if (text.size() > 1 && text[0] == GCalcColumnSource::kMathConstantReferenceStart[0])
    {
        const GApplicationBrain* brain = GetAppBrain();
        const GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (document)
        {
            const std::vector<SMathConstant> constants = document->GetMathConstants();
            const int index =
                GTextUtils::ConvertStringToInteger(GTextUtils::ConvertNarrowToWide(text.substr(1)));
            // An index outside the list falls through to a plain named node of the given type.
            if (index >= 0 && static_cast<std::size_t>(index) < constants.size())
                return NewNumberNode(constants[static_cast<std::size_t>(index)].value, text);
        }
    }
    return Registered(new GTreeNode(type, 0.0, text));
}

// This helper and the three below put the given node under a new parent, so the caller must go on
// with the returned node. Neither it nor the number node is registered.
GTreeNode* GTreeNode::NewNegatedNode(GTreeNode* node)
{
    return NewOperatorNode(kTypeMultiply, new GTreeNode(kTypeNumber, -1.0, std::string()), node);
}

GTreeNode* GTreeNode::NewReciprocalNode(GTreeNode* node)
{
    return NewOperatorNode(kTypeDivide, new GTreeNode(kTypeNumber, 1.0, std::string()), node);
}

GTreeNode* GTreeNode::NewSquareNode(GTreeNode* node)
{
    return NewOperatorNode(kTypePower, node, new GTreeNode(kTypeNumber, 2.0, std::string()));
}

GTreeNode* GTreeNode::NewPowerOfOneNode(GTreeNode* node)
{
    return NewOperatorNode(kTypePower, node, new GTreeNode(kTypeNumber, 1.0, std::string()));
}

const std::deque<GTreeNode*>& GTreeNode::GetCreatedNodes()
{
    return CreatedNodes();
}

void GTreeNode::ClearCreatedNodes()
{
    // Swapping with an empty deque also gives back its memory. The nodes live on and belong to
    // whoever holds their tree.
    std::deque<GTreeNode*>().swap(CreatedNodes());
}

void GTreeNode::DeleteCreatedNodes()
{
    std::deque<GTreeNode*> nodes;
    // Emptied before anything is deleted, so the shared list never shows a freed node.
    nodes.swap(CreatedNodes());
    // Each node once, even should it have been listed twice.
    std::unordered_set<GTreeNode*> deleted;
    // Deletes node by node and not by tree: children are on the list themselves, and going down
    // from a parent would free them twice.
    for (GTreeNode* node : nodes)
        if (deleted.insert(node).second)
            delete node;
}
