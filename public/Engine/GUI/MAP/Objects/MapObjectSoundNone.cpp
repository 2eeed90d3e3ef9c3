// The native build has no sound device: map objects get no sound buffers.
#include "GUI/MAP/Objects/MapObject.h"

bool CMapObject::LoadSound(const char*, int)
{
    return false;
}

void CMapObject::FreeSounds()
{
    m_nSoundCount = 0;
}
