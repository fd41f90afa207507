/*
 * Holds one array of blocks for each component, row by row, so that successive scans can add to
 * the same coefficients. The size is fixed at construction from the frame, whose components must
 * be complete by then.
 */
#pragma once

#include "JpegFailure.h"
#include "JpegFrame.h"

#include <cstddef>
#include <new>
#include <vector>

// Every block's coefficients of a picture that comes in several scans, kept until its last.
class JpegCoefficients {
public:
    explicit JpegCoefficients(const JpegFrame& frame) : components_(frame.components)
    {
        try {
            // Resizing zeroes the new blocks, so a coefficient that no scan sends stays 0.
            blocks_.resize(components_.size());
            for (std::size_t i = 0; i < blocks_.size(); ++i)
                blocks_[i].resize(static_cast<std::size_t>(components_[i].unitBlocksWide) *
                                  static_cast<std::size_t>(components_[i].unitBlocksHigh));
        } catch (const std::bad_alloc&) {
            RefuseJpeg("a JPEG too large for the memory at hand");
        }
    }

    JpegBlock& At(int component, int blockRow, int blockColumn)
    {
        return blocks_[static_cast<std::size_t>(component)][Offset(component, blockRow, blockColumn)];
    }
    const JpegBlock& At(int component, int blockRow, int blockColumn) const
    {
        return blocks_[static_cast<std::size_t>(component)][Offset(component, blockRow, blockColumn)];
    }

private:
    // Rows are as wide as whole units, padding blocks included: with unitBlocksWide 6, row 2,
    // column 3 is block 15. Nothing checks the range here.
    std::size_t Offset(int component, int blockRow, int blockColumn) const
    {
        const int blocksWide = components_[static_cast<std::size_t>(component)].unitBlocksWide;
        return static_cast<std::size_t>(blockRow) * static_cast<std::size_t>(blocksWide) +
               static_cast<std::size_t>(blockColumn);
    }

    // A reference, not a copy: the frame must outlive this object.
    const std::vector<JpegComponent>& components_;
    std::vector<std::vector<JpegBlock>> blocks_;
};
