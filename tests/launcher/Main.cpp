/*
 * Starts the tests; GoogleTest first takes its own flags out of argv, so SetPrograms sees what is
 * left.
 */
#include "support/TestPaths.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetPrograms(argc, argv);
    return RUN_ALL_TESTS();
}
