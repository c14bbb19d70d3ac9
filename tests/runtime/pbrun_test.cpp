#include "runtime/pbrun.h"

#include <gtest/gtest.h>

TEST(PbRun, Placeholder) { SUCCEED(); }
