/*
 * Tests who owns the bitmap handle and the IPicture behind a CBitmap2 as pictures are loaded,
 * replaced and freed. The proof is the COM reference count: a test takes a reference of its own,
 * makes the bitmap change, and expects its own Release to return 0, which happens only if the
 * bitmap has let go.
 */
#include "UtilTestSupport.h"

#include "ui/skin/Bitmap2.h"
#include "net/util/PictureUtil.h"

namespace {

using Bitmap2 = ComTest;

// One reference more and one less: what is left is the count of the others.
ULONG OtherReferences(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

} // namespace

TEST_F(Bitmap2, KeepsThePictureThatOwnsItsBitmap)
{
    CBitmap2 bitmap;
    ASSERT_TRUE(LoadPictureFileKeep(FixturePath("region.png"), bitmap));
    IPicture* first = bitmap.GetPicture();
    ASSERT_TRUE(first);
    HBITMAP firstHandle = bitmap;
    OLE_HANDLE pictureHandle = 0;
    first->get_Handle(&pictureHandle);
    // OLE_HANDLE is 32 bits wide, so it is widened through UINT_PTR before it becomes a handle.
    EXPECT_EQ(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(pictureHandle)), firstHandle);
    BITMAP info;
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(20, info.bmWidth);
    EXPECT_EQ(12, info.bmHeight);

    // Loaded twice it holds only the second picture; the first is released.
    first->AddRef();
    ASSERT_TRUE(LoadPictureFileKeep(FixturePath("region.png"), bitmap));
    // The extra reference keeps the first picture alive, so the second can't have been given the
    // same address and the comparison means something.
    EXPECT_NE(first, bitmap.GetPicture());
    EXPECT_EQ(0u, first->Release());
    EXPECT_EQ(1u, OtherReferences(bitmap.GetPicture()));

    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_FALSE(bitmap.GetSafeHandle());
    EXPECT_FALSE(bitmap.GetPicture());
    // Empty and reusable.
    EXPECT_TRUE(LoadBitmapFile(FixturePath("region.bmp"), bitmap));
    EXPECT_TRUE(bitmap.GetSafeHandle());
    EXPECT_FALSE(bitmap.GetPicture());
}

TEST_F(Bitmap2, FreeingAnEmptyOneReportsFailure)
{
    CBitmap2 bitmap;
    EXPECT_FALSE(bitmap.DeleteObject());
    // A failed load leaves nothing behind, so there is still nothing to free.
    EXPECT_FALSE(LoadPictureFileKeep(FixturePath("missing.png"), bitmap));
    EXPECT_FALSE(bitmap.DeleteObject());
}

TEST_F(Bitmap2, ReplacingThroughTheBaseReleasesThePicture)
{
    CBitmap2 bitmap;
    ASSERT_TRUE(LoadPictureFileKeep(FixturePath("region.png"), bitmap));
    IPicture* picture = bitmap.GetPicture();
    picture->AddRef();
    // Passed as a plain CBitmap, so the loader knows nothing of the picture, yet the picture has
    // to go with the old bitmap.
    CBitmap& base = bitmap;
    ASSERT_TRUE(LoadBitmapFile(FixturePath("region.bmp"), base));
    EXPECT_FALSE(bitmap.GetPicture());
    EXPECT_EQ(0u, picture->Release());
}
