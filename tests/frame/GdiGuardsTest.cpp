/*
 * Checks on a memory device context that SelectedObject selects a font for its scope and then
 * restores the previous one.
 */
#include "win32/GdiGuards.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectedObject, SelectsTheObjectAndPutsBackTheOneSelectedBefore)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc);
    UniqueFont before(CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    UniqueFont selected(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"System"));
    const HGDIOBJ original = SelectObject(dc, before.get());
    {
        SelectedObject guard(dc, selected.get());
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), selected.get());
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before.get());
    // Puts the context's first font back before deleting it, so neither test font is still
    // selected when its UniqueFont goes out of scope.
    SelectObject(dc, original);
    DeleteDC(dc);
}

} // namespace
