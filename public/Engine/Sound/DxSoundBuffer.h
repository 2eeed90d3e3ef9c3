// The sound effects: one static DirectSound buffer per WAV file name,
// loaded the first time the name is asked for. Load makes an entry
// current; Play plays the current one. One instance, made by
// AfxCreateSound over the CDXSound.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <vector>

#include "Engine/EngineApi.h"

class CDXSound;

struct stSoundEntry
{
    IDirectSoundBuffer* pBuffer;  // owned; null until loaded
    char szName[260];             // compared exactly
};

class ENGINE_API DxSoundBuffer
{
public:
    DxSoundBuffer() = default;
    DxSoundBuffer(const DxSoundBuffer&) = delete;
    DxSoundBuffer& operator=(const DxSoundBuffer&) = delete;
    ~DxSoundBuffer();

    void Initialize(CDXSound* sound) { m_pSound = sound; }

    // 1 when the name's entry exists or its file loaded (it becomes
    // current); 0 for a null name or a file that cannot be loaded (then no
    // entry is current).
    int Load(const char* name);
    // Plays the current sound from its position; flags 1 loops. Pan and
    // volume are hundredths of a decibel. 1 without playing while the sound
    // is switched off.
    int Play(unsigned long flags, int pan, int volume);
    // Stops every loaded sound and rewinds it.
    int Stop();
    void SetVolume(long volume);
    void SetPan(long pan);

    // The loaded entries in load order, and the current one's index (-1
    // for none).
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const stSoundEntry* GetEntry(int index) const { return m_entries.at(index); }
    int GetCurrentIndex() const { return m_nCurrent; }

private:
    bool FindOrAddEntry(const char* name);
    bool LoadCurrentFromFile();
    void RemoveEntry(size_t index);

    int m_nCurrent = -1;
    CDXSound* m_pSound = nullptr;
    std::vector<stSoundEntry*> m_entries;
};
