// The avatar loader: one download at a time, after the frame's updates, cached.
#include "game/platform/head_icon.h"

#include "capture_server.h"
#include "platform_fixture.h"

using game::HeadIcon;
using platformtest::CaptureServer;

namespace {

// PNG stores its integers with the high byte first, so 96 becomes the bytes 00 00 00 60. Each cast
// keeps the low eight bits of the shifted value.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The start of a PNG file of that size (signature and header chunk).
std::string PngHead(uint32_t width, uint32_t height) {
    // The 13 is the length of the header's data: four bytes of width, four of height and the five
    // at the end. Those five contain zero bytes, so their length is given explicitly; a plain
    // literal would stop at the first zero.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x06\0\0\0", 5);
}

// The start of a JPEG file: SOI, an APP0 segment, then a baseline frame header.
std::string JpegHead(uint16_t width, uint16_t height) {
    std::string app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    std::string sof("\xFF\xC0\x00\x11\x08", 5);
    // A JPEG frame header gives the height before the width, each high byte first: 132 by 120 is
    // written as 00 78 00 84.
    sof += {static_cast<char>(height >> 8), static_cast<char>(height),
            static_cast<char>(width >> 8), static_cast<char>(width)};
    return std::string("\xFF\xD8", 2) + app0 + sof + std::string(12, '\x01');
}

class HeadIconTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        icons = HeadIcon::Instance();
        ASSERT_NE(icons, nullptr);
    }
    // Entries at the same index belong to the same handler call.
    struct Served {
        std::vector<std::string> urls;
        std::vector<HeadIcon::Sprite> sprites;
    };
    // The handler keeps a reference, so the Served object must outlive every download started with
    // it.
    HeadIcon::Handler Into(Served& served) {
        return [&served](const std::string& url, const HeadIcon::Sprite& sprite) {
            served.urls.push_back(url);
            served.sprites.push_back(sprite);
        };
    }
    // Both halves are needed: a request waiting for the next pass is queued but not busy, and the
    // last running download is busy with an empty queue.
    bool Idle() const { return !icons->Busy() && icons->Queued() == 0; }

    HeadIcon* icons = nullptr;
};

}  // namespace

TEST(PictureSizeTest, ReadsPngAndJpegHeadersOnly) {
    EXPECT_EQ(game::PictureSize(PngHead(96, 64)), glm::ivec2(96, 64));
    EXPECT_EQ(game::PictureSize(JpegHead(132, 120)), glm::ivec2(132, 120));
    // The PNG cut at 20 bytes ends after the width, and the JPEG cut at 24 ends just before the
    // height, so neither may give a size.
    for (std::string bad : {std::string(), std::string("<html>"), PngHead(1, 1).substr(0, 20),
                            JpegHead(5, 5).substr(0, 24)})
        EXPECT_FALSE(game::PictureSize(bad)) << bad.size();
}

TEST_F(HeadIconTest, DownloadStartsInTheNextPassAndTheSameAddressComesFromTheCache) {
    CaptureServer server(PngHead(96, 96));
    Served served;
    // The loader appends the picture size to the address, so "avatar/" is fetched and reported as
    // "avatar/96".
    icons->GetIcon(server.Url() + "avatar/", Into(served));
    icons->GetIcon(server.Url() + "avatar/", Into(served));
    EXPECT_FALSE(icons->Busy()) << "nothing starts during the call";
    EXPECT_EQ(engine::WebRequests::ActiveCount(), 0);
    // One pass takes only the first request; the second stays queued until that download has
    // ended.
    world.Step();
    EXPECT_TRUE(icons->Busy());
    EXPECT_EQ(icons->Queued(), 1u);

    ASSERT_TRUE(Await([&] { return Idle(); }));
    EXPECT_EQ(server.Count(), 1) << "the second request is served from the cache";
    EXPECT_EQ(server.Last().path, "/avatar/96");
    ASSERT_EQ(served.urls.size(), 2u);
    EXPECT_EQ(served.urls[0], server.Url() + "avatar/96");
    EXPECT_EQ(served.sprites[0], served.sprites[1]);
    EXPECT_EQ(served.sprites[0]->width, 96);
    EXPECT_EQ(served.sprites[0]->pivot, glm::vec2(0.f, 0.f));
    EXPECT_EQ(served.sprites[0]->texture, PngHead(96, 96));
    EXPECT_EQ(icons->CachedCount(), 1u);
}

TEST_F(HeadIconTest, FailedDownloadsAreLoggedAndDroppedAndTheQueueGoesOn) {
    CaptureServer notPicture("<html>not an avatar</html>");
    CaptureServer picture(JpegHead(40, 30));
    Served served;
    // The two failures come first, so the third request is served only if the queue moves on after
    // each of them. Failed requests never reach the handler, hence one entry in the end.
    icons->GetIcon(urls_.gameServer + "no-such-avatar/", Into(served));  // HTTP 404
    icons->GetIcon(notPicture.Url(), Into(served));
    icons->GetIcon(picture.Url(), Into(served));
    ASSERT_TRUE(Await([&] { return Idle(); }));
    ASSERT_EQ(served.urls.size(), 1u);
    EXPECT_EQ(served.urls[0], picture.Url() + "96");
    EXPECT_EQ(served.sprites[0]->height, 30);
    EXPECT_TRUE(world.log().ContainsError("error:HTTP/1.1 404"));
    EXPECT_TRUE(world.log().ContainsError("error:the download is not a PNG or JPEG picture"));
    EXPECT_EQ(icons->CachedCount(), 1u) << "failures are not cached";
}
