// The "User Parameters" dialog: the document's math constants five rows at a
// time with a scroll bar. Constants are added, deleted and edited in place on
// the list it is given (the factory's copy); OK is refused until every
// constant has a valid, unique name, a value and a positive increment.
#pragma once

#include "GXPlatformDlg.h"

#include <array>
#include <string>
#include <vector>

struct SMathConstant;

class GEditMathConstantsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2945,
        kVisibleRows = 5,
        kAddID = 1895,
        kScrollBarID = 1921,
        kHelpTopic = 115
    };
    // The columns of a row, in the order of its control ids.
    enum Column : int
    {
        kName,
        kValue,
        kUnits,
        kSymbolButton,
        kPlaces,
        kIncrement,
        kEditable,
        kDelete,
        kColumns
    };
    using Row = std::array<int, kColumns>;
    static const std::array<Row, kVisibleRows>& GetRowControls();

    GEditMathConstantsDlg() = default;
    ~GEditMathConstantsDlg() override = default;

    // The list is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, std::vector<SMathConstant>* constants);
    bool OnOK() override;
    void OnHelp() override;

    void OnAdd();
    void OnDelete(int row);
    // The scroll bar moved.
    void OnScroll();
    void OnPlaces(int row);
    // Text changes count only while their control has the focus, so that
    // the rows' own filling is not read back.
    void OnNameChange(int row);
    void OnValueChange(int row);
    void OnUnitsChange(int row);
    void OnIncrementChange(int row);
    void OnEditable(int row);

    // A letter, then letters, digits and "_"; a name starting with "z" needs
    // a letter after it.
    static bool IsValidConstantName(const std::wstring& name);
    int GetFirstVisible() const { return mFirstVisible; }

private:
    void ReadRows();
    void ShowRows();
    void UpdateScrollBar();
    // The constant a row shows; null for an empty row.
    SMathConstant* ConstantOfRow(int row);
    // The built-in pi stays first and cannot be deleted.
    bool IsDeletable(std::size_t index) const;
    // The text of the row's control when it has the focus.
    bool FocusedText(int row, Column column, std::wstring* text);

    std::vector<SMathConstant>* mConstants = nullptr;
    int mFirstVisible = 0;
    std::array<Row, kVisibleRows> mRows{};
};
