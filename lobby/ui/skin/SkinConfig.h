// A skin file read into tables: the main window's normal size, the skin
// colours (SkinColours.h) and the entries that windows look up by control id
// or by number. Files are XML with the root DlgConfig and values in element
// texts; they are only read.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/chat/ChatTextWriter.h"
#include "ui/chat/PhraseFile.h"
#include "ui/skin/SkinRecords.h"

class CXmlNode;

class CSkinConfig
{
public:
    // bLoadFaces marks the scene-skin instance, which also carries the faces
    // and quick-chat phrases.
    explicit CSkinConfig(BOOL bLoadFaces = FALSE);
    virtual ~CSkinConfig();
    CSkinConfig(const CSkinConfig&) = delete;
    CSkinConfig& operator=(const CSkinConfig&) = delete;

    // Reads one skin file into the instance, adding to its tables. TRUE when
    // the file loaded and its root is DlgConfig.
    BOOL LoadSkinXml(const std::string& path);
    // Registers a Unit number of the skin file and the control id it stands
    // for; must precede LoadSkinXml. Units without a pair are dropped.
    void AddUnitIdMap(int unit, int controlId);
    // The control id of the first pair of the unit number; -1 when none.
    int MapUnitId(int unit) const;
    // Deletes every bitmap and empties the tables, the unit-id map and the
    // phrase table.
    void FreeAll();
    // Writes a chat text with faces into a rich edit; the pictures count
    // toward this instance.
    void InsertFaceText(const stFaceTextArgs& args) { m_chatWriter.InsertFaceText(args); }
    static void SetRichEditCharFormat(CRichEditCtrlEx* richEdit, const CChatTextFormat* format)
    {
        CChatTextWriter::SetRichEditCharFormat(richEdit, format);
    }
    // The quick-chat phrases of the scene skin (config\phrase.xml).
    BOOL LoadPhrases(const std::string& path) { return ::LoadPhrases(*this, path); }
    BOOL SavePhrases(const std::string& path, const std::string (&texts)[PHRASE_SLOTS])
    {
        return ::SavePhrases(*this, path, texts);
    }

    COLORREF m_clrBkgnd = 0;
    CFaceStore m_faces;          // empty unless built with faces
    CChatTextFormat m_fmtChat;   // the default chat text format
    CChatTextWriter m_chatWriter{m_faces};
    BOOL m_bLoadFaces;
    int m_nWidthNormal = 800;
    int m_nHeightNormal = 543;

    std::map<int, stSkinUnit> m_mapControlUnit;   // by ID as written
    std::map<int, stSkinBkUnit> m_mapDlgBKUnit;   // 1..N in document order
    std::map<int, stSkinBkUnit> m_mapDlgCenterUnit;  // 1..N in document order
    std::map<int, stSkinUnit> m_mapUnit;          // by mapped control id
    std::map<int, stSkinControl> m_mapControl;    // by ID
    std::vector<std::pair<int, int>> m_arrUnitIdMap;  // (unit number, control id)
    std::map<int, std::string> m_mapPhrases;

private:
    void ReadColours(const CXmlNode& root);
    void ReadUnits(const CXmlNode& root, const char* name, bool mapIds, std::map<int, stSkinUnit>& table);
    void ReadBkUnits(const CXmlNode& root, const char* name, std::map<int, stSkinBkUnit>& table);
    void ReadControls(const CXmlNode& root);

    std::string m_strFolder;  // of the file being read, for its bitmap names
};

// The scene-skin instance, which the main window makes; null before.
extern CSkinConfig* g_pSkinConfig;
