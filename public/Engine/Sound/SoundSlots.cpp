/*
 * Owns the sound device, the effect buffers and the music as three global pointers, each null
 * until its create function has run and again after its free function.
 */
#include "Sound/SoundSlots.h"

#include <new>

#include "Engine/ErrorBox.h"

namespace {

CDXSound* g_pSound = nullptr;
DxSoundBuffer* g_pSoundBuffer = nullptr;
CMusic* g_pMusic = nullptr;

}  // namespace

bool AfxCreateSound(HWND window)
{
    g_pSound = new (std::nothrow) CDXSound;
    if (!g_pSound || !g_pSound->Create(window))
    {
        delete g_pSound;
        g_pSound = nullptr;
        return false;
    }
    g_pSoundBuffer = new (std::nothrow) DxSoundBuffer;
    if (!g_pSoundBuffer)
    {
        // The device pointer stays set here, so AfxGetSound can return a device while
        // AfxGetSoundBuffer returns null.
        ErrorBox("不能初始化音效数据区！");
        return false;
    }
    g_pSoundBuffer->Initialize(g_pSound);
    return true;
}

CDXSound* AfxGetSound()
{
    return g_pSound;
}

DxSoundBuffer* AfxGetSoundBuffer()
{
    return g_pSoundBuffer;
}

bool AfxCreateMusic(HWND window)
{
    delete g_pMusic;
    g_pMusic = new (std::nothrow) CMusic(window);
    if (!g_pMusic)
    {
        ErrorBox("不能初始化音乐！");
        return false;
    }
    return true;
}

CMusic* AfxGetMusic()
{
    return g_pMusic;
}

namespace engine {

void FreeMusic()
{
    delete g_pMusic;
    g_pMusic = nullptr;
}

void FreeSound()
{
    // The buffers go first: they were created from the device and hold a pointer to its object.
    delete g_pSoundBuffer;
    g_pSoundBuffer = nullptr;
    delete g_pSound;
    g_pSound = nullptr;
}

}  // namespace engine
