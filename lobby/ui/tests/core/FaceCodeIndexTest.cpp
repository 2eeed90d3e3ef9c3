// Face codes: the lead-byte index and the split of chat text into runs.
#include <gtest/gtest.h>

#include "ui/core/FaceCodeIndex.h"

namespace {

std::string Describe(const std::vector<stFaceRun>& runs)
{
    std::string out;
    for (const stFaceRun& run : runs)
        out += run.nType == SEGMENT_FACE ? "[" + std::to_string(run.nFace) + ":" + run.strText + "]" : run.strText + "|";
    return out;
}

class FaceCodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        index.Build({{"/a", ""}, {"/ab", "#x"}, {"#y", "/c"}, {"::", ""}, {"\xB0\xA1", ""}});
    }
    CFaceCodeIndex index;
};

TEST_F(FaceCodes, GroupsFollowTheFirstOccurrenceOfEachLeadByte)
{
    EXPECT_EQ(index.LeadChars(), std::string("/#:\xB0"));
    ASSERT_EQ(index.Groups().size(), 4u);
    EXPECT_EQ(index.Groups()[0].arrIndex, (std::vector<int32_t>{0, 1, 2}));  // "/c" is face 2's second code
    EXPECT_EQ(index.Groups()[1].arrIndex, (std::vector<int32_t>{1, 2}));
}

TEST_F(FaceCodes, SplitsTextIntoRuns)
{
    struct Case
    {
        const char* text;
        const char* runs;
    } cases[] = {
        {"", ""},
        {"/", "/|"},                         // one byte: one text run
        {"hello", "hello|"},
        {"hi/a", "hi|[0:/a]"},
        {"/ab", "[0:/a]b|"},                 // the shorter code listed first wins
        {"x#xy/c", "x|[1:#x]y|[2:/c]"},       // second codes match too
        {"a:", "a:|"},
        {"::", "[3:::]"},
        {"ab:", "ab:|"},                     // a code is tried only up to the second-to-last byte
        {"\xC4\xE3\xB0\xA1!", "\xC4\xE3|[4:\xB0\xA1]!|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(index.SplitText(c.text)), c.runs) << c.text;
}

TEST(FaceCodesEmpty, NoFacesGiveOneTextRun)
{
    CFaceCodeIndex index;
    index.Build({});
    EXPECT_TRUE(index.LeadChars().empty());
    EXPECT_EQ(Describe(index.SplitText("/a text")), "/a text|");
}

}  // namespace
