// What ships beside the libraries and pages: the product's picture (as the
// build lays it out), and the initialisation file, which names the service's own address (nothing else
// may be contacted by an installation as it ships).
#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>

#include <string>

#include "ShippedInstallation.h"
#include "kit/ComApartment.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"

namespace {

class Installation : public ShippedInstallation {};

struct Colour {
    int red, green, blue;
};

// The picture decoded whole by the platform's JPEG decoder, as 24-bit
// rows (blue, green, red).
struct Decoded {
    UINT width = 0, height = 0;
    std::string pixels;

    Colour At(UINT x, UINT y) const
    {
        const size_t at = (y * width + x) * 3;
        return { static_cast<unsigned char>(pixels[at + 2]), static_cast<unsigned char>(pixels[at + 1]),
                 static_cast<unsigned char>(pixels[at]) };
    }
};

void Decode(const std::string& path, Decoded* decoded)
{
    ComPtr<IWICImagingFactory> factory;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                     factory.OutVoid()));
    ComPtr<IWICBitmapDecoder> decoder;
    ASSERT_EQ(S_OK, factory->CreateDecoderFromFilename(Bstr::FromAnsi(path.c_str()).Get(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, decoder.Out()));
    GUID format = {};
    ASSERT_EQ(S_OK, decoder->GetContainerFormat(&format));
    EXPECT_TRUE(IsEqualGUID(GUID_ContainerFormatJpeg, format));
    ComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(S_OK, decoder->GetFrame(0, frame.Out()));
    ASSERT_EQ(S_OK, frame->GetSize(&decoded->width, &decoded->height));
    WICPixelFormatGUID pixels = {};
    ASSERT_EQ(S_OK, frame->GetPixelFormat(&pixels));
    ASSERT_TRUE(IsEqualGUID(GUID_WICPixelFormat24bppBGR, pixels));
    decoded->pixels.assign(decoded->width * decoded->height * 3, '\0');
    ASSERT_EQ(S_OK, frame->CopyPixels(nullptr, decoded->width * 3, static_cast<UINT>(decoded->pixels.size()),
                                      reinterpret_cast<BYTE*>(&decoded->pixels[0])));
}

// Outside a classes root of the test's own: the platform finds its
// decoders there.
TEST(ShippedPicture, IsA120By90JpegOfItsDrawing)
{
    ComApartment apartment;
    Decoded picture;
    ASSERT_NO_FATAL_FAILURE(Decode(BinPath("velsor.jpg"), &picture));
    EXPECT_EQ(120u, picture.width);
    EXPECT_EQ(90u, picture.height);
    // What the drawing holds where: the blue tile, the white V, an orange
    // thumbnail inside its white frame.
    const struct {
        UINT x, y;
        Colour colour;
    } kPoints[] = {
        { 2, 2, { 69, 138, 219 } },
        { 116, 40, { 52, 112, 198 } },
        { 30, 9, { 255, 255, 255 } },
        { 26, 72, { 255, 196, 64 } },
        { 14, 72, { 255, 255, 255 } },
    };
    for (const auto& point : kPoints) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        const Colour colour = picture.At(point.x, point.y);
        EXPECT_NEAR(point.colour.red, colour.red, 24);
        EXPECT_NEAR(point.colour.green, colour.green, 24);
        EXPECT_NEAR(point.colour.blue, colour.blue, 24);
    }
}

TEST_F(Installation, NamesOnlyTheServiceAsItsServer)
{
    ASSERT_TRUE(CopyFileA(BinPath("Velsor.ini").c_str(), install.File("Velsor.ini").c_str(), FALSE));
    LoadSettings();
    EXPECT_STREQ("192.0.2.10", settings->m_ServerHost.Text());
    EXPECT_EQ(80, settings->m_nServerPort);
    EXPECT_STREQ("192.0.2.10", settings->m_BackupServerHost.Text());
    EXPECT_EQ(80, settings->m_nBackupServerPort);
    EXPECT_EQ(0u, std::string(settings->m_ImageURL.Text()).find("http://192.0.2.10/"));
    EXPECT_EQ(0u, std::string(settings->m_RedirectURL.Text()).find("http://192.0.2.10/"));
    EXPECT_EQ(3600, settings->GetCheckInterval());
}

}  // namespace
