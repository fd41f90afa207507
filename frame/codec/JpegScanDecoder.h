#pragma once

#include "JpegBlockSink.h"
#include "JpegCoefficients.h"
#include "JpegEntropy.h"
#include "JpegFailure.h"
#include "JpegFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Decodes one scan's entropy-coded data, block by block in the scan's order, with its restart
// intervals and, in a progressive scan, its end-of-band runs.
class JpegScanDecoder {
public:
    JpegScanDecoder(std::span<const std::uint8_t> data, const JpegFrame& frame, JpegScan& scan);

    // The picture's one scan: each block goes to the sink as it is decoded (without a sink,
    // nothing is made of it). Gives false where the sink wants no more.
    bool DecodeTo(JpegBlockSink* sink);
    // Any other scan: its bits of each block's coefficients, into those kept.
    void DecodeInto(JpegCoefficients& coefficients);
    // Where the bytes that the scan did not read start.
    std::size_t Position() const { return bits_->Position(); }

private:
    template <typename BlockHandler>
    void DecodeUnitRow(int unitRow, const BlockHandler& block);
    // Where the data starts again, with the predictions and the run of empty bands undone: at the
    // scan's start and after each restart marker.
    void ResetAt(std::size_t position)
    {
        bits_.emplace(data_, position);
        for (JpegScanComponent& component : scan_.components)
            component.dcPredictor = 0;
        endOfBands_ = 0;
        restartsLeft_ = frame_.restartInterval;
    }
    void CountRestart()
    {
        if (frame_.restartInterval == 0)
            return;
        if (restartsLeft_ == 0) {
            std::size_t at = JpegMarkerAfter(data_, bits_->Position()) + 1;
            while (at < data_.size() && data_[at] == 0xFF)
                ++at;
            if (at >= data_.size() || data_[at] < 0xD0 || data_[at] > 0xD7)
                FailJpeg();
            ResetAt(at + 1);
        }
        --restartsLeft_;
    }
    int DecodeBlock(JpegScanComponent& component, JpegBlock& coefficients);
    void DecodeDcBits(JpegScanComponent& component, JpegBlock& coefficients);
    void DecodeFirstBands(const JpegScanComponent& component, JpegBlock& coefficients);
    void RefineBands(const JpegScanComponent& component, JpegBlock& coefficients);

    std::span<const std::uint8_t> data_;
    const JpegFrame& frame_;
    JpegScan& scan_;
    std::optional<JpegBits> bits_;
    int restartsLeft_ = 0;
    int endOfBands_ = 0;
};
