/*
 * Runs the suite with one Java VM registered around all tests.
 */
#include <gtest/gtest.h>

#include "support/Jvm.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new jnitest::JvmEnvironment);
    return RUN_ALL_TESTS();
}
