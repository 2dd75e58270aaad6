// The window that drives a handheld Solvanta's built-in signal generator, as
// a function generator (mode 1) or a power amplifier (mode 2). Its faces,
// records and commands come with the function generator's window; for now
// it keeps its source and its mode.
#pragma once

class ZIVASolvantaSource;

class GFunctionGeneratorWindow
{
public:
    explicit GFunctionGeneratorWindow(ZIVASolvantaSource* source);
    virtual ~GFunctionGeneratorWindow();
    GFunctionGeneratorWindow(const GFunctionGeneratorWindow&) = delete;
    GFunctionGeneratorWindow& operator=(const GFunctionGeneratorWindow&) = delete;

    // 0 hidden, 1 function generator, 2 power amplifier.
    virtual void ChangeMode(int mode);
    int GetMode() const { return mMode; }
    ZIVASolvantaSource* GetSource() const { return mSource; }

private:
    ZIVASolvantaSource* mSource;
    int mMode = 0;
};
