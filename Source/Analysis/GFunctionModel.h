// An equation model: a named data object (type code 67) that a data set holds
// beside its columns; curve fits keep theirs in a hidden data set. A model is
// one of the built-in equations (types 0 to 18) or a user expression (1000)
// parsed into a tree, with its coefficients, their uncertainties and the
// flags that say which of them a fit may change.
#pragma once

#include "GQZTData.h"

#include <string>
#include <vector>

class GFileIO;
class GTreeNode;
struct SModelLinearForm;
struct SModelLinearTerm;

class GFunctionModel : public GQZTData
{
public:
    // The type of a user expression; -1 is no type yet.
    static constexpr int kUserExpression = 1000;
    static constexpr int kNoType = -1;
    // Built-in types 0 to kLastBuiltInType.
    static constexpr int kLastBuiltInType = 18;
    // The sine model, whose coefficients NormalizeSineCoefficients tidies.
    static constexpr int kSineType = 16;
    // Bits of the invalid-data flags: x = 0, and x < 0, lie outside the domain.
    static constexpr int kInvalidAtZero = 1;
    static constexpr int kInvalidBelowZero = 2;
    // What a fit computes where the model has no value, and the fit error
    // set when the sine's phase runs away.
    static constexpr double kFailedValue = 1e30;
    static constexpr int kFitErrorPhaseOverflow = 6;
    // The fit error of a model without a value at a point, and of a result
    // too large for a number.
    static constexpr int kFitErrorCannotEvaluate = 5;
    static constexpr int kFitErrorTooLarge = kFitErrorPhaseOverflow;
    // The fit error of a refinement that ended while still improving.
    static constexpr int kFitErrorNotConverged = 7;
    // The fit errors of a model linear in its coefficients whose data cannot
    // decide them: fewer distinct x than coefficients to fit, and terms
    // that vary together over the points.
    static constexpr int kFitErrorTooFewDistinctX = 8;
    static constexpr int kFitErrorDependentCoefficients = 9;

    explicit GFunctionModel(GStdObject* parent);
    ~GFunctionModel() override;

    const char* GetClassName() const override { return "GFunctionModel"; }

    // --- Set-up ---
    // Every member to its default (the variable name looked up again), then
    // ResetCoefficients.
    void Initialize();
    // Deletes the expression tree and the derivative trees.
    void DeleteTrees();
    void Reset();
    // A built-in type; power is the fixed exponent of types 7 and 10.
    void SetFunctionType(int type, double power, const std::wstring& variableName);
    // A user expression in the model's variable (variableName is taken first
    // when useVariableName). A text that does not parse leaves no tree.
    void SetUserEquation(const std::wstring& equation, const std::wstring& variableName,
                         bool useVariableName);
    // The type with its count, flags, iteration limit and coefficient tags;
    // resets the coefficients, and in a data set renames the model after its
    // equation (broadcasting 91).
    void SetModelType(int type);
    int GetModelType() const { return mModelType; }
    // Takes the parsed user expression over (null is allowed).
    void SetExpressionTree(GTreeNode* tree, const std::wstring& equation);
    // One partial-derivative tree per coefficient of the expression tree;
    // the coefficient count becomes the number of coefficients.
    void BuildDerivativeTrees();
    // coefficientCount entries: coefficient 1.0, fit flag 1, uncertainty 0.0.
    void ResetCoefficients();
    // NaN and infinite coefficients become 1.0.
    void SanitizeCoefficients();
    // The sine type's coefficients with a positive amplitude and frequency
    // and a phase in [0, 2 pi) (radians) or [0, 360) (degrees).
    void NormalizeSineCoefficients(bool radians);

    // --- Evaluation ---
    // The model's value at x: +infinity outside a built-in type's domain,
    // NaN when it cannot be computed (a failed user expression, a fit error,
    // an unknown type).
    double CalculateValue(double x);
    // The model's value at x and its partial derivative by each coefficient
    // (dyda[k] for a[k]) for the trial coefficients a, the callback of the
    // Levenberg-Marquardt kernel; ma is the caller's array length, not used.
    // x is taken as it stands (no time offset). Outside a built-in type's
    // domain the value is kFailedValue and the derivatives 1, so a fit goes
    // on; false (the kernel abandons its step) only when the sine's phase
    // exceeds 1e30, which sets the fit error.
    virtual bool CalculateValueAndDerivatives(double x, const double* a, double* y, double* dyda, int ma);
    // The slope at x from the model's values at the document's number of
    // derivative points on each side, dx apart. Always true.
    bool CalculateTangent(double x, double dx, double* slope);

    // --- Models linear in their coefficients ---
    // True, with the form, when the model's value is linear in its
    // coefficients: the proportional, linear, polynomial and fixed-power
    // types, and a user equation whose tree keeps every coefficient out of
    // functions, exponents, denominators and products with another. False
    // for every other model, which only a search can fit.
    bool GetLinearForm(SModelLinearForm* form) const;
    // A sum of terms at x; NaN where a power or an atom has no value.
    static long double EvaluateLinearTerms(const std::vector<SModelLinearTerm>& terms, double x);
    // A polynomial as its fit solved it, in u = (x - centre) / halfWidth:
    // the sum of powers[j] * u^j. While the coefficients stay those the fit
    // gave, the model's value is computed so: far from x = 0 (x in seconds
    // since 1970, a fifth degree) the terms of the user's coefficients
    // cancel each other past every digit a double holds, and the curve
    // would be noise. Not stored in documents; the next fit makes it again.
    void SetCentredForm(double centre, double halfWidth, const std::vector<double>& powers);
    bool HasCentredForm() const;

    // --- Names and texts ---
    std::wstring GetExpression() const { return mExpression; }
    std::wstring GetVariableName() const { return mVariableName; }
    std::vector<double> GetCoefficients() const { return mCoefficients; }
    // Shows the equation in another variable; coefficients named like it
    // are renamed in the tree.
    void SetVariableName(const std::wstring& name);
    // Stores the equation (written in the model's variable) in the default one.
    void SetExpression(const std::wstring& equation);
    // The equation as the model shows it (compact: "At" for "A*t"), the time
    // offset by name or as a number; without a tree the stored expression.
    std::wstring GetEquationString(bool compact, bool offsetAsName) const;
    // The type's short name; the text of ZUZI_FIT for a type without one.
    std::wstring GetShortName() const;
    // The coefficient names of the tree with their tags; empty without a tree.
    std::vector<std::wstring> GetParameterNames() const;
    // One text per coefficient, in decimal places or significant figures,
    // with " +/- " and the uncertainty when asked.
    std::vector<std::wstring> GetCoefficientStrings(int precision, bool decimalPlaces,
                                                    bool withUncertainty) const;

    // --- Static name helpers ---
    // Renames coefficient names that clash with the variable, gives the
    // tree's coefficients the names and its variable nodes the variable.
    static void FixCoefficientAndVariableConflict(GTreeNode* tree, std::vector<std::wstring>& names,
                                                  const std::wstring& variableName);
    // A name equal to the variable gets the smallest number suffix that no
    // other name has.
    static void RenameConflictingCoefficients(std::vector<std::wstring>& names,
                                              const std::wstring& variableName);
    static void RenameVariableNodes(GTreeNode* tree, const std::wstring& variableName);
    // An equation in the default variable written in another one, for
    // display; empty when it does not parse.
    static std::wstring SubstituteVariable(const std::wstring& equation, const std::wstring& variableName);
    // The reverse: an equation in the variable written in the default one;
    // empty when it does not parse.
    static std::wstring RestoreDefaultVariable(const std::wstring& equation,
                                               const std::wstring& variableName);
    // A one-character variable multiplied by a single letter or digit loses
    // its "*" (A*t becomes At; 12*t and function names stay).
    static std::wstring FormatEquationForDisplay(const std::wstring& equation,
                                                 const std::wstring& variableName);

    // --- The rest of the model's state ---
    unsigned GetCoefficientCount() const { return static_cast<unsigned>(mCoefficientCount); }
    // Taken as given; the fit machinery keeps them at the coefficient count.
    void SetCoefficients(const std::vector<double>& coefficients) { mCoefficients = coefficients; }
    std::vector<double> GetUncertainties() const { return mUncertainties; }
    void SetUncertainties(const std::vector<double>& uncertainties) { mUncertainties = uncertainties; }
    std::vector<int> GetFitFlags() const { return mFitFlags; }
    void SetFitFlags(const std::vector<int>& flags) { mFitFlags = flags; }
    std::vector<std::wstring> GetStoredParameterNames() const { return mParameterNames; }
    void SetStoredParameterNames(const std::vector<std::wstring>& names) { mParameterNames = names; }
    std::vector<std::wstring> GetCoefficientTags() const { return mCoefficientTags; }
    const GTreeNode* GetExpressionTree() const { return mExpressionTree; }
    std::size_t GetDerivativeTreeCount() const { return mDerivativeTrees.size(); }
    bool GetLinear() const { return mLinear; }
    void SetLinear(bool linear) { mLinear = linear; }
    double GetPower() const { return mPower; }
    double GetDegree() const { return mDegree; }
    void SetDegree(double degree) { mDegree = degree; }
    int GetInvalidDataFlags() const { return mInvalidDataFlags; }
    void SetInvalidDataFlags(int flags) { mInvalidDataFlags = flags; }
    int GetFitErrorCode() const { return mFitErrorCode; }
    void SetFitErrorCode(int code) { mFitErrorCode = code; }
    bool IsInitialized() const { return mInitialized; }
    int GetFitIterationLimit() const { return mFitIterationLimit; }
    bool GetTimeOffsetOn() const { return mTimeOffsetOn; }
    void SetTimeOffsetOn(bool on) { mTimeOffsetOn = on; }
    double GetTimeOffset() const { return mTimeOffset; }
    void SetTimeOffset(double offset) { mTimeOffset = offset; }

    // --- Objects and documents ---
    // 551 writes the model to the stream in data; the rest goes to the base.
    int Message(int message, void* data) override;
    // Its FunctionModel element; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

protected:
    // Partial derivative k of the user expression at x into value; throws
    // what the evaluation of its tree throws. A seam for tests.
    virtual void EvaluateDerivativeTree(std::size_t k, double x, const std::vector<double>& coefficients,
                                        double* value) const;

private:
    // Parses the stored expression in the default variable into the tree and
    // its derivatives; a model whose expression does not parse deletes itself.
    void ReparseExpression();
    // The coefficients, uncertainties, fit flags and tags brought to the
    // coefficient count (1.0, 0.0, 1 and "" for the entries added).
    void FitVectorsToCount();
    // The stored numbers of a coefficient list: its count, then at most that
    // many numbers, as many as the text holds; non-finite ones become
    // nonFinite.
    static std::vector<double> ReadNumberList(std::wstring text, double nonFinite);
    void WriteNumberList(std::wostream& stream, int tag, const std::vector<double>& values) const;
    // The coefficient, or NaN past the vector.
    double Coefficient(std::size_t k) const;

    bool mLinear = false;
    int mModelType = kNoType;
    int mCoefficientCount = 1;
    std::vector<double> mCoefficients;
    std::vector<double> mUncertainties;
    std::vector<std::wstring> mParameterNames;
    std::vector<std::wstring> mCoefficientTags;
    std::wstring mExpression;
    std::wstring mVariableName;
    std::vector<GTreeNode*> mDerivativeTrees;
    GTreeNode* mExpressionTree = nullptr;
    std::vector<int> mFitFlags;
    double mPower = 1.0;
    double mDegree = 1.0;
    int mInvalidDataFlags = 0;
    int mFitErrorCode = 0;
    bool mInitialized = false;
    int mFitIterationLimit = 100;
    bool mTimeOffsetOn = false;
    double mTimeOffset = 0.0;
    // SetCentredForm's, with the coefficients it holds for.
    double mCentre = 0.0;
    double mHalfWidth = 1.0;
    std::vector<double> mCentredPowers;
    std::vector<double> mCentredCoefficients;
};
