// The sound buffers of map objects, on the engine's DirectSound device.
#include <new>

#include "GUI/MAP/Objects/MapObject.h"
#include "Sound/SoundSlots.h"

bool CMapObject::LoadSound(const char*, int count)
{
    // Freed before the count is checked, so a negative count or a failed allocation leaves the
    // object with no buffers and a count of 0, not with its old set.
    FreeSounds();
    if (count < 0)
        return false;
    m_pSoundBuffers = new (std::nothrow) DxSoundBuffer[count];
    if (!m_pSoundBuffers)
        return false;
    m_nSoundCount = count;
    for (int i = 0; i < count; ++i)
        m_pSoundBuffers[i].Initialize(AfxGetSound());
    return true;
}

void CMapObject::FreeSounds()
{
    delete[] m_pSoundBuffers;
    m_pSoundBuffers = nullptr;
    m_nSoundCount = 0;
}
