/*
 * Integer arithmetic for placing a window and scaling its layout.
 */
#include "Placement.h"

#include <algorithm>

POINT DesktopCenter(const RECT& virtualScreen, SIZE window)
{
    const LONG width = virtualScreen.right - virtualScreen.left;
    const LONG height = virtualScreen.bottom - virtualScreen.top;
    // The virtual screen's left can be negative: from -1280 to 1920, a window 800 wide starts at
    // 1600 - 1280 - 400 = -80.
    return {std::max(virtualScreen.left, width / 2 + virtualScreen.left - window.cx / 2),
            std::max(virtualScreen.top, height / 2 + virtualScreen.top - window.cy / 2)};
}

int ScaleToTextHeight(int length, int measuredHeight, int designHeight)
{
    return measuredHeight == designHeight ? length : MulDiv(length, measuredHeight, designHeight);
}
