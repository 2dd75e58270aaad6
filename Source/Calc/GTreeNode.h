// GTreeNode: one node of an expression tree. Every equation of the system
// (calculated columns, curve-fit models, unit conversions, symbolic
// derivatives) is held as a tree of these nodes; the node type decides what
// the node means, how many children it has, how it is evaluated and printed.
//
// Ownership: a node never deletes its children. Whoever holds a root owns
// the whole tree and frees it with DeleteTree. An owner that shares a tree
// (std::shared_ptr<GTreeNode>) must be made with GTreeNode::DeleteTree as
// its deleter, or only the root would be freed.
//
// Every walk is recursive; the parser refuses trees deep enough to exhaust a
// thread's stack. The created-node list is the parser's and is touched on
// the main thread only.
#pragma once

#include "GTreeNodeChildren.h"
#include "GTreeNodeName.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SColumnValues;
struct SMathConstant;
class GTreeValue;

class GTreeNode
{
public:
    // --- Node types (the codes are shared by everything that holds equations) ---
    static constexpr int kTypeUnset = -1;
    // Operators.
    static constexpr int kTypeAdd = 0;
    static constexpr int kTypeSubtract = 1;
    static constexpr int kTypeMultiply = 2;
    static constexpr int kTypeDivide = 3;
    static constexpr int kTypePower = 4;
    // Differentiable functions.
    static constexpr int kTypeSin = 5;
    static constexpr int kTypeCos = 6;
    static constexpr int kTypeTan = 7;
    static constexpr int kTypeExp = 8;
    static constexpr int kTypeLn = 9;
    static constexpr int kTypeLog = 10;
    static constexpr int kTypeAsin = 11;
    static constexpr int kTypeAcos = 12;
    static constexpr int kTypeAtan = 13;
    static constexpr int kTypeAtan2 = 14;
    static constexpr int kTypeSqrt = 15;
    static constexpr int kTypeSinh = 16;
    static constexpr int kTypeCosh = 17;
    static constexpr int kTypeTanh = 18;
    // Non-differentiable functions.
    static constexpr int kTypeAbs = 19;
    static constexpr int kTypeCeil = 20;
    static constexpr int kTypeCollapse = 21;
    static constexpr int kTypeCollapseIndirect = 22;
    static constexpr int kTypeSystolic = 23;
    static constexpr int kTypeDiastolic = 24;
    static constexpr int kTypePulse = 25;
    static constexpr int kTypeMeanArterialPressure = 26;
    static constexpr int kTypeOscillations = 27;
    static constexpr int kTypeOscillatoryPeaks = 28;
    static constexpr int kTypeFloor = 29;
    static constexpr int kTypeRound = 30;
    static constexpr int kTypeSum = 31;
    static constexpr int kTypeMean = 32;
    static constexpr int kTypeMedian = 33;
    static constexpr int kTypeStdDev = 34;
    static constexpr int kTypeModulo = 35;
    static constexpr int kTypeMin2 = 36;
    static constexpr int kTypeMax2 = 37;
    static constexpr int kTypeMin = 38;
    static constexpr int kTypeMax = 39;
    static constexpr int kTypeDataSets = 40;
    static constexpr int kTypeAnalysis = 41;
    static constexpr int kTypeSmoothAve = 42;
    static constexpr int kTypeSmoothSG = 43;
    static constexpr int kTypeDerivative = 44;
    static constexpr int kTypeDerivativeSG = 45;
    static constexpr int kTypeSecondDerivative = 46;
    static constexpr int kTypeSecondDerivativeSG = 47;
    static constexpr int kTypeDerivativeTimeShift = 48;
    static constexpr int kTypeSecondDerivativeTimeShift = 49;
    static constexpr int kTypeIntegral = 50;
    static constexpr int kTypeDelta = 51;
    static constexpr int kTypeRate = 52;
    static constexpr int kTypeBeatsPerMinute = 53;
    static constexpr int kTypeNumRows = 54;
    static constexpr int kTypeStep = 55;
    static constexpr int kTypeStepColumnBased = 56;
    static constexpr int kTypeRandInt = 57;
    static constexpr int kTypeRandReal = 58;
    static constexpr int kTypeSubset = 59;
    static constexpr int kTypeConstant = 60;
    static constexpr int kTypeBlockedToBlocked = 61;
    static constexpr int kTypeBlockedToUnblocked = 62;
    static constexpr int kTypeUnblockedToBlocked = 63;
    static constexpr int kTypeUnblockedToUnblocked = 64;
    static constexpr int kTypeBlockedMidTimes = 65;
    static constexpr int kTypeBlockedToUnblockedMidTimes = 66;
    static constexpr int kTypeUnblockedToBlockedMidTimes = 67;
    static constexpr int kTypeUnblockedMidTimes = 68;
    static constexpr int kTypePendulumPeriod = 69;
    static constexpr int kTypeCountEventsOverTimeX = 70;
    static constexpr int kTypeCountEventsOverTimeY = 71;
    static constexpr int kTypeInterpolate = 72;
    static constexpr int kTypeInteger = 73;
    static constexpr int kTypeAnd = 74;
    static constexpr int kTypeOr = 75;
    static constexpr int kTypeNot = 76;
    static constexpr int kTypeXor = 77;
    static constexpr int kTypeValue = 78;
    static constexpr int kTypeGreatCircleDistance = 79;
    static constexpr int kTypeStraightLineDistance = 80;
    static constexpr int kTypeTTest = 81;
    static constexpr int kTypeElectrophoresisInterpolate = 82;
    // Coefficients 1 to 6 of a model, in the order the equation first names them.
    static constexpr int kTypeCoefficient1 = 83;
    static constexpr int kTypeCoefficient2 = 84;
    static constexpr int kTypeCoefficient3 = 85;
    static constexpr int kTypeCoefficient4 = 86;
    static constexpr int kTypeCoefficient5 = 87;
    static constexpr int kTypeCoefficient6 = 88;
    // A model's independent variable (its name in the name field).
    static constexpr int kTypeVariable = 89;
    // A literal number, or a reference to a user math constant ("z" and its index).
    static constexpr int kTypeNumber = 90;
    // A column reference: marker, the column's object ID, closing character.
    static constexpr int kTypeColumn = 91;
    // Parentheses written in the equation.
    static constexpr int kTypeParentheses = 92;
    // Unary minus.
    static constexpr int kTypeNegation = 93;
    static constexpr int kTypePeriod = 94;
    static constexpr int kTypeAmplitude = 95;
    static constexpr int kLastType = 95;

    // The number of children the parser gives a node of the type; -1 for a
    // code that is no node type.
    static int GetArity(int type);

    // --- Construction ---
    GTreeNode() = default;
    GTreeNode(int type, double value, const std::string& name);
    // Shares the source's children (and its parent); a deep copy is CopyTree.
    GTreeNode(const GTreeNode& other) = default;
    GTreeNode& operator=(const GTreeNode&) = delete;
    // Frees the node's own storage only, never its children. Not virtual:
    // every node is a GTreeNode and nothing more, and a vtable would take
    // the room that keeps a node within one cache line.
    ~GTreeNode() = default;

    // Nodes live in blocks of their own (GTreeNodePool): a parsed equation
    // of millions of names makes millions of them.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size) noexcept;

    // --- Fields ---
    int GetNodeType() const { return mNodeType; }
    double GetValue() const { return mValue; }
    std::string GetName() const { return mName; }
    // Models rename their coefficients and variable for display.
    void SetName(const std::string& name) { mName = name; }
    // A node turned into another kind in place (a model's variable into a
    // column reference, a coefficient into a constant reference); the
    // children stay as they are.
    void SetNodeType(int type) { mNodeType = type; }
    void SetValue(double value) { mValue = value; }
    GTreeNode* GetParent() const { return mParent; }

    // --- Children ---
    // Appends the child (which must not be null) and makes this node its
    // parent; an earlier parent keeps the child in its own list.
    void AddChild(GTreeNode* child);
    std::size_t GetChildCount() const { return mChildren.size(); }
    // Null past the end.
    GTreeNode* GetChild(std::size_t index) const;
    // Child 1 when the node is child 0, otherwise child 0 (binary operators).
    GTreeNode* GetOtherChild(const GTreeNode* node) const;

    // --- Classification (the node must not be null) ---
    static bool IsOperator(const GTreeNode* node);
    static bool IsDifferentiableFunction(const GTreeNode* node);
    static bool IsNonDifferentiableFunction(const GTreeNode* node);

    // --- Searches (pre-order; null nodes and null children are skipped) ---
    // Appends every node of the type, nodes inside matching nodes included.
    static void GetNodesOfType(int type, GTreeNode* node, std::vector<GTreeNode*>& list);
    // Stores each node of the type met in result without looking below it,
    // so result ends as the last one met; untouched when there is none.
    static void FindNodeOfType(int type, GTreeNode* node, GTreeNode*& result);
    // Clears the list, then appends one node per coefficient type present, in type order.
    static void GetCoefficientNodes(GTreeNode* node, std::vector<GTreeNode*>& list);
    // Appends every dataSets and analysis function node.
    static void GetDataSetFunctionNodes(GTreeNode* node, std::vector<GTreeNode*>& list);

    // --- Whole trees ---
    // Deletes the children's subtrees in order, then the node; null does nothing.
    static void DeleteTree(GTreeNode* node);
    // Shared ownership of a whole tree (null gives null): the last holder
    // deletes it with DeleteTree.
    static std::shared_ptr<GTreeNode> ShareTree(GTreeNode* root);
    // A deep copy whose root has the given parent; null gives null, and a
    // null child stays a null entry.
    static GTreeNode* CopyTree(GTreeNode* parent, const GTreeNode* node);

    // --- Evaluation over columns (calculated columns) ---
    // Evaluates the tree over the columns' values into the result, which the
    // caller makes fresh (the scalar 0) and which must not be null. A failure
    // leaves the result as it was; a failed assertion passes through.
    static void EvaluateTree(const GTreeNode* tree, const std::vector<SColumnValues>& columns,
                             GTreeValue* result);
    // The step of one node: every child the node type takes is evaluated into
    // a fresh value (a missing or failing child gives the scalar 0), then the
    // node's operation writes the result. Null does nothing.
    static void RecursiveEvaluateTree(const GTreeNode* node, const std::vector<SColumnValues>& columns,
                                      GTreeValue* result);

    // --- Evaluation at one x (models, curve fits, unit conversions) ---
    // Evaluates the tree at x; coefficient node 83 + k takes coefficients[k].
    // The caller presets the result (NaN, or the input value), which stays
    // when the evaluation fails (a domain error, a coefficient without a
    // value or a node that cannot be evaluated at one x). Safe on any thread:
    // the tree is only read.
    static void EvaluateTreeAtX(const GTreeNode* tree, double x, const std::vector<double>& coefficients,
                                double* result);
    // The step of one node. A failure below costs only the failing node:
    // its parent computes with NaN for it. A domain error of the node's own
    // step throws GCurveFitException. Null does nothing.
    static void RecursiveEvaluateTreeAtX(const GTreeNode* node, double x, const std::vector<double>& coefficients,
                                         double* result);
    // The number becomes the tree's value at it (no coefficients); it stays
    // when the evaluation fails.
    static void EvaluateAtXInPlace(const GTreeNode* tree, double& number);
    // EvaluateAtXInPlace on every element, in order.
    static void EvaluateAtXForEach(const GTreeNode* tree, std::vector<double>& numbers);

    // --- Builders: put their node on the created-node list ---
    static GTreeNode* NewSumNode(GTreeNode* left, GTreeNode* right);
    static GTreeNode* NewDifferenceNode(GTreeNode* left, GTreeNode* right);
    static GTreeNode* NewProductNode(GTreeNode* left, GTreeNode* right);
    static GTreeNode* NewQuotientNode(GTreeNode* left, GTreeNode* right);
    static GTreeNode* NewPowerNode(GTreeNode* left, GTreeNode* right);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4,
                                      GTreeNode* a5);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4,
                                      GTreeNode* a5, GTreeNode* a6);
    static GTreeNode* NewFunctionNode(int type, GTreeNode* a1, GTreeNode* a2, GTreeNode* a3, GTreeNode* a4,
                                      GTreeNode* a5, GTreeNode* a6, GTreeNode* a7);
    static GTreeNode* NewParenthesesNode(GTreeNode* child);
    static GTreeNode* NewNegationNode(GTreeNode* child);
    static GTreeNode* NewNumberNode(double value, const std::string& text);
    // The value is the column ID read from the reference text.
    static GTreeNode* NewColumnNode(const std::string& text);
    // The node of an identifier whose type the parser decided: a reference to
    // the open document's math constant when the text is "z" and the
    // constant's index, otherwise a node of the type named by the text.
    static GTreeNode* NewNamedNode(int type, const std::string& text);

    // --- Builders for the symbolic derivative: not on the created-node list ---
    // -1 * node
    static GTreeNode* NewNegatedNode(GTreeNode* node);
    // 1 / node
    static GTreeNode* NewReciprocalNode(GTreeNode* node);
    // node ^ 2
    static GTreeNode* NewSquareNode(GTreeNode* node);
    // node ^ 1
    static GTreeNode* NewPowerOfOneNode(GTreeNode* node);

    // --- Builders of derivative trees: not on the created-node list ---
    // Each takes its arguments over as children, in order; numbers they add
    // have an empty name.
    // (-1.0) * node: a product, not a negation node.
    static GTreeNode* MakeNegative(GTreeNode* node);
    // 1.0 / node
    static GTreeNode* MakeReciprocal(GTreeNode* node);
    // node ^ 2.0
    static GTreeNode* MakeSquare(GTreeNode* node);
    // node ^ exponent
    static GTreeNode* MakePowerOfNumber(GTreeNode* node, double exponent);
    static GTreeNode* MakeSum(GTreeNode* left, GTreeNode* right);
    static GTreeNode* MakeDifference(GTreeNode* left, GTreeNode* right);
    static GTreeNode* MakeProduct(GTreeNode* left, GTreeNode* right);
    static GTreeNode* MakeQuotient(GTreeNode* left, GTreeNode* right);
    static GTreeNode* MakePower(GTreeNode* left, GTreeNode* right);

    // --- Text (the walks below are pre-order; a null node is an empty tree) ---
    // english: English function and constant names and "." as decimal mark,
    // for text that is parsed again; otherwise the user's language and mark.
    // showTimeOffset prints the variable as (t-offset), symbolicOffset with
    // the offset's symbol in place of the number.
    // The text of this node alone; a node type without one is traced and
    // gives an empty text.
    std::wstring GetNodeTypeAsString(bool english, bool showTimeOffset, bool symbolicOffset,
                                     double offset) const;
    // Appends the equation text of the tree to text.
    static void TreeToString(const GTreeNode* node, std::wstring& text, bool english, bool showTimeOffset,
                             bool symbolicOffset, double offset);

    // --- Names and references ---
    // Appends each coefficient name the list does not hold yet, in order of
    // first occurrence. The list must not be null.
    static void GetCoefficientNames(const GTreeNode* node, std::vector<std::wstring>* names);
    // Appends the names (from allNames, by index) of the constants the tree
    // refers to, each once; an empty text for each reference to a missing
    // index. The list must not be null.
    static void GetMathConstantNames(const GTreeNode* node, const std::vector<std::wstring>& allNames,
                                     std::vector<std::wstring>* names);
    // Appends the IDs of the columns the tree depends on: each column
    // reference, and for dataSets and analysis the columns of every data set
    // named like their argument's column (0 when it names none). Duplicates stay.
    static void GetColumnIDs(const GTreeNode* node, std::vector<int>& ids);
    // Sets name to the user-language name of the last non-differentiable
    // function met (not looking inside one); unchanged when there is none.
    static void GetNonDifferentiableFunctionName(const GTreeNode* node, std::wstring& name);
    // Set the flag when the tree holds the variable, or a dataSets or
    // analysis call; never clear it.
    static void ContainsVariable(const GTreeNode* node, bool& contains);
    static void ContainsDataSetFunction(const GTreeNode* node, bool& contains);
    // Clears the flag (which must not be null) when the tree holds an unset node.
    static void IsTreeValid(const GTreeNode* node, bool* valid);

    // --- Rewriting in place ---
    // Makes the coefficient named like the constant a reference to the open
    // document's constant of that name, and closes the gap in the
    // coefficient types above it.
    static void UseConstantForCoefficient(GTreeNode* node, const SMathConstant& constant);
    // The two steps: replacedType (-1 before) gets the replaced coefficient type.
    static void ReplaceCoeficientToConstant(GTreeNode* node, const SMathConstant& constant,
                                            int& replacedType);
    static void RenumberCoefficientsAbove(GTreeNode* node, int type);
    // Renumbers the constant references by the map from old to new index
    // (which must not be null); a reference the map lacks is traced and stays.
    static void ChangeConstantIndex(GTreeNode* node, const std::map<int, int>* indexes);
    // Makes the references to column ids.first refer to ids.second.
    static void ChangeColumnID(GTreeNode* node, const std::pair<int, int>& ids);

    // --- Rows a live value needs ---
    // The rows this node's own function needs: 0 for a function of a whole column.
    int GetFunctionWindow() const;
    // The odd number of latest rows the tree's live value needs; 0 when no
    // live value can be computed.
    static void GetTreeWindow(const GTreeNode* node, int& window);

    // False for NaN and both infinities.
    static bool IsFiniteNumber(double value);

    // --- The created-node list: every registered node, in creation order ---
    static const std::deque<GTreeNode*>& GetCreatedNodes();
    // Forgets the nodes (they stay with their trees).
    static void ClearCreatedNodes();
    // Deletes each node of the list once, without its children, then empties it.
    static void DeleteCreatedNodes();

private:
    // The step of one node at one x without exceptions: the node's value, or
    // the preset when the node leaves its result alone or fails; a failure
    // sets code to its GCurveFitException code or kStepMissingCoefficient
    // (code is left alone otherwise).
    static constexpr int kStepDone = -1;
    static constexpr int kStepMissingCoefficient = -2;
    static double StepAtX(const GTreeNode* node, double x, const std::vector<double>& coefficients, double preset,
                          int& code);

    static GTreeNode* Registered(GTreeNode* node);
    static GTreeNode* NewOperatorNode(int type, GTreeNode* left, GTreeNode* right);
    class SFreedNodes;
    static void DeleteTreeInto(GTreeNode* node, SFreedNodes& freed);

protected:
    // In this order a node takes 64 bytes, one cache line: walking and
    // freeing a tree of millions of nodes is bound by the lines it touches.
    double mValue = 0.0;
    // Narrow UTF-8 text.
    GTreeNodeName mName;
    // An entry may be null.
    GTreeNodeChildren mChildren;
    // Never owning.
    GTreeNode* mParent = nullptr;
    int mNodeType = kTypeUnset;
};
