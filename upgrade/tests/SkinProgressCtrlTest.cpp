// The agent's progress bar keeps its own range and position and fills from
// the left only while the position lies above the lower bound and within
// the upper one.
#include <gtest/gtest.h>

#include "SkinProgressCtrl.h"

namespace {

TEST(SkinProgressCtrl, FillWidthFollowsTheKeptValues)
{
    CSkinProgressCtrl progress;
    progress.SetRange(0, 200);
    EXPECT_EQ(progress.GetPos(), 0);
    EXPECT_EQ(progress.FillWidth(400), 0);  // position at the lower bound: white only
    progress.SetPos(50);
    EXPECT_EQ(progress.FillWidth(400), 100);
    progress.SetPos(201);
    EXPECT_EQ(progress.FillWidth(400), 0);  // beyond the upper bound: white only
    progress.SetRange(10, 20);
    EXPECT_EQ(progress.GetPos(), 10);
    progress.SetPos(15);
    EXPECT_EQ(progress.FillWidth(200), 150);  // the fill counts from 0, not from the lower bound
}

} // namespace
