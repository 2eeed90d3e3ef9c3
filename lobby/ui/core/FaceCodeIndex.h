// The face codes of the lobby's chat text: an index of the codes by their
// first byte, and the split of a chat text into plain runs and faces.
// Texts are GB2312 bytes, matched byte by byte. No Win32 here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The codes of one face, as the face file gives them.
struct stFaceCodes
{
    std::string strCode;   // Context
    std::string strCode2;  // Context1, a second code of the same face
};

// The faces whose code or second code starts with one lead byte, in face
// order; a face with both codes starting with it is listed twice.
struct stFaceCodeGroup
{
    char chLead = 0;
    std::vector<int32_t> arrIndex;
};

enum enSegmentType : int32_t
{
    SEGMENT_TEXT = 1,
    SEGMENT_FACE = 14,
};

// One run of a split text: plain text, or one face with exactly the code
// that matched.
struct stFaceRun
{
    enSegmentType nType = SEGMENT_TEXT;
    std::string strText;
    int nFace = -1;  // index of the face for a face run
};

class CFaceCodeIndex
{
public:
    // Indexes the faces' codes: groups appear in the order in which their
    // lead bytes first occur, codes before second codes.
    void Build(const std::vector<stFaceCodes>& faces);
    void Clear();

    // Splits the text into runs. Codes are tried at each byte but the last;
    // the first code of the group that matches wins, without preferring a
    // longer one.
    std::vector<stFaceRun> SplitText(const std::string& text) const;

    const std::string& LeadChars() const { return m_strLeadChars; }
    const std::vector<stFaceCodeGroup>& Groups() const { return m_arrCodeGroups; }

private:
    // Moves every code of `work` that starts with the lead byte into a new
    // group.
    void IndexFaceCodes(std::vector<stFaceCodes>& work, char lead);

    std::vector<stFaceCodes> m_arrFaces;
    std::string m_strLeadChars;
    std::vector<stFaceCodeGroup> m_arrCodeGroups;
};
