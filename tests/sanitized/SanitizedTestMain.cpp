/*
 * Runs the GoogleTest tests, having first handed them the picture folder and variant range given
 * on the command line.
 */
#include "frame/JpegDecoderTest.h"

#include <gtest/gtest.h>

#include <string>

// sanitized_tests PICTURE_FOLDER [FIRST_VARIANT VARIANTS]
int main(int argc, char** argv)
{
    // Takes GoogleTest's own flags out of argv, so the positions below count only the remaining
    // arguments.
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        PictureTests().folder = argv[1];
    if (argc > 3) {
        PictureTests().firstVariant = std::stoi(argv[2]);
        PictureTests().variants = std::stoi(argv[3]);
    }
    return RUN_ALL_TESTS();
}
