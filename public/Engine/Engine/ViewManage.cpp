// The view manager's construction and its surface factory. The image
// formats are read in ViewLoaders.cpp, the display is built in
// ViewDisplay.cpp.
#include "Engine/ViewManage.h"

#include <cstring>
#include <memory>
#include <string>

#if defined(__i386__) || defined(__x86_64__)
#  include <cpuid.h>
#endif

#include "Engine/AlphaSurface.h"
#include "Engine/DebugOut.h"
#include "Engine/DibSurface.h"
#include "Engine/DleSurface.h"
#include "Engine/RleSurface.h"
#include "Engine/SurfaceBlock.h"
#include "Image/PackedImage.h"
#include "Image/SurfaceManager.h"
#include "Pack/Res.h"

namespace {

// The blitters were written for processors with MMX: the identification
// instruction must exist and report it in leaf 1 (bit 23 of EDX).
bool HasMmx()
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax, ebx, ecx, edx;
    // The call gives 0 when the processor does not offer leaf 1; the registers hold nothing usable
    // then and must not be read.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    return (edx >> 23) & 1;
#else
    return true;
#endif
}

// Pack resource bytes in the buffer the packs hand out.
struct PackBytes
{
    // Released with delete[], so the buffer that LoadData hands out has to come from new[].
    std::unique_ptr<unsigned char[]> data;
    size_t length = 0;  // without the NUL the packs add
};

// Fails without touching the packs when there is no name or no resources, as is the case before
// Initialize has stored them in m_pRes.
bool LoadPackBytes(CRes* resources, const char* name, PackBytes& bytes)
{
    if (!resources || !name)
        return false;
    unsigned char* buffer = nullptr;
    const int loaded = resources->LoadData(buffer, name);
    // Ownership is taken before the result is looked at, so a buffer that comes with a failed load
    // is freed too.
    bytes.data.reset(buffer);
    if (loaded <= 0 || !buffer)
        return false;
    // The loaded count includes the added NUL: 101 bytes loaded are 100 bytes of image. The test
    // above keeps the subtraction from going below zero.
    bytes.length = static_cast<size_t>(loaded) - 1;
    return true;
}

// Pack resource ids have at most 10 characters.
constexpr size_t kMaxResourceId = 10;

}  // namespace

CVIEWMANAGE::CVIEWMANAGE(int width, int height, HWND window) : m_nWidth(width), m_nHeight(height), m_hWnd(window)
{
    if (!HasMmx())
        ENGINE_FATAL("Sorry.Your CPU doesn't support MMX.\nThe program can't run properly!");
}

// Makes the object by style, initialises it and records this manager as its owner. An unknown
// style returns null before any of that, so only callers that pass a fixed, known style may use
// the result unchecked.
SURFACE* CVIEWMANAGE::CreateSurface(int width, int height, SURFACE_STYLE style)
{
    SURFACE* surface;
    switch (style)
    {
    case SURFACE_STYLE_DIB:
        surface = new DIBSURFACE(width, height);
        break;
    case SURFACE_STYLE_RLE:
        surface = new RLESURFACE(width, height);
        break;
    case SURFACE_STYLE_ALPHA:
        surface = new ALPHASURFACE(width, height);
        break;
    case SURFACE_STYLE_RLEMASK:
        surface = new RLEMASKSURFACE(width, height);
        break;
    case SURFACE_STYLE_DOUBLEALPHA:
        surface = new DOUBLEALPHASURFACE(width, height);
        break;
    default:
        return nullptr;
    }
    // Row-table surfaces must have their block: the loaders write into it.
    if (!surface->Initialize() || (engine::HasRowTableHeader(style) && !surface->GetBitmap()))
        ENGINE_FATAL("Can't create surface");
    surface->m_pOwner = this;
    return surface;
}

SURFACE* CVIEWMANAGE::CreateSurface(const char* name, SURFACE_STYLE style, bool shared, bool bmpFile)
{
    // Shared requests leave here, before the style check and the pack load below; those apply to
    // unshared surfaces only.
    if (shared)
        return GetSurfaceManager()->CreateSurface(name, style, bmpFile);
    if (style < SURFACE_STYLE_DIB || style > SURFACE_STYLE_DLE)
        return nullptr;
    PackBytes bytes;
    if (!LoadPackBytes(m_pRes, name, bytes))
        return nullptr;
    return SurfaceOfPackImage(name, bytes.data.get(), bytes.length, style);
}

SURFACE* CVIEWMANAGE::SurfaceOfPackImage(const char* name, const unsigned char* data, size_t length,
                                         SURFACE_STYLE style)
{
    // The PSD styles branch off first because their data is a whole document, without the 4-byte
    // width and height in front that the packed images below are read with.
    if (style == SURFACE_STYLE_PSD)
        return LoadPSD(data, length, SURFACE_STYLE_ALPHA);
    if (style == SURFACE_STYLE_DOUBLEALPHA)
        return LoadPSD(data, length, SURFACE_STYLE_DOUBLEALPHA);
    int width, height;
    // Must come before the cases: they subtract 4 from the unsigned length, which would wrap for
    // data shorter than the size fields.
    if (!engine::image::ReadImageSize(data, length, width, height))
        return nullptr;

    // Switched as an int because SURFACE_STYLE_ALPHA_OF_BLUE is a constant made by a cast, not an
    // enumerator.
    switch (static_cast<int>(style))
    {
    case SURFACE_STYLE_DIB:
        return DecodePackedImage(data, length, SURFACE_STYLE_DIB);
    case SURFACE_STYLE_RLE:
    {
        std::unique_ptr<RLESURFACE> surface(static_cast<RLESURFACE*>(CreateSurface(width, height, style)));
        // Pack buffers come from new[], so the words are aligned.
        const auto* words = reinterpret_cast<const unsigned short*>(data + 4);
        // A second Initialize, after the plain one in CreateSurface, gives the surface its
        // run-length words. The count leaves out the 4 size bytes: a length of 104 gives 50 words,
        // and an odd last byte is dropped.
        if (!surface->Initialize(words, (length - 4) / 2))
            return nullptr;
        return surface.release();
    }
    case SURFACE_STYLE_ALPHA:
    {
        std::unique_ptr<SURFACE> surface(DecodePackedImage(data, length, SURFACE_STYLE_ALPHA));
        // The transparency is the image whose id starts with 'A' in place
        // of the first character.
        if (std::strlen(name) > kMaxResourceId)
            return nullptr;
        // For example, the colour image "C0001" takes its transparency from "A0001". The name is
        // copied because the caller's string is const.
        std::string alphaName = name;
        alphaName[0] = 'A';
        if (!TransparencyFromBlue(surface.get(), alphaName.c_str()))
            return nullptr;
        return surface.release();
    }
    case SURFACE_STYLE_RLEMASK:
    {
        // The image is unpacked into a temporary DIB first, since RunLengthOf works from pixels
        // and not from packed commands.
        std::unique_ptr<SURFACE> pixels(DecodePackedImage(data, length, SURFACE_STYLE_DIB));
        return RunLengthOf(pixels.get(), SURFACE_STYLE_RLEMASK);
    }
    case SURFACE_STYLE_ALPHA_OF_BLUE:
    {
        // The data in hand supplies only the size here. TransparencyFromBlue loads the same image
        // again by name, and no colour pixels are written.
        std::unique_ptr<SURFACE> surface(CreateSurface(width, height, SURFACE_STYLE_ALPHA));
        if (!TransparencyFromBlue(surface.get(), name))
            return nullptr;
        return surface.release();
    }
    case SURFACE_STYLE_DLE:
        return LoadDLE(data, length);
    default:
        return nullptr;
    }
}

// Writes straight into the rows of the new surface's block, so the style must be one whose
// GetBitmap gives a SURFACE_BITMAP. The decoder gets the data after the 4 size bytes.
SURFACE* CVIEWMANAGE::DecodePackedImage(const unsigned char* data, size_t length, SURFACE_STYLE style)
{
    int width, height;
    if (!engine::image::ReadImageSize(data, length, width, height))
        return nullptr;
    SURFACE* surface = CreateSurface(width, height, style);
    auto* block = static_cast<SURFACE_BITMAP*>(surface->GetBitmap());
    engine::image::DecodePackedImage(data + 4, length - 4, block->pRows, width, height);
    return surface;
}

// Loads the named image as an unshared DIB, which is freed on return. The surface is cast without
// a check, so it must be an ALPHASURFACE.
bool CVIEWMANAGE::TransparencyFromBlue(SURFACE* surface, const char* name)
{
    std::unique_ptr<SURFACE> blue(CreateSurface(name, SURFACE_STYLE_DIB));
    if (!blue)
        return false;
    auto* alpha = static_cast<ALPHASURFACE*>(surface);
    // Blue is the low five bits of a pixel, already on the 0..31 scale: 0x7FFF gives 31, and pure
    // green 0x03E0 gives 0.
    for (int y = 0; y < alpha->GetHeight(); ++y)
        for (int x = 0; x < alpha->GetWidth(); ++x)
            alpha->PutAlphaPixel(x, y, static_cast<char>(blue->GetPixel(x, y) & 0x1F));
    return true;
}

// Lets null through, so callers can pass on a failed load untested. The source stays the caller's.
// Any style other than RLE is treated as RLEMASK, so no third style may be passed.
SURFACE* CVIEWMANAGE::RunLengthOf(SURFACE* pixels, SURFACE_STYLE style)
{
    if (!pixels)
        return nullptr;
    SURFACE* surface = CreateSurface(pixels->GetWidth(), pixels->GetHeight(), style);
    const int made = style == SURFACE_STYLE_RLE ? static_cast<RLESURFACE*>(surface)->Initialize(pixels)
                                                : static_cast<RLEMASKSURFACE*>(surface)->Initialize(pixels);
    // The new surface has no other holder yet, so it must be destroyed here when the conversion
    // fails.
    if (!made)
    {
        delete surface;
        return nullptr;
    }
    return surface;
}

// LoadPSD decides which styles are possible: alpha and double alpha. Others give null, though only
// after the resource has been loaded.
SURFACE* CVIEWMANAGE::CreateSurfaceFromPSD(const char* name, SURFACE_STYLE style)
{
    PackBytes bytes;
    if (!LoadPackBytes(m_pRes, name, bytes))
        return nullptr;
    return LoadPSD(bytes.data.get(), bytes.length, style);
}

SURFACE* CVIEWMANAGE::CreateSurfaceFromDLE(const char* name)
{
    PackBytes bytes;
    if (!LoadPackBytes(m_pRes, name, bytes))
        return nullptr;
    return LoadDLE(bytes.data.get(), bytes.length);
}

bool CVIEWMANAGE::DeleteSurface(SURFACE* surface)
{
    if (!surface)
        return false;
    // The surface manager is asked first, because deleting a shared surface directly would leave
    // its other users with a dangling pointer.
    CSurfaceManager* shared = GetSurfaceManager();
    if (shared->IsHaveSurface(surface))
        return shared->DeleteSurface(surface);
    delete surface;
    return true;
}
