#pragma once

// Which of a game pad's buttons confirm and start, by its maker's layout: a pad numbers its
// buttons as its maker laid them out, so button 1 is A on one pad and Square on another.

// What raw input tells of a pad, as far as its layout goes.
struct PadIdentity {
    unsigned short vendor = 0, product = 0;
    unsigned buttons = 0;                 // how many buttons it has, numbered from 1
    bool z = false, rz = false;           // whether it has a Z and an Rz axis
    long hatMinimum = 0, hatMaximum = -1; // its hat's logical range; none where it ends before it starts
};

// A pad's confirm and start buttons, each 0 where the pad has none that the launcher can tell.
struct PadButtons {
    unsigned short confirm = 0, start = 0;
};

PadButtons PadButtonsOf(const PadIdentity& pad);
