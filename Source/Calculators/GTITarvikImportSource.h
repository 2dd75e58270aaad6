// The source of a Tarvik that collected on its own, read directly from the
// computer (type 24, machine id 254). It answers the CBL 2's numeric
// commands, so everything but the transport is the CBL 2 source's: a command
// goes out as the text line "s{...}" after an empty "s", its answer is asked
// for with "g" and comes back as numbers in braces, or as a quoted label.
#pragma once

#include "GTICalculatorSourceCBL2.h"

class GTITarvikImportSource : public GTICalculatorSourceCBL2
{
public:
    static constexpr int kSourceType = 24;
    // The pause after each line written and between polls for the answer;
    // an answer is over after this many polls that found nothing.
    static constexpr unsigned kLinePauseMs = 75;
    static constexpr int kEmptyPolls = 10;
    static constexpr int kReadPiece = 1024;

    explicit GTITarvikImportSource(GStdObject* parent);
    ~GTITarvikImportSource() override;

    const char* GetClassName() const override { return "GTITarvikImportSource"; }
    // Opens the serial port at 38400 baud, 8N1 (or the Tarvik's USB
    // transport as it is); no link detection.
    int InitDevice(const GPortRef* portRef) override;

    int SendCBL2Command(const std::vector<double>& command) override;
    int GetCBL2Response(std::vector<double>& values, std::string* label = nullptr) override;
    int RequestCBL2Response() override;

private:
    // Writes the text and pauses; the write's result.
    int WriteLine(const std::string& text);
};
