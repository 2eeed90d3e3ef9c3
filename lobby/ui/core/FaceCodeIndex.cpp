/*
 * Finds face codes in a text by looking up each byte among the known lead bytes and trying only
 * that group's codes. Build fills three members in step: m_strLeadChars[g] is the lead byte of
 * m_arrCodeGroups[g], whose numbers index m_arrFaces. SplitText only reads them; with nothing
 * indexed, a text comes back as one plain run.
 */
#include "ui/core/FaceCodeIndex.h"

void CFaceCodeIndex::Clear()
{
    m_arrFaces.clear();
    m_strLeadChars.clear();
    m_arrCodeGroups.clear();
}

void CFaceCodeIndex::Build(const std::vector<stFaceCodes>& faces)
{
    Clear();
    m_arrFaces = faces;
    // Codes are emptied in this copy once indexed; m_arrFaces keeps them whole for matching.
    std::vector<stFaceCodes> work = faces;
    // Each round takes the lead byte of the first code still unindexed.
    for (;;) {
        const std::string* next = nullptr;
        for (const stFaceCodes& face : work) {
            next = !face.strCode.empty() ? &face.strCode : (!face.strCode2.empty() ? &face.strCode2 : nullptr);
            if (next)
                break;
        }
        if (!next)
            break;
        // Each round empties at least the code that gave the lead byte, so the loop ends.
        IndexFaceCodes(work, (*next)[0]);
    }
    for (const stFaceCodeGroup& group : m_arrCodeGroups)
        m_strLeadChars += group.chLead;
}

void CFaceCodeIndex::IndexFaceCodes(std::vector<stFaceCodes>& work, char lead)
{
    stFaceCodeGroup group;
    group.chLead = lead;
    for (size_t i = 0; i < work.size(); ++i) {
        for (std::string* code : {&work[i].strCode, &work[i].strCode2}) {
            if (!code->empty() && (*code)[0] == lead) {
                code->clear();
                group.arrIndex.push_back(static_cast<int32_t>(i));
            }
        }
    }
    m_arrCodeGroups.push_back(std::move(group));
}

std::vector<stFaceRun> CFaceCodeIndex::SplitText(const std::string& text) const
{
    std::vector<stFaceRun> runs;
    const size_t length = text.size();
    size_t last = 0;
    auto matches = [&](const std::string& code, size_t at) {
        return !code.empty() && text.compare(at, code.size(), code) == 0 && at + code.size() <= length;
    };
    // Bytes from last to p are plain text not yet stored. With "/a" as a code of face 3, "hi/a!"
    // gives "hi", face 3 with "/a", then "!".
    for (size_t p = 0; length >= 2 && p + 2 <= length;) {
        const size_t group = m_strLeadChars.find(text[p]);
        int face = -1;
        const std::string* matched = nullptr;
        if (group != std::string::npos) {
            for (int32_t index : m_arrCodeGroups[group].arrIndex) {
                const stFaceCodes& codes = m_arrFaces[index];
                if (matches(codes.strCode, p))
                    matched = &codes.strCode;
                else if (matches(codes.strCode2, p))
                    matched = &codes.strCode2;
                if (matched) {
                    face = index;
                    break;
                }
            }
        }
        if (!matched) {
            ++p;
            continue;
        }
        if (last < p)
            runs.push_back({SEGMENT_TEXT, text.substr(last, p - last), -1});
        runs.push_back({SEGMENT_FACE, *matched, face});
        p += matched->size();
        last = p;
    }
    if (last < length)
        runs.push_back({SEGMENT_TEXT, text.substr(last), -1});
    return runs;
}
