/*
 * Stores and loads resources by id, using a DBF table for each resource's pack name and byte range
 * and an IDX that finds its row. Storing appends the bytes to a pack first and then writes the
 * row; loading goes from key to row to pack. Packs are opened on first use and stay open until the
 * store is destroyed.
 */
#include "Pack/QRes.h"

#include <cstring>
#include <vector>

#include "Engine/ErrorBox.h"
#include "Pack/Dbf.h"
#include "Pack/Idx.h"
#include "public/GbkText.h"

#define QRES_WHERE __FILE_NAME__, static_cast<long>(__LINE__)

QRES::QRES(const char* tableFile, const char* indexFile)
    : m_pDbf(new DBF(tableFile, 1)), m_pIdx(new IDX(indexFile, 1))
{
    if (!m_pDbf->SetOrderTo(m_pIdx, "ID"))
        ErrorBox("Could not set order.\n %s %ld", QRES_WHERE);
}

QRES::~QRES()
{
    delete m_pDbf;
    delete m_pIdx;
    engine::FreePacks(m_pOldest, m_pNewest);
}

bool QRES::RegistPack(const char* name, const char* path)
{
    return engine::RegisterPack(m_pOldest, m_pNewest, name, path);
}

pack* QRES::SeekPack(const char* name)
{
    if (pack* found = engine::FindPack(m_pNewest, name))
        return found;
    // A name not yet registered is also used as the path of the file to open.
    return RegistPack(name, name) ? engine::FindPack(m_pNewest, name) : nullptr;
}

bool QRES::KeyOf(const char* id, char* key) const
{
    const int length = m_pIdx->KeyLength();
    if (!id || !*id || length < 1 || static_cast<int>(std::strlen(id)) > length)
        return false;
    // Padding with blanks to the full key length makes the index's prefix search exact: with a
    // length of 10, "A1" gets eight blanks and so cannot match "A10". The caller's buffer must
    // hold 32 bytes.
    std::snprintf(key, 32, "%-*s", length, id);
    return true;
}

bool QRES::AddFileToPack(const char* file, const char* id, const char* packName, const char* extra)
{
    return engine::AddWholeFile(file, [&](unsigned char* data, long length) {
        return AddDataToPack(data, length, id, packName, extra);
    });
}

bool QRES::AddDataToPack(unsigned char* text, const char* id, const char* packName, const char* extra)
{
    return AddDataToPack(text, engine::TextLength(text), id, packName, extra);
}

bool QRES::AddDataToPack(unsigned char* data, long length, const char* id, const char* packName, const char*)
{
    if (!id || !*id || !packName || !*packName)
        return false;
    char key[32];
    // An id longer than the key could not be found again.
    if (!KeyOf(id, key))
        return false;
    pack* target = SeekPack(packName);
    if (!target)
    {
        ErrorBox("Not found Pack!\n %s %ld", QRES_WHERE);
        return false;
    }
    long start = 0;
    long end = 0;
    if (!engine::AppendToPack(target, data, length, start, end))
        return false;

    // A known id keeps its row, which is pointed at the newly appended range; the old bytes stay
    // in the pack.
    const bool isNew = !m_pDbf->Seek(key);
    if (isNew && !m_pDbf->AppendBlank())
        return false;
    if (!m_pDbf->Write("ID", id) || !m_pDbf->Write("PACKNAME", packName) ||
        !m_pDbf->Write("START", static_cast<double>(start)) || !m_pDbf->Write("END", static_cast<double>(end)))
        return false;
    // The index entry comes after the fields are written, since the key is the record's ID. A
    // known id has its entry already.
    if (isNew && !m_pDbf->IdxInsert())
    {
        ErrorBox("Resource idx insert error!\n %s %ld", QRES_WHERE);
        return false;
    }
    return true;
}

int QRES::LoadData(unsigned char*& buffer, const char* id)
{
    char key[32];
    if (!KeyOf(id, key) || !m_pDbf->Seek(key))
        return 0;
    // The table may come from elsewhere: the name's buffer follows its field.
    const DBFFIELD* nameField = m_pDbf->Field(m_pDbf->FieldNo("PACKNAME"));
    std::vector<char> packNameText(nameField ? nameField->nLength + 1 : 1, '\0');
    char* packName = packNameText.data();
    long start = 0;
    long end = 0;
    if (!m_pDbf->Read(packName, "PACKNAME") || !m_pDbf->Read(start, "START") || !m_pDbf->Read(end, "END"))
        return 0;
    // DBF text fields are padded with blanks, which would make the exact name comparison in
    // FindPack fail.
    TrimRight(packName);
    if (start < 0 || end < start)
    {
        ErrorBox("Bad resource range of %s!\n %s %ld", id, QRES_WHERE);
        return 0;
    }
    pack* source = SeekPack(packName);
    if (!source)
    {
        ErrorBox("Not found Pack!\n %s %ld", QRES_WHERE);
        return 0;
    }
    return engine::LoadFromPack(source, start, end, buffer, id);
}

bool QRES::ImageLoad(unsigned char*& buffer, const char* id)
{
    // LoadData's count includes the added NUL, so an empty resource gives 1 and counts as loaded.
    return LoadData(buffer, id) != 0;
}
