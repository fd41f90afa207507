#pragma once

#include "JpegCoefficients.h"

// Where the blocks of a picture's one scan go as they are decoded, a unit row at a time.
class JpegBlockSink {
public:
    // Where the next block's coefficients are decoded into: all zero.
    virtual JpegBlock& Coefficients() = 0;
    // The block just decoded into Coefficients(), of unit row unitRow, whose coefficients lie no
    // further than zig-zag place `last`.
    virtual void Block(int component, int blockRow, int blockColumn, int unitRow, int last) = 0;
    // Every block of unit row unitRow has come. Gives whether more are wanted.
    virtual bool UnitRowDone(int unitRow) = 0;

protected:
    ~JpegBlockSink() = default;
};
