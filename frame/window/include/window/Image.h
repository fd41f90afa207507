#pragma once

#include "window/Control.h"
#include "window/JpegImage.h"

// The picture of the program's resources that the settings name, drawn at the control's size
// (see TJPEGImage). A picture that cannot be shown leaves the control empty.
class TImage : public TControl {
public:
    TImage(const TComponentSettings& settings, const TControlPlace& place);
    std::exception_ptr LoadFailure() const noexcept override { return loadFailure_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void Paint() noexcept;

    TJPEGImage picture_;
    std::exception_ptr loadFailure_;
};
