/*
 * Keeps a list of sound effects by file name, each owning a DirectSound buffer filled from its WAV
 * file. Load searches the list, dropping entries whose buffer was lost, and reads the file only
 * when no entry matches; the index it leaves in m_nCurrent is what Play uses. Stop, SetVolume and
 * SetPan work on the whole list instead. Initialize has to supply a sound object with a live
 * device before Load can create a buffer.
 */
#include "Sound/DxSoundBuffer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Sound/DxSound.h"
#include "Sound/SoundSeam.h"
#include "Sound/WaveFile.h"

namespace {

using engine::InjectedSoundResult;
using engine::SoundStep;

// Static, frequency, pan and volume control, precise play position.
constexpr DWORD kEffectBufferFlags =
    DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
// The flags add up as 0x2 + 0x20 + 0x40 + 0x80 + 0x10000. SetFrequency, SetPan and SetVolume fail
// on a buffer created without the matching control flag.
static_assert(kEffectBufferFlags == 0x100E2, "the effect buffers' flags");

bool ReadWholeFile(const char* name, std::vector<uint8_t>& bytes)
{
    // Binary mode matters: text mode on Windows would translate line ends and shift the sample
    // bytes.
    std::FILE* file = std::fopen(name, "rb");
    if (!file)
        return false;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    // The -1 stands for a failed seek as well as a failed ftell, so the one test below covers
    // both.
    const long size = read ? std::ftell(file) : -1;
    read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (read)
    {
        bytes.resize(static_cast<size_t>(size));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read;
}

// A step of a buffer's own: the hook's failure, or the call's result.
template <typename Call>
HRESULT RunStep(SoundStep step, Call call)
{
    // Only a failure code replaces the call. With any success code from the hook the call runs and
    // its own result counts.
    const HRESULT injected = InjectedSoundResult(step);
    return FAILED(injected) ? injected : call();
}

// A missing buffer or a failed status query counts as not lost, so the entry is kept. Only a
// reported DSBSTATUS_BUFFERLOST makes FindOrAddEntry drop it.
bool IsLost(IDirectSoundBuffer* buffer)
{
    DWORD status = 0;
    if (!buffer || FAILED(RunStep(SoundStep::GetStatus, [&] { return buffer->GetStatus(&status); })))
        return false;
    return (status & DSBSTATUS_BUFFERLOST) != 0;
}

IDirectSoundBuffer* CreateEffectBuffer(IDirectSound* device, const engine::WaveLayout& wave)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    // Zero channels are declared as mono and more than two as stereo.
    format.nChannels = wave.channels > 1 ? 2 : 1;
    format.nSamplesPerSec = wave.samplesPerSecond;
    format.nBlockAlign = wave.blockAlign;
    format.wBitsPerSample = wave.bitsPerSample;
    // Worked out from the block size instead of taken from the file's own average: 4 bytes a block
    // at 22050 blocks a second gives 88200.
    format.nAvgBytesPerSec = wave.blockAlign * wave.samplesPerSecond;

    // The buffer description as the first DirectSound version knew it (20
    // bytes in 32-bit programs, 24 in 64-bit ones).
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC1);
    description.dwFlags = kEffectBufferFlags;
    description.dwBufferBytes = wave.dataSize;
    description.lpwfxFormat = &format;

    IDirectSoundBuffer* buffer = nullptr;
    if (!device ||
        FAILED(RunStep(SoundStep::CreateBuffer, [&] { return device->CreateSoundBuffer(&description, &buffer, nullptr); })))
        return nullptr;
    return buffer;
}

// Copies the data chunk into the whole buffer. The chunk was checked
// against the file's bytes, so the copy cannot run short; a buffer longer
// than the chunk would, and fails.
bool FillBuffer(IDirectSoundBuffer* buffer, const std::vector<uint8_t>& file, const engine::WaveLayout& wave)
{
    void* data = nullptr;
    DWORD length = 0;
    if (FAILED(RunStep(SoundStep::Lock,
                       [&] { return buffer->Lock(0, 0, &data, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER); })))
        return false;
    const bool whole = wave.dataOffset + length <= file.size();
    if (whole)
        std::memcpy(data, file.data() + wave.dataOffset, length);
    // A successful Lock must be paired with an Unlock, so this runs even when the copy was
    // skipped.
    const bool unlocked = SUCCEEDED(RunStep(SoundStep::Unlock, [&] { return buffer->Unlock(data, length, nullptr, 0); }));
    return whole && unlocked;
}

}  // namespace

DxSoundBuffer::~DxSoundBuffer()
{
    for (stSoundEntry* entry : m_entries)
    {
        if (entry->pBuffer)
            entry->pBuffer->Release();
        delete entry;
    }
}

int DxSoundBuffer::Load(const char* name)
{
    if (!name)
        return 0;
    if (FindOrAddEntry(name))
        return 1;
    if (LoadCurrentFromFile())
        return 1;
    // The failed entry is the one FindOrAddEntry just appended. Removing it also releases a buffer
    // that was created but could not be filled, and a later Load of the same name tries the file
    // again.
    RemoveEntry(static_cast<size_t>(m_nCurrent));
    m_nCurrent = -1;
    return 0;
}

// Returns true with the matching entry current, or appends an empty entry, makes it current and
// returns false so that Load fills it. Lost buffers met before the match are removed; those after
// it wait for a later call.
bool DxSoundBuffer::FindOrAddEntry(const char* name)
{
    for (size_t i = 0; i < m_entries.size();)
    {
        if (IsLost(m_entries[i]->pBuffer))
        {
            // Erasing moves the next entry into place i, so i must not advance. With A, B, C and A
            // lost, a search for C removes A and finds C at index 1. m_nCurrent may be out of date
            // meanwhile, but both ways out set it anew.
            RemoveEntry(i);
            continue;
        }
        if (std::strcmp(m_entries[i]->szName, name) == 0)
        {
            m_nCurrent = static_cast<int>(i);
            return true;
        }
        ++i;
    }
    auto* entry = new stSoundEntry{};
    // The entry starts zeroed, so its buffer is null and a copy of at most 259 characters stays
    // terminated.
    std::strncpy(entry->szName, name, sizeof entry->szName - 1);
    m_entries.push_back(entry);
    m_nCurrent = static_cast<int>(m_entries.size()) - 1;
    return false;
}

bool DxSoundBuffer::LoadCurrentFromFile()
{
    stSoundEntry* entry = m_entries[static_cast<size_t>(m_nCurrent)];
    std::vector<uint8_t> file;
    engine::WaveLayout wave{};
    if (!ReadWholeFile(entry->szName, file) || !engine::ParseWave(file.data(), file.size(), wave))
        return false;
    // Stored in the entry before filling, so that RemoveEntry releases it if FillBuffer fails.
    entry->pBuffer = CreateEffectBuffer(m_pSound ? m_pSound->GetDirectSound() : nullptr, wave);
    return entry->pBuffer && FillBuffer(entry->pBuffer, file, wave);
}

void DxSoundBuffer::RemoveEntry(size_t index)
{
    stSoundEntry* entry = m_entries[index];
    if (entry->pBuffer)
        entry->pBuffer->Release();
    delete entry;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// Pan, volume and frequency are set first so that the sound starts with them; the first step that
// fails skips the rest, Play included. A missing current entry, sound object or buffer gives 0
// even while the sound is switched off, because those checks come first.
int DxSoundBuffer::Play(unsigned long flags, int pan, int volume)
{
    if (m_nCurrent < 0 || !m_pSound)
        return 0;
    IDirectSoundBuffer* buffer = m_entries[static_cast<size_t>(m_nCurrent)]->pBuffer;
    if (!buffer)
        return 0;
    if (m_pSound->IsSoundOff())
        return 1;
    const bool played = SUCCEEDED(RunStep(SoundStep::SetPan, [&] { return buffer->SetPan(pan); })) &&
                        SUCCEEDED(RunStep(SoundStep::SetVolume, [&] { return buffer->SetVolume(volume); })) &&
                        SUCCEEDED(RunStep(SoundStep::SetFrequency,
                                          [&] { return buffer->SetFrequency(DSBFREQUENCY_ORIGINAL); })) &&
                        SUCCEEDED(RunStep(SoundStep::Play, [&] { return buffer->Play(0, 0, flags); }));
    return played ? 1 : 0;
}

int DxSoundBuffer::Stop()
{
    if (!m_pSound || m_entries.empty())
        return 0;
    for (stSoundEntry* entry : m_entries)
    {
        IDirectSoundBuffer* buffer = entry->pBuffer;
        if (!buffer)
            continue;
        // Stopping leaves the play position where it was, and Play starts from that position, so
        // the rewind is needed for the next Play to begin at the start.
        if (FAILED(RunStep(SoundStep::Stop, [&] { return buffer->Stop(); })) ||
            FAILED(RunStep(SoundStep::SetPosition, [&] { return buffer->SetCurrentPosition(0); })))
            return 0;
    }
    return 1;
}

// Reaches the loaded buffers directly, without the step hook, and drops their results. The value
// lasts for a buffer until Play sets its own volume on it; SetPan behaves the same way for pan.
void DxSoundBuffer::SetVolume(long volume)
{
    for (stSoundEntry* entry : m_entries)
        if (entry->pBuffer)
            entry->pBuffer->SetVolume(volume);
}

void DxSoundBuffer::SetPan(long pan)
{
    for (stSoundEntry* entry : m_entries)
        if (entry->pBuffer)
            entry->pBuffer->SetPan(pan);
}
