/*
 * Turns DirectDraw and DirectSound result codes into text and reports them. Two constant tables
 * hold the known codes, and each lookup walks its table from the top until a value matches,
 * falling back to a fixed text. DDError and DSError build their messages from the symbol names,
 * the first for a message box, the second for the debugger's output. DXErrorToString uses the same
 * DirectDraw table but answers with a sentence instead of a name. Nothing here changes any state,
 * so the functions can be called in any order.
 */
#include "Engine/DirectXError.h"

#include <ddraw.h>
#include <mmsystem.h>  // WAVEFORMATEX, left out by WIN32_LEAN_AND_MEAN
#include <dsound.h>

#include <cstdio>

#include "Engine/UserMessage.h"

namespace {

// One row serves both DirectDraw lookups: DirectDrawResultName reads the name, DXErrorToString the
// sentence.
struct DirectDrawResult
{
    HRESULT result;
    // Both texts point to string literals, which last as long as the program. The lookups hand
    // these pointers out as they are, so a caller must not free or change them.
    const char* name;
    // A row without a sentence is still worth having: DDERR_NOTINITIALIZED is found by name in
    // DDError, while DXErrorToString gives it the same answer as a code that is not listed.
    const char* sentence;  // null: no sentence of its own
};

// The first use of the argument expands to the HRESULT value, while # takes it as it is spelled,
// so DDERR_NOTFOUND yields both the number and the text "DDERR_NOTFOUND". Passing the code through
// a further macro would expand it first and put the number's spelling into the name.
#define DD_RESULT(name, sentence) {name, #name, sentence}

// The order matters only if two rows have the same value, when the first one wins. DD_OK is not
// listed, since it is no error. Several codes are aliases of general COM results, so a plain
// E_FAIL is reported as DDERR_GENERIC. Sentences need not be unique: DDERR_OUTOFMEMORY and
// DDERR_OUTOFVIDEOMEMORY share theirs, and only the name tells them apart.
const DirectDrawResult kDirectDrawResults[] = {
    DD_RESULT(DDERR_UNSUPPORTED, "The action is not supported."),
    DD_RESULT(DDERR_GENERIC, "Generic failure."),
    DD_RESULT(DDERR_NOTINITIALIZED, nullptr),
    DD_RESULT(DDERR_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation."),
    DD_RESULT(DDERR_INVALIDPARAMS, "One or more of the parameters passed to the function are incorrect."),
    DD_RESULT(DDERR_ALREADYINITIALIZED, "This object is already initialized."),
    DD_RESULT(DDERR_CANNOTATTACHSURFACE, "This surface can not be attached to the requested surface."),
    DD_RESULT(DDERR_CANNOTDETACHSURFACE, "This surface can not be detached from the requested surface."),
    DD_RESULT(DDERR_CURRENTLYNOTAVAIL, "Support is currently not available."),
    DD_RESULT(DDERR_EXCEPTION, "An exception was encountered while performing the requested operation."),
    DD_RESULT(DDERR_HEIGHTALIGN, "Height of rectangle provided is not a multiple of the required alignment."),
    DD_RESULT(DDERR_INCOMPATIBLEPRIMARY, "Unable to match primary surface creation request with existing primary surface."),
    DD_RESULT(DDERR_INVALIDCAPS, "One or more of the capability bits passed to the callback are incorrect."),
    DD_RESULT(DDERR_INVALIDCLIPLIST, "DirectDraw does not support the provided clip list."),
    DD_RESULT(DDERR_INVALIDMODE, "DirectDraw does not support the requested mode."),
    DD_RESULT(DDERR_INVALIDOBJECT, "DirectDraw received a pointer that was an invalid DIRECTDRAW object."),
    DD_RESULT(DDERR_INVALIDPIXELFORMAT, "The pixel format was invalid as specified."),
    DD_RESULT(DDERR_INVALIDRECT, "Rectangle provided was invalid."),
    DD_RESULT(DDERR_LOCKEDSURFACES, "Operation could not be carried out because one or more surfaces are locked."),
    DD_RESULT(DDERR_NO3D, "There is no 3D present."),
    DD_RESULT(DDERR_NOALPHAHW, "Operation could not be carried out because there is no alpha accleration hardware present or available."),
    DD_RESULT(DDERR_NOCLIPLIST, "No clip list available."),
    DD_RESULT(DDERR_NOCOLORCONVHW, "Operation could not be carried out because there is no color conversion hardware present or available."),
    DD_RESULT(DDERR_NOCOOPERATIVELEVELSET, "Create function called without DirectDraw object method SetCooperativeLevel being called."),
    DD_RESULT(DDERR_NOCOLORKEY, "Surface doesn't currently have a color key"),
    DD_RESULT(DDERR_NOCOLORKEYHW, "Operation could not be carried out because there is no hardware support of the destination color key."),
    DD_RESULT(DDERR_NODIRECTDRAWSUPPORT, nullptr),
    DD_RESULT(DDERR_NOEXCLUSIVEMODE, "Operation requires the application to have exclusive mode but the application does not have exclusive mode."),
    DD_RESULT(DDERR_NOFLIPHW, "Flipping visible surfaces is not supported."),
    DD_RESULT(DDERR_NOGDI, "There is no GDI present."),
    DD_RESULT(DDERR_NOMIRRORHW, "Operation could not be carried out because there is no hardware present or available."),
    DD_RESULT(DDERR_NOTFOUND, "Requested item was not found."),
    DD_RESULT(DDERR_NOOVERLAYHW, "Operation could not be carried out because there is no overlay hardware present or available."),
    DD_RESULT(DDERR_NORASTEROPHW, "Operation could not be carried out because there is no appropriate raster op hardware present or available."),
    DD_RESULT(DDERR_NOROTATIONHW, "Operation could not be carried out because there is no rotation hardware present or available."),
    DD_RESULT(DDERR_NOSTRETCHHW, "Operation could not be carried out because there is no hardware support for stretching."),
    DD_RESULT(DDERR_NOT4BITCOLOR, "DirectDrawSurface is not in 4 bit color palette and the requested operation requires 4 bit color palette."),
    DD_RESULT(DDERR_NOT4BITCOLORINDEX, "DirectDrawSurface is not in 4 bit color index palette and the requested operation requires 4 bit color index palette."),
    DD_RESULT(DDERR_NOT8BITCOLOR, "DirectDrawSurface is not in 8 bit color mode and the requested operation requires 8 bit color."),
    DD_RESULT(DDERR_NOTEXTUREHW, "Operation could not be carried out because there is no texture mapping hardware present or available."),
    DD_RESULT(DDERR_NOVSYNCHW, "Operation could not be carried out because there is no hardware support for vertical blank synchronized operations."),
    DD_RESULT(DDERR_NOZBUFFERHW, "Operation could not be carried out because there is no hardware support for zbuffer blitting."),
    DD_RESULT(DDERR_NOZOVERLAYHW, "Overlay surfaces could not be z layered based on their BltOrder because the hardware does not support z layering of overlays."),
    DD_RESULT(DDERR_OUTOFCAPS, "The hardware needed for the requested operation has already been allocated."),
    DD_RESULT(DDERR_OUTOFVIDEOMEMORY, "DirectDraw does not have enough memory to perform the operation."),
    DD_RESULT(DDERR_OVERLAYCANTCLIP, "The hardware does not support clipped overlays."),
    DD_RESULT(DDERR_OVERLAYCOLORKEYONLYONEACTIVE, "Can only have ony color key active at one time for overlays."),
    DD_RESULT(DDERR_PALETTEBUSY, "Access to this palette is being refused because the palette is already locked by another thread."),
    DD_RESULT(DDERR_COLORKEYNOTSET, "No src color key specified for this operation."),
    DD_RESULT(DDERR_SURFACEALREADYATTACHED, "This surface is already attached to the surface it is being attached to."),
    DD_RESULT(DDERR_SURFACEALREADYDEPENDENT, "This surface is already a dependency of the surface it is being made a dependency of."),
    DD_RESULT(DDERR_SURFACEBUSY, "Access to this surface is being refused because the surface is already locked by another thread."),
    DD_RESULT(DDERR_CANTLOCKSURFACE, nullptr),
    DD_RESULT(DDERR_SURFACEISOBSCURED, "Access to surface refused because the surface is obscured."),
    DD_RESULT(DDERR_SURFACELOST, "Access to this surface is being refused because the surface memory is gone. The DirectDrawSurface object representing this surface should have Restore called on it."),
    DD_RESULT(DDERR_SURFACENOTATTACHED, "The requested surface is not attached."),
    DD_RESULT(DDERR_TOOBIGHEIGHT, "Height requested by DirectDraw is too large."),
    DD_RESULT(DDERR_TOOBIGSIZE, "Size requested by DirectDraw is too large, but the individual height and width are OK."),
    DD_RESULT(DDERR_TOOBIGWIDTH, "Width requested by DirectDraw is too large."),
    DD_RESULT(DDERR_UNSUPPORTEDFORMAT, "FOURCC format requested is unsupported by DirectDraw."),
    DD_RESULT(DDERR_UNSUPPORTEDMASK, "Bitmask in the pixel format requested is unsupported by DirectDraw."),
    DD_RESULT(DDERR_VERTICALBLANKINPROGRESS, "Vertical blank is in progress."),
    DD_RESULT(DDERR_WASSTILLDRAWING, "Informs DirectDraw that the previous Blt which is transfering information to or from this Surface is incomplete."),
    DD_RESULT(DDERR_XALIGN, "Rectangle provided was not horizontally aligned on required boundary."),
    DD_RESULT(DDERR_INVALIDDIRECTDRAWGUID, "The GUID passed to DirectDrawCreate is not a valid DirectDraw driver identifier."),
    DD_RESULT(DDERR_DIRECTDRAWALREADYCREATED, "A DirectDraw object representing this driver has already been created for this process."),
    DD_RESULT(DDERR_NODIRECTDRAWHW, "A hardware-only DirectDraw object creation was attempted but the driver did not support any hardware."),
    DD_RESULT(DDERR_PRIMARYSURFACEALREADYEXISTS, "This process already has created a primary surface."),
    DD_RESULT(DDERR_NOEMULATION, "Software emulation not available."),
    DD_RESULT(DDERR_REGIONTOOSMALL, "Region passed to Clipper::GetClipList is too small."),
    DD_RESULT(DDERR_CLIPPERISUSINGHWND, "An attempt was made to set a clip list for a clipper object that is already monitoring an hwnd."),
    DD_RESULT(DDERR_NOCLIPPERATTACHED, "No clipper object attached to surface object."),
    DD_RESULT(DDERR_NOHWND, "Clipper notification requires an HWND or no HWND has previously been set as the CooperativeLevel HWND."),
    DD_RESULT(DDERR_HWNDSUBCLASSED, "HWND used by DirectDraw CooperativeLevel has been subclassed, this prevents DirectDraw from restoring state."),
    DD_RESULT(DDERR_HWNDALREADYSET, "The CooperativeLevel HWND has already been set. It can not be reset while the process has surfaces or palettes created."),
    DD_RESULT(DDERR_NOPALETTEATTACHED, "No palette object attached to this surface."),
    DD_RESULT(DDERR_NOPALETTEHW, "No hardware support for 16 or 256 color palettes."),
    DD_RESULT(DDERR_BLTFASTCANTCLIP, "If a clipper object is attached to the source surface passed into a BltFast call."),
    DD_RESULT(DDERR_NOBLTHW, "No blitter hardware present."),
    DD_RESULT(DDERR_NODDROPSHW, "No DirectDraw raster operation (ROP) hardware is available."),
    DD_RESULT(DDERR_OVERLAYNOTVISIBLE, "Returned when GetOverlayPosition is called on a hidden overlay."),
    DD_RESULT(DDERR_NOOVERLAYDEST, "Returned when GetOverlayPosition is called on an overlay that UpdateOverlay has never been called on to establish a destination."),
    DD_RESULT(DDERR_INVALIDPOSITION, "Returned when the position of the overlay on the destination is no longer legal for that destination."),
    DD_RESULT(DDERR_NOTAOVERLAYSURFACE, "Returned when an overlay member is called for a non-overlay surface."),
    DD_RESULT(DDERR_EXCLUSIVEMODEALREADYSET, "An attempt was made to set the cooperative level when it was already set to exclusive."),
    DD_RESULT(DDERR_NOTFLIPPABLE, "An attempt has been made to flip a surface that is not flippable."),
    DD_RESULT(DDERR_CANTDUPLICATE, "Can't duplicate primary & 3D surfaces, or surfaces that are implicitly created."),
    DD_RESULT(DDERR_NOTLOCKED, "Surface was not locked. An attempt to unlock a surface that was not locked at all, or by this process, has been attempted."),
    DD_RESULT(DDERR_CANTCREATEDC, "Windows can not create any more DCs."),
    DD_RESULT(DDERR_NODC, "No DC was ever created for this surface."),
    DD_RESULT(DDERR_WRONGMODE, "This surface can not be restored because it was created in a different mode."),
    DD_RESULT(DDERR_IMPLICITLYCREATED, "This surface can not be restored because it is an implicitly created surface."),
    DD_RESULT(DDERR_NOTPALETTIZED, "The surface being used is not a palette-based surface."),
    DD_RESULT(DDERR_UNSUPPORTEDMODE, nullptr),
    DD_RESULT(DDERR_NOMIPMAPHW, nullptr),
    DD_RESULT(DDERR_INVALIDSURFACETYPE, nullptr),
    DD_RESULT(DDERR_DCALREADYCREATED, nullptr),
    DD_RESULT(DDERR_CANTPAGELOCK, nullptr),
    DD_RESULT(DDERR_CANTPAGEUNLOCK, nullptr),
    DD_RESULT(DDERR_NOTPAGELOCKED, nullptr),
};

// A table apart from the DirectDraw one is needed because the two libraries give some equal values
// different names: E_INVALIDARG is DDERR_INVALIDPARAMS in one and DSERR_INVALIDPARAM in the other.
struct DirectSoundResult
{
    HRESULT result;
    // Usually the symbol's spelling, but the table may put any text here, and DSError prints it
    // unchanged.
    const char* name;
};

// Works like DD_RESULT: value and spelling come from one argument, so they cannot drift apart.
#define DS_RESULT(name) {name, #name}

// The last row is written out by hand because DS_RESULT would give it the text "DSERR_NODRIVER".
// Its Chinese text, saying that the sound card cannot be used, appears in place of the symbol. As
// a narrow literal, its bytes depend on the character set the file is compiled with.
const DirectSoundResult kDirectSoundResults[] = {
    DS_RESULT(DSERR_ALLOCATED),         DS_RESULT(DSERR_CONTROLUNAVAIL),   DS_RESULT(DSERR_INVALIDPARAM),
    DS_RESULT(DSERR_INVALIDCALL),       DS_RESULT(DSERR_GENERIC),          DS_RESULT(DSERR_PRIOLEVELNEEDED),
    DS_RESULT(DSERR_OUTOFMEMORY),       DS_RESULT(DSERR_BADFORMAT),        DS_RESULT(DSERR_UNSUPPORTED),
    DS_RESULT(DSERR_ALREADYINITIALIZED), DS_RESULT(DSERR_NOAGGREGATION),   DS_RESULT(DSERR_BUFFERLOST),
    DS_RESULT(DSERR_OTHERAPPHASPRIO),   DS_RESULT(DSERR_UNINITIALIZED),
    {DSERR_NODRIVER, "无法使用声卡"},
};

}  // namespace

namespace engine {

// Returns the symbol's spelling for an exact match of the value. The result is never null, so it
// can go straight into a %s.
const char* DirectDrawResultName(HRESULT result)
{
    for (const DirectDrawResult& entry : kDirectDrawResults)
        if (entry.result == result)
            return entry.name;
    // Success codes end here too, DD_OK among them, so callers should ask only after a call has
    // failed.
    return "Unknown Error";
}

// Never returns null either. The code has to come from DirectSound: a DirectDraw code is either
// not found or, where the values coincide, given its DirectSound name.
const char* DirectSoundResultName(HRESULT result)
{
    for (const DirectSoundResult& entry : kDirectSoundResults)
        if (entry.result == result)
            return entry.name;
    return "Unknown Error";
}

}  // namespace engine

int DDError(HRESULT result, HWND owner, const char* file, int line)
{
    char text[1024];
    // snprintf cuts an overlong path to the buffer and still ends the text with a zero. The line
    // number comes last, so it is the first thing lost. A null file is printed as an empty one,
    // since %s must not be given a null pointer.
    std::snprintf(text, sizeof text, "DirectDraw Error %s\nFILE: %s\nLINE: %d", engine::DirectDrawResultName(result),
                  file ? file : "", line);
    return engine::ShowMessageBox(owner, text, "Error", engine::kBoxOk);
}

// Sends the message to the debugger only: no box appears and the caller simply goes on, so without
// a debugger or a similar listener the failure stays unseen.
void DSError(HRESULT result)
{
    // Enough for every row: the longest symbol, DSERR_ALREADYINITIALIZED, has 24 characters, which
    // with the 18 before it, the line feed and the closing zero makes 44. A much longer text in
    // the table would be cut.
    char text[128];
    std::snprintf(text, sizeof text, "DirectSound Error %s\n", engine::DirectSoundResultName(result));
    OutputDebugStringA(text);
}

// Gives a sentence for people to read, where DirectDrawResultName gives the symbol. The pointer is
// never null and refers to constant text.
const char* DXErrorToString(HRESULT result)
{
    // Success is answered ahead of the search because the table has no row for it; without this
    // test DD_OK would be called unrecognized.
    if (result == DD_OK)
        return "No error.";
    // The search ends at the first matching value even if its sentence is null, so the fallback
    // text has two sources: a listed code without a sentence, such as DDERR_NOMIPMAPHW, and a
    // value that is not in the table.
    for (const DirectDrawResult& entry : kDirectDrawResults)
        if (entry.result == result)
            return entry.sentence ? entry.sentence : "Unrecognized error value.";
    return "Unrecognized error value.";
}
