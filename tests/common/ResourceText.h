/*
 * Names the string-table entry that ResourceTextTest.cpp loads both wide and narrow.
 */
#pragma once
#define IDS_TEST_TITLE 133
