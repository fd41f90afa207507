/*
 * Runs the tests after taking the picture folder, first variant and variant count from the
 * arguments GoogleTest leaves.
 */
#include "frame/JpegDecoderTest.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        PictureTests().folder = FromCommandLine(argv[1]);
    if (argc > 3) {
        PictureTests().firstVariant = std::stoi(argv[2]);
        PictureTests().variants = std::stoi(argv[3]);
    }
    return RUN_ALL_TESTS();
}
