// GIF87a and GIF89a images for the animated GIF widget: for every image of
// the stream its position, size, colour table, one colour index per pixel
// (rows as stored, interlaced or not) and its graphic control values.
// Composing frames and converting colours are the widget's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "Engine/EngineApi.h"
#include "Image/PackedImage.h"

struct stGifFrame
{
    uint16_t wLeft;
    uint16_t wTop;
    uint16_t wWidth;
    uint16_t wHeight;
    int bLocalTable;
    int bInterlaced;       // rows are delivered as stored
    int bSorted;
    int nLocalTableSize;   // entries: 2^((packed & 7) + 1)
    unsigned char* pLocalTable;  // nLocalTableSize x (red, green, blue), or null
    unsigned char* pIndices;     // wWidth x wHeight, row by row; null when the image failed
    int bHasControl;       // a graphic control extension preceded the image
    int nDisposal;
    int bUserInput;
    int bTransparent;
    int nDelay;            // hundredths of a second, as stored
    int nTransparentIndex;
};
static_assert(sizeof(stGifFrame) == (sizeof(void*) == 4 ? 56 : 64), "stGifFrame keeps its field order and size");

// The logical screen descriptor.
struct stGifScreen
{
    int bGlobalTable;
    int nColorResolution;  // ((packed >> 4) & 7) + 1
    int bSorted;
    int nGlobalTableSize;
    int nBackground;
    int nAspect;
    unsigned char* pGlobalTable;  // the decoder's table, or null without one
};

// The last graphic control extension not yet given to an image.
struct stGifControl
{
    int bPresent;
    int nDisposal;
    int bUserInput;
    int bTransparent;
    int nDelay;
    int nTransparentIndex;
};

namespace engine::image {

// What the decoder holds for each frame beside its indices and the bytes
// of its local colour table: its record, and the heap's share of its index
// buffer and of its table. Measured with frames of one pixel, 112 bytes
// under Wine (128 with a local table) and 118 natively under the
// sanitizers: a file of millions of tiny frames is charged for them.
constexpr size_t kGifFrameRecordBytes = 160;

// What decoding the frames of a stream at open may cost, in bytes: for
// each frame its indices (what it keeps or, when it is cut to the screen,
// what the decoder must write to reach what it keeps: every stored row up
// to the last kept one, at the frame's full width, whichever is more), its
// local colour table and kGifFrameRecordBytes. 256 MiB: above any real
// animation (300 frames of 1024 x 768 hold 236 MB), while a small file of
// many screen-sized frames, of frames far wider or taller than the screen,
// or of millions of frames, is refused before it is decoded. Frames read
// one by one share the same budget for each pass through the stream.
constexpr size_t kMaxGifHeldBytes = size_t{256} << 20;

// Frames are cut to the logical screen, and what remains of a frame may
// hold at most as many indices as the largest engine image has pixels,
// whatever its shape: a row of 65535 is as good as a square.
constexpr size_t kMaxGifFrameIndices = size_t{kMaxImageWidth} * kMaxImageHeight;

}  // namespace engine::image

class GifInput;
class QGifDecoder;

// What a caller builds of the frames it opens, judged once they are
// counted and before any is decoded: the decoder's indices are only a part
// of what a load costs.
class GifOpenCheck
{
public:
    // heldBytes: the most that decoding every frame holds at once, as the
    // decoder's budget counts it. False refuses the stream.
    virtual bool Admit(const QGifDecoder& decoder, uint64_t heldBytes) = 0;

protected:
    ~GifOpenCheck() = default;
};

class ENGINE_API QGifDecoder : public std::ifstream
{
public:
    QGifDecoder();
    ~QGifDecoder() override;
    QGifDecoder(const QGifDecoder&) = delete;
    QGifDecoder& operator=(const QGifDecoder&) = delete;

    // Opens a file; with decodeAll every frame is decoded now and the file
    // closed, otherwise frames are read from the open file one by one.
    // False when the decoder is open already or the file is not a GIF
    // with at least one image.
    bool Open(const char* file, bool decodeAll);
    // As above, the stream judged by check before any frame is decoded.
    bool Open(const char* file, bool decodeAll, GifOpenCheck& check);
    // Decodes every frame of a GIF in memory; the buffer is needed only
    // during the call.
    bool Open(const unsigned char* buffer, size_t length);
    bool Open(const unsigned char* buffer, size_t length, GifOpenCheck& check);
    // Decode-all: the records in turn, the first again after the last.
    // One by one: the next image of the file in one record that each call
    // replaces, the first again after the trailer; null on a format error
    // or when the frames of one pass cost more than the budget.
    stGifFrame* NextFrame();
    void Close();

    char m_szVersion[4] = {};   // "87a" or "89a"
    int m_bOpen = 0;
    int m_bDecodeAll = 0;
    unsigned char m_GlobalTable[256 * 3] = {};
    std::streamoff m_nStartPos = 0;  // just after the global table: the first block
    stGifFrame* m_pFrames = nullptr;
    int m_nNextFrame = 0;
    int m_nFrameCount = 0;
    uint16_t m_wScreenWidth = 0;
    uint16_t m_wScreenHeight = 0;
    stGifScreen m_Screen = {};
    stGifFrame m_CurrentFrame = {};
    stGifControl m_Control = {};

private:
    bool OpenFile(const char* file, bool decodeAll, GifOpenCheck* check);
    bool OpenMemory(const unsigned char* buffer, size_t length, GifOpenCheck* check);
    bool OpenFrom(GifInput& in, GifOpenCheck* check);
    bool ReadHeader(GifInput& in);
    // Counts the images from the current position, adding what decoding
    // each would cost to charge.
    int CountFrames(GifInput& in, uint64_t& charge);
    bool DecodeAll(GifInput& in);
    // Reads blocks up to the next image, into frame: 1 for an image, 0 at
    // the trailer, -1 on a format error or when the image costs more bytes
    // than are left of budget, which it takes its cost from.
    int ReadToImage(GifInput& in, stGifFrame& frame, uint64_t& budget);
    bool ReadControl(GifInput& in);
    bool ReadImage(GifInput& in, stGifFrame& frame, uint64_t& budget);
    bool DecodeIndices(stGifFrame& frame, const unsigned char* data, int minCodeSize, size_t dataSize,
                       uint64_t& budget);
    void FreeFrames();

    // What is left of the budget of this pass through the stream, one by
    // one: it starts again with the first frame.
    uint64_t m_nPassBudget = 0;
};
