// The handheld Solvanta's file browser and its command terminal. The
// browser's windows come with the handheld's file dialogs; until then the
// terminal does nothing.
#pragma once

class ZIVASolvantaSource;

class GSolvantaBrowser
{
public:
    // Opens the command terminal of the source's unit.
    static void RunTerminal(ZIVASolvantaSource* source);
};
