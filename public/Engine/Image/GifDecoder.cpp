#include "Image/GifDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "Image/ByteOrder.h"
#include "Image/GifLzw.h"

using namespace engine::image;

// Where the decoder reads from: the file it is, or a caller's buffer.
class GifInput
{
public:
    virtual ~GifInput() = default;
    // False when fewer than n bytes are left.
    virtual bool Read(unsigned char* out, size_t n) = 0;
    virtual bool Skip(size_t n) = 0;
    virtual std::streamoff Tell() = 0;
    virtual bool Seek(std::streamoff at) = 0;

    bool Byte(unsigned char& value) { return Read(&value, 1); }
};

namespace {

constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImage = 0x2C;
constexpr unsigned char kTrailer = 0x3B;
constexpr unsigned char kControlLabel = 0xF9;

class MemoryInput final : public GifInput
{
public:
    MemoryInput(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Read(unsigned char* out, size_t n) override
    {
        if (n > m_size - m_at)
            return false;
        if (n == 0)  // the output may be an empty buffer's null
            return true;
        std::memcpy(out, m_data + m_at, n);
        m_at += n;
        return true;
    }
    bool Skip(size_t n) override
    {
        if (n > m_size - m_at)
            return false;
        m_at += n;
        return true;
    }
    std::streamoff Tell() override { return static_cast<std::streamoff>(m_at); }
    bool Seek(std::streamoff at) override
    {
        if (at < 0 || static_cast<size_t>(at) > m_size)
            return false;
        m_at = static_cast<size_t>(at);
        return true;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

class StreamInput final : public GifInput
{
public:
    explicit StreamInput(std::istream& in) : m_in(in) {}

    bool Read(unsigned char* out, size_t n) override
    {
        m_in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<size_t>(m_in.gcount()) == n;
    }
    bool Skip(size_t n) override
    {
        m_in.ignore(static_cast<std::streamsize>(n));
        return static_cast<size_t>(m_in.gcount()) == n;
    }
    std::streamoff Tell() override { return m_in.tellg(); }
    bool Seek(std::streamoff at) override
    {
        m_in.clear();
        return static_cast<bool>(m_in.seekg(at));
    }

private:
    std::istream& m_in;
};

int TableEntries(unsigned char packed)
{
    return 1 << ((packed & 7) + 1);
}

// Passes data sub-blocks up to their terminator; dataSize, when given, is
// what they hold together.
bool SkipSubBlocks(GifInput& in, size_t* dataSize = nullptr)
{
    unsigned char size;
    do
    {
        if (!in.Byte(size) || !in.Skip(size))
            return false;
        if (dataSize)
            *dataSize += size;
    } while (size != 0);
    return true;
}

bool IsSkippedLabel(unsigned char label)
{
    return label == 0x01 || label == 0xFE || label == 0xFF;
}

// An image descriptor after its 0x2C: position, size and flags.
constexpr size_t kDescriptorSize = 9;

void ReadDescriptor(const unsigned char (&descriptor)[kDescriptorSize], stGifFrame& frame)
{
    frame.wLeft = Le16(descriptor);
    frame.wTop = Le16(descriptor + 2);
    frame.wWidth = Le16(descriptor + 4);
    frame.wHeight = Le16(descriptor + 6);
    const unsigned char packed = descriptor[8];
    frame.bLocalTable = packed >> 7;
    frame.bInterlaced = (packed >> 6) & 1;
    frame.bSorted = (packed >> 5) & 1;
    frame.nLocalTableSize = TableEntries(packed);
}

void FreeFrameData(stGifFrame& frame)
{
    delete[] frame.pLocalTable;
    std::free(frame.pIndices);
    frame.pLocalTable = nullptr;
    frame.pIndices = nullptr;
}

// The part of a frame that lies on the logical screen: its first columns
// of its first image rows. Frames are placed right and down of the
// screen's corner only, so nothing is cut at the left or top.
struct VisiblePart
{
    size_t columns;
    size_t rows;
};

VisiblePart OnScreen(const stGifFrame& frame, uint16_t screenWidth, uint16_t screenHeight)
{
    auto inside = [](uint16_t at, uint16_t length, uint16_t screen) {
        return at >= screen ? size_t{0} : std::min<size_t>(length, screen - at);
    };
    return {inside(frame.wLeft, frame.wWidth, screenWidth), inside(frame.wTop, frame.wHeight, screenHeight)};
}

// An interlaced image stores its rows in four passes: every 8th row from
// row 0, every 8th from row 4, every 4th from row 2, then the odd rows.
struct InterlacePass
{
    size_t first;
    size_t step;
};
constexpr InterlacePass kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// Where image row y of an interlaced image of height rows is stored.
size_t StoredRowOf(size_t y, size_t height)
{
    size_t before = 0;
    for (const InterlacePass& pass : kInterlacePasses)
    {
        if (y % pass.step == pass.first)
            return before + (y - pass.first) / pass.step;
        before += pass.first < height ? (height - pass.first + pass.step - 1) / pass.step : 0;
    }
    return y;  // not reached: every row belongs to a pass
}

// The last stored row, of the whole frame, that holds one of its first
// keptRows image rows (keptRows above 0). Within a pass stored rows follow
// image rows, so it is the last kept row of one of the passes.
size_t LastKeptStoredRow(const stGifFrame& frame, size_t keptRows)
{
    if (!frame.bInterlaced)
        return keptRows - 1;
    size_t last = 0;
    for (const InterlacePass& pass : kInterlacePasses)
        if (pass.first < keptRows)
            last = std::max(last, StoredRowOf(pass.first + (keptRows - 1 - pass.first) / pass.step * pass.step,
                                              frame.wHeight));
    return last;
}

// What decoding one image costs: the indices it keeps on the screen, those
// the LZW writes to reach them, and the bytes of its record and table. A
// frame kept whole is decoded straight into what it keeps; of a cut one,
// every stored row up to the last kept one is decoded at the frame's full
// width, as far as its data can reach.
struct FrameCost
{
    VisiblePart part;
    uint64_t kept;
    uint64_t decoded;
    uint64_t record;

    // What the image takes of the budget of its stream, in bytes.
    uint64_t Charge() const { return std::max(kept, decoded) + record; }
};

FrameCost CostOf(const stGifFrame& frame, uint16_t screenWidth, uint16_t screenHeight, size_t dataSize,
                 int minCodeSize)
{
    FrameCost cost;
    cost.part = OnScreen(frame, screenWidth, screenHeight);
    cost.record = kGifFrameRecordBytes + (frame.bLocalTable ? 3 * static_cast<uint64_t>(frame.nLocalTableSize) : 0);
    cost.kept = uint64_t{cost.part.columns} * cost.part.rows;
    if (cost.part.columns == frame.wWidth && cost.part.rows == frame.wHeight)
        cost.decoded = cost.kept;
    else if (cost.kept == 0)
        cost.decoded = 0;
    else
        cost.decoded = std::min<uint64_t>(
            uint64_t{LastKeptStoredRow(frame, cost.part.rows)} * frame.wWidth + cost.part.columns,
            MaxGifLzwOutput(dataSize, minCodeSize));
    return cost;
}

// For each stored row of the kept part, the stored row of the whole frame
// it comes from. The kept part holds the frame's first image rows; an
// interlaced frame keeps them in the order of an interlaced image of the
// kept height, so its record (interlaced, the kept height) describes them.
std::vector<size_t> KeptRowSources(const stGifFrame& frame, size_t keptRows)
{
    std::vector<size_t> sources;
    sources.reserve(keptRows);
    if (!frame.bInterlaced)
    {
        for (size_t row = 0; row < keptRows; ++row)
            sources.push_back(row);
        return sources;
    }
    for (const InterlacePass& pass : kInterlacePasses)
        for (size_t y = pass.first; y < keptRows; y += pass.step)
            sources.push_back(StoredRowOf(y, frame.wHeight));
    return sources;
}

// The joined data of one image. Decoders keep one buffer between images
// and between decoders, used by one decoder at a time (another one meanwhile
// takes a buffer of its own): under Wine, allocating and releasing a large
// block for every image costs more than decoding the image.
class SharedDataBuffer
{
public:
    SharedDataBuffer()
        : m_lock(Mutex(), std::try_to_lock), m_data(m_lock.owns_lock() ? Shared() : m_own)
    {
    }
    ~SharedDataBuffer()
    {
        // What an unusually large image needed is not kept.
        if (m_lock.owns_lock() && m_data.capacity() > kKeptBytes)
            std::vector<unsigned char>().swap(m_data);
    }
    SharedDataBuffer(const SharedDataBuffer&) = delete;
    SharedDataBuffer& operator=(const SharedDataBuffer&) = delete;

    std::vector<unsigned char>& Data() { return m_data; }

private:
    static constexpr size_t kKeptBytes = size_t{8} << 20;

    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<unsigned char>& Shared()
    {
        static std::vector<unsigned char> shared;
        return shared;
    }

    std::unique_lock<std::mutex> m_lock;
    std::vector<unsigned char> m_own;
    std::vector<unsigned char>& m_data;
};

}  // namespace

QGifDecoder::QGifDecoder() = default;

QGifDecoder::~QGifDecoder()
{
    Close();
}

bool QGifDecoder::Open(const char* file, bool decodeAll)
{
    return OpenFile(file, decodeAll, nullptr);
}

bool QGifDecoder::Open(const char* file, bool decodeAll, GifOpenCheck& check)
{
    return OpenFile(file, decodeAll, &check);
}

bool QGifDecoder::OpenFile(const char* file, bool decodeAll, GifOpenCheck* check)
{
    if (m_bOpen || !file)
        return false;
    open(file, std::ios::in | std::ios::binary);
    if (!is_open())
        return false;
    m_bDecodeAll = decodeAll ? 1 : 0;
    StreamInput in(*this);
    if (!OpenFrom(in, check))
    {
        close();
        return false;
    }
    if (m_bDecodeAll)
        close();
    return true;
}

bool QGifDecoder::Open(const unsigned char* buffer, size_t length)
{
    return OpenMemory(buffer, length, nullptr);
}

bool QGifDecoder::Open(const unsigned char* buffer, size_t length, GifOpenCheck& check)
{
    return OpenMemory(buffer, length, &check);
}

bool QGifDecoder::OpenMemory(const unsigned char* buffer, size_t length, GifOpenCheck* check)
{
    if (m_bOpen || !buffer)
        return false;
    m_bDecodeAll = 1;
    MemoryInput in(buffer, length);
    return OpenFrom(in, check);
}

bool QGifDecoder::OpenFrom(GifInput& in, GifOpenCheck* check)
{
    m_Control = {};
    if (!ReadHeader(in))
        return false;
    m_nStartPos = in.Tell();
    uint64_t charge = 0;
    m_nFrameCount = CountFrames(in, charge);
    if (m_nFrameCount == 0)
        return false;
    // A stream whose frames together cost more than the budget is refused
    // before anything of it is decoded.
    if (m_bDecodeAll && charge > kMaxGifHeldBytes)
        return false;
    if (check && !check->Admit(*this, charge))
        return false;
    m_nNextFrame = 0;
    m_nPassBudget = kMaxGifHeldBytes;
    if (m_bDecodeAll && !DecodeAll(in))
        return false;
    m_bOpen = 1;
    return true;
}

bool QGifDecoder::ReadHeader(GifInput& in)
{
    unsigned char header[13];
    if (!in.Read(header, sizeof header) || std::memcmp(header, "GIF", 3) != 0 ||
        std::memcmp(header + 3, "89a", 3) > 0)
        return false;
    std::memcpy(m_szVersion, header + 3, 3);
    m_szVersion[3] = 0;
    m_wScreenWidth = Le16(header + 6);
    m_wScreenHeight = Le16(header + 8);
    const unsigned char packed = header[10];
    m_Screen = {};
    m_Screen.bGlobalTable = packed >> 7;
    m_Screen.nColorResolution = ((packed >> 4) & 7) + 1;
    m_Screen.bSorted = (packed >> 3) & 1;
    m_Screen.nGlobalTableSize = TableEntries(packed);
    m_Screen.nBackground = header[11];
    m_Screen.nAspect = header[12];
    if (m_Screen.bGlobalTable)
    {
        if (!in.Read(m_GlobalTable, 3 * static_cast<size_t>(m_Screen.nGlobalTableSize)))
            return false;
        m_Screen.pGlobalTable = m_GlobalTable;
    }
    return true;
}

int QGifDecoder::CountFrames(GifInput& in, uint64_t& charge)
{
    int count = 0;
    unsigned char block;
    while (in.Byte(block) && block != kTrailer)
    {
        unsigned char label;
        unsigned char descriptor[kDescriptorSize];
        unsigned char minCodeSize;
        size_t dataSize = 0;
        if (block == 0)
            continue;
        if (block == kExtension)
        {
            if (!in.Byte(label) || !(label == kControlLabel || IsSkippedLabel(label)))
            {
                count = 0;
                break;
            }
            if (!SkipSubBlocks(in))
                break;
        }
        else if (block == kImage)
        {
            if (count == std::numeric_limits<int>::max())
                break;
            ++count;
            if (!in.Read(descriptor, sizeof descriptor))
                break;
            if ((descriptor[8] & 0x80) && !in.Skip(3 * static_cast<size_t>(TableEntries(descriptor[8]))))
                break;
            if (!in.Byte(minCodeSize) || !SkipSubBlocks(in, &dataSize))
                break;
            stGifFrame frame{};
            ReadDescriptor(descriptor, frame);
            charge += CostOf(frame, m_wScreenWidth, m_wScreenHeight, dataSize, minCodeSize).Charge();
        }
        else
        {
            count = 0;
            break;
        }
    }
    in.Seek(m_nStartPos);
    return count;
}

bool QGifDecoder::DecodeAll(GifInput& in)
{
    m_pFrames = new (std::nothrow) stGifFrame[m_nFrameCount]();
    if (!m_pFrames)
        return false;
    int decoded = 0;
    // Counting judged the stream already; a file that changed since is
    // held to the same budget as it is decoded.
    uint64_t budget = kMaxGifHeldBytes;
    stGifFrame scratch{};
    while (true)
    {
        // Never more records than counted: an image past the count fails.
        stGifFrame& frame = decoded < m_nFrameCount ? m_pFrames[decoded] : scratch;
        const int result = ReadToImage(in, frame, budget);
        if (result == 1 && decoded < m_nFrameCount)
        {
            ++decoded;
            continue;
        }
        FreeFrameData(scratch);
        if (result == 0 && decoded == m_nFrameCount)
        {
            in.Seek(m_nStartPos);
            return true;
        }
        FreeFrames();
        return false;
    }
}

int QGifDecoder::ReadToImage(GifInput& in, stGifFrame& frame, uint64_t& budget)
{
    unsigned char block;
    while (in.Byte(block))
    {
        if (block == 0)
            continue;
        if (block == kTrailer)
            return 0;
        if (block == kImage)
            return ReadImage(in, frame, budget) ? 1 : -1;
        if (block != kExtension)
            return -1;
        unsigned char label;
        if (!in.Byte(label))
            return -1;
        if (label == kControlLabel)
        {
            if (!ReadControl(in))
                return -1;
        }
        else if (!IsSkippedLabel(label) || !SkipSubBlocks(in))
            return -1;
    }
    return -1;
}

bool QGifDecoder::ReadControl(GifInput& in)
{
    unsigned char size;
    unsigned char body[255];
    while (in.Byte(size) && in.Read(body, size))
    {
        if (size == 0)
            return true;
        if (size == 4)
        {
            m_Control.bPresent = 1;
            m_Control.nDisposal = (body[0] >> 2) & 7;
            m_Control.bUserInput = (body[0] >> 1) & 1;
            m_Control.bTransparent = body[0] & 1;
            m_Control.nDelay = Le16(body + 1);
            m_Control.nTransparentIndex = body[3];
        }
    }
    return false;
}

bool QGifDecoder::ReadImage(GifInput& in, stGifFrame& frame, uint64_t& budget)
{
    unsigned char descriptor[kDescriptorSize];
    if (!in.Read(descriptor, sizeof descriptor))
        return false;
    ReadDescriptor(descriptor, frame);
    if (frame.bLocalTable)
    {
        const size_t bytes = 3 * static_cast<size_t>(frame.nLocalTableSize);
        frame.pLocalTable = new (std::nothrow) unsigned char[bytes];
        if (!frame.pLocalTable || !in.Read(frame.pLocalTable, bytes))
            return false;
    }

    // The data sub-blocks, joined up to their terminator.
    unsigned char minCodeSize;
    if (!in.Byte(minCodeSize))
        return false;
    SharedDataBuffer buffer;
    std::vector<unsigned char>& data = buffer.Data();
    data.clear();
    unsigned char size;
    do
    {
        if (!in.Byte(size))
            return false;
        const size_t at = data.size();
        data.resize(at + size);
        if (!in.Read(data.data() + at, size))
            return false;
    } while (size != 0);
    const size_t dataSize = data.size();
    data.resize(dataSize + kLzwInputPadding);

    if (!DecodeIndices(frame, data.data(), minCodeSize, dataSize, budget))
        return false;
    if (m_Control.bPresent)
    {
        frame.bHasControl = 1;
        frame.nDisposal = m_Control.nDisposal;
        frame.bUserInput = m_Control.bUserInput;
        frame.bTransparent = m_Control.bTransparent;
        frame.nDelay = m_Control.nDelay;
        frame.nTransparentIndex = m_Control.nTransparentIndex;
        m_Control = {};
    }
    return true;
}

// Decodes the joined data of one image into its indices, keeping only what
// lies on the logical screen: a frame that passes the screen's edges is
// cut to them before its buffer is allocated, so no image keeps more than
// the screen; a part on the screen that holds more indices than the
// largest engine image is refused, and so is an image that costs more
// than is left of the budget, before anything is allocated.
bool QGifDecoder::DecodeIndices(stGifFrame& frame, const unsigned char* data, int minCodeSize, size_t dataSize,
                                uint64_t& budget)
{
    const FrameCost cost = CostOf(frame, m_wScreenWidth, m_wScreenHeight, dataSize, minCodeSize);
    if (cost.kept > kMaxGifFrameIndices || cost.Charge() > budget)
        return false;
    budget -= cost.Charge();
    const VisiblePart part = cost.part;
    const size_t kept = static_cast<size_t>(cost.kept);
    const size_t total = size_t{frame.wWidth} * frame.wHeight;
    if (part.columns == frame.wWidth && part.rows == frame.wHeight)
    {
        // The whole frame: straight into its buffer. No clearing first:
        // the decoder sets what the data does not reach.
        frame.pIndices = static_cast<unsigned char*>(std::malloc(total + kLzwOutputSlack));
        if (!frame.pIndices)
            return false;
        if (!DecodeGifLzw(data, dataSize, minCodeSize, frame.pIndices, total, total))
        {
            std::free(frame.pIndices);
            frame.pIndices = nullptr;
            return false;
        }
        return true;
    }

    // Only the stored rows up to the last one kept are decoded, into a
    // scratch buffer no larger than the data can fill; their seen columns
    // are kept.
    std::vector<size_t> sources;
    std::vector<unsigned char> scratch;
    const size_t decoded = static_cast<size_t>(cost.decoded);
    try
    {
        sources = KeptRowSources(frame, part.rows);
        scratch.resize(decoded + kLzwOutputSlack);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    frame.pIndices = static_cast<unsigned char*>(std::calloc(kept + 1, 1));
    if (!frame.pIndices || !DecodeGifLzw(data, dataSize, minCodeSize, scratch.data(), total, decoded))
    {
        std::free(frame.pIndices);
        frame.pIndices = nullptr;
        return false;
    }
    for (size_t row = 0; row < part.rows; ++row)
    {
        const size_t from = sources[row] * frame.wWidth;
        if (from < decoded)
            std::memcpy(frame.pIndices + row * part.columns, scratch.data() + from,
                        std::min(part.columns, decoded - from));
    }
    frame.wWidth = static_cast<uint16_t>(part.columns);
    frame.wHeight = static_cast<uint16_t>(part.rows);
    return true;
}

stGifFrame* QGifDecoder::NextFrame()
{
    if (!m_bOpen)
        return nullptr;
    if (m_bDecodeAll)
    {
        stGifFrame* frame = &m_pFrames[m_nNextFrame];
        m_nNextFrame = (m_nNextFrame + 1) % m_nFrameCount;
        return frame;
    }
    FreeFrameData(m_CurrentFrame);
    m_CurrentFrame = {};
    StreamInput in(*this);
    // The frames of one pass share the budget of a whole stream, as they
    // would decoded at once.
    int result = ReadToImage(in, m_CurrentFrame, m_nPassBudget);
    if (result == 0)  // the trailer: again from the first image
    {
        in.Seek(m_nStartPos);
        m_nPassBudget = kMaxGifHeldBytes;
        result = ReadToImage(in, m_CurrentFrame, m_nPassBudget);
    }
    if (result != 1)
    {
        FreeFrameData(m_CurrentFrame);
        return nullptr;
    }
    return &m_CurrentFrame;
}

void QGifDecoder::FreeFrames()
{
    if (!m_pFrames)
        return;
    for (int i = 0; i < m_nFrameCount; ++i)
        FreeFrameData(m_pFrames[i]);
    delete[] m_pFrames;
    m_pFrames = nullptr;
}

void QGifDecoder::Close()
{
    FreeFrames();
    FreeFrameData(m_CurrentFrame);
    m_CurrentFrame = {};
    if (is_open())
        close();
    m_bOpen = 0;
}
