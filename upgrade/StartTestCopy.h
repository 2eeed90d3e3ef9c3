// The copy of its own program that the agent starts after moving each
// package in, to see that the program still starts (PackageApply.cpp). The
// copy gets the empty command line it always got; what marks it is a
// variable in its environment. A marked copy ends at once, whether an agent
// runs or not, and takes no lock: if the agent that started it ended in the
// meantime, an unmarked copy would win the one-agent check and go on as an
// agent of no component, holding the lock that every later agent stops at.
#pragma once

#include <string>

// True in a copy started for the start test.
bool IsStartTestCopy();

// The agent's environment with the mark added, for the copy's start.
std::wstring StartTestCopyEnvironment();
