// The avatar figures of the program folder's outshow\<number>\ folders,
// numbered without gaps from 0 to at most 49. Read once, on the first
// look-up, for the life of the program. User-interface thread only.
#pragma once

#include <map>
#include <memory>

#include "store/FigureInfo.h"

class CFigureList
{
public:
    virtual ~CFigureList() = default;

    // Null for a number without a figure.
    const stFigureInfo* GetFigure(int number);
    // The folder scan; FALSE when a broken config.xml stopped it.
    bool Load();

private:
    enum { MAX_FIGURES = 50 };

    std::map<int, std::unique_ptr<stFigureInfo>> m_figures;
    bool m_bLoaded = false;
};

// The program's one catalogue.
CFigureList& GetFigureList();
