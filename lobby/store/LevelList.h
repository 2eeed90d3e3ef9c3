// A table of level titles: the title of a score (or of a game-coin balance)
// is the name of the first row whose upper bound lies above it. Read with
// TinyXML from rank.xml or coinrank.xml. No Win32 here, so it is also built
// natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPackage;

struct stLevelInfo
{
    int32_t max_score = INT32_MAX;  // upper bound of the row
    std::string name;              // GB2312 bytes of the file
};

class CLevelList
{
public:
    virtual ~CLevelList() = default;

    // The "rank" rows of the file's root, ordered by max_score (equal bounds
    // in file order). FALSE when the file cannot be read or has no root (the
    // rows stay as they were) or a row has no name (the rows before it stay).
    bool Load(const std::string& path);
    // "普通" while the table is empty.
    std::string GetTitle(int32_t score) const;

    const std::vector<stLevelInfo>& Rows() const { return m_rows; }

private:
    std::vector<stLevelInfo> m_rows;
};

// The row count, then per row max_score and the name.
CPackage& WriteLevelList(CPackage& package, const CLevelList& levels);
