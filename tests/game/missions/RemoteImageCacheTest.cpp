// The picture cache against a scripted server: the URL rule, one download for two requesters, a
// retry after a failure, a requester that goes away mid-download, bodies that are no picture,
// the byte and pixel caps, and the budget of kept pictures.
#include "game/missions/RemoteImageCache.h"

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/image/ImageDecoder.h"
#include "tests/game/missions/PictureSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

using agente::RemoteImageCache;
using missionstest::MakeRequester;
using missionstest::Png;
using testsupport::ScriptedServer;

namespace {

// The content type says image/png whatever the bytes are, so an HTML page or plain filler differs
// from a good picture in its body alone. With `hold` set the answer waits for ReleaseHeld, which
// gives a test time to look at the cache while the download is still running.
ScriptedServer::Reply Picture(std::string bytes, bool hold = false) {
    ScriptedServer::Reply r;
    r.body = std::move(bytes);
    r.contentType = "image/png";
    r.hold = hold;
    return r;
}

class RemoteImageCacheTest : public ::testing::Test {
public:
    RemoteImageCacheTest() : harness(server.BaseUrl()) {}

    RemoteImageCache& Cache() { return RemoteImageCache::Of(harness.Services()); }
    // Loads `path` to its end; the picture, or none.
    RemoteImageCache::Sprite LoadNow(engine::Component* owner, const std::string& path) {
        // The callback writes through pointers to these two locals, so the function waits for
        // `done` before it returns. The wait uses EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        RemoteImageCache::Sprite got;
        bool done = false;
        Load(owner, server.Url(path), &got, &done);
        EXPECT_TRUE(harness.RunUntil([&] { return done; }));
        return got;
    }

    // Starts a load on `owner`; the result lands in *got, and *done turns true.
    void Load(engine::Component* owner, const std::string& url, RemoteImageCache::Sprite* got,
              bool* done, double timeout = 10) {
        // The routine runs on `owner` and so ends when `owner` is destroyed, and then the callback
        // does not come. The callback keeps the raw pointers `got` and `done`, so both must
        // outlive the load.
        owner->StartRoutine(RemoteImageCache::Of(harness.Services())
                                .LoadSprite(
                                    owner->Services(), url,
                                    [got, done](RemoteImageCache::Sprite s) {
                                        *got = std::move(s);
                                        *done = true;
                                    },
                                    timeout));
    }

    // Declared before `harness` because the harness constructor needs the server's base URL, and
    // members are built in the order of declaration.
    ScriptedServer server;
    testsupport::GameHarness harness;
};

TEST(RemoteImageUrl, PathsBecomeUrlsOnTheBase) {
    // Spaces around the path are dropped and exactly one slash joins it to the base, whichever
    // side brings it. A full URL is known by its scheme in any letter case and keeps its spelling.
    // "httpx/a.png" begins with the same letters but has no scheme, so it is a path. A blank path
    // gives an empty URL, not the bare base.
    const struct {
        const char* path;
        const char* base;
        const char* url;
    } cases[] = {
        {"  imagens/premio1.png  ", "http://h:1", "http://h:1/imagens/premio1.png"},
        {"/imagens/premio1.png", "http://h:1", "http://h:1/imagens/premio1.png"},
        {"/imagens/premio1.png", "http://h:1/", "http://h:1/imagens/premio1.png"},
        {"HTTPS://cdn.pt/a.png", "http://h:1", "HTTPS://cdn.pt/a.png"},
        {" Http://cdn.pt/a.png ", "http://h:1", "Http://cdn.pt/a.png"},
        {"httpx/a.png", "http://h:1", "http://h:1/httpx/a.png"},
        {"", "http://h:1", ""},
        {"   ", "http://h:1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RemoteImageCache::ResolverUrlImagem(c.path, c.base), c.url);
    }
}

TEST_F(RemoteImageCacheTest, TwoRequestersShareOneDownload) {
    // The held answer keeps the first download open while the second requester asks for the same
    // URL.
    server.On("GET", "/p.png", Picture(Png(8, 4), true));
    auto* a = MakeRequester(harness.World(), "A");
    auto* b = MakeRequester(harness.World(), "B");
    RemoteImageCache::Sprite gotA, gotB;
    bool doneA = false, doneB = false;
    Load(a, server.Url("/p.png"), &gotA, &doneA);
    Load(b, server.Url("/p.png"), &gotB, &doneB);
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    // A few more frames in which a second request, if one were made, would go out and be counted
    // below.
    harness.RunFrames(5);
    EXPECT_TRUE(RemoteImageCache::Of(harness.Services()).IsLoading(server.Url("/p.png")));
    server.ReleaseHeld();
    ASSERT_TRUE(harness.RunUntil([&] { return doneA && doneB; }));
    ASSERT_TRUE(gotA && gotB);
    // This compares the handles, not the pixels: both requesters hold the same picture.
    EXPECT_EQ(gotA, gotB);
    EXPECT_EQ(gotA->width, 8);
    EXPECT_EQ(gotA->height, 4);
    EXPECT_EQ(server.RequestsTo("/p.png").size(), 1u);
    EXPECT_TRUE(RemoteImageCache::Of(harness.Services()).TryGetSprite(server.Url("/p.png")));
    EXPECT_FALSE(RemoteImageCache::Of(harness.Services()).IsLoading(server.Url("/p.png")));

    // Cached: reported at once, without a request.
    RemoteImageCache::Sprite again;
    bool doneAgain = false;
    Load(a, server.Url("/p.png"), &again, &doneAgain);
    // No frame runs between Load and this check, so the callback must come while the routine is
    // being started.
    EXPECT_TRUE(doneAgain);
    EXPECT_EQ(again, gotA);
    EXPECT_EQ(server.RequestsTo("/p.png").size(), 1u);
}

TEST_F(RemoteImageCacheTest, AFailureIsNotRememberedAndTheNextRequestDownloadsAgain) {
    ScriptedServer::Reply missing;
    missing.status = 404;
    missing.body = "nada";
    // The one-time answer is used up first and the standing one serves what follows, so the first
    // load gets the 404 and the second the picture.
    server.Once("GET", "/p.png", missing);
    server.On("GET", "/p.png", Picture(Png(3, 3)));
    auto* a = MakeRequester(harness.World());
    RemoteImageCache::Sprite got;
    bool done = false;
    Load(a, server.Url("/p.png"), &got, &done);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(harness.Logs().Contains(
        "[RemoteImageCache] Falha a carregar: " + server.Url("/p.png") + " | HTTP/1.1 404"));
    EXPECT_FALSE(RemoteImageCache::Of(harness.Services()).TryGetSprite(server.Url("/p.png")));

    // Still true from the first load; without the reset the next wait would end before the second
    // answer.
    done = false;
    Load(a, server.Url("/p.png"), &got, &done);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(server.RequestsTo("/p.png").size(), 2u);
}

TEST_F(RemoteImageCacheTest, ARequesterLeavingMidDownloadReleasesTheLoadingMark) {
    // Only the first answer is held, so the later requester is not blocked by the server itself.
    server.Once("GET", "/p.png", Picture(Png(4, 4), true));
    server.On("GET", "/p.png", Picture(Png(4, 4)));
    auto* gone = MakeRequester(harness.World(), "Gone");
    RemoteImageCache::Sprite got;
    bool done = false;
    Load(gone, server.Url("/p.png"), &got, &done);
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    ASSERT_TRUE(RemoteImageCache::Of(harness.Services()).IsLoading(server.Url("/p.png")));
    harness.World().Destroy(&gone->GetGameObject());
    // Checked with no frame in between: destroying the requester clears the mark itself. A mark
    // left behind would keep later requesters waiting for a download that nobody runs.
    EXPECT_FALSE(RemoteImageCache::Of(harness.Services()).IsLoading(server.Url("/p.png")));
    server.ReleaseHeld();

    // The list opened again: its request downloads instead of waiting for ever.
    auto* next = MakeRequester(harness.World(), "Next");
    // `got` and `done` are reused without a reset, which relies on the destroyed requester not
    // having reported anything.
    Load(next, server.Url("/p.png"), &got, &done);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width, 4);
}

TEST_F(RemoteImageCacheTest, BodiesThatAreNoPictureOrTooLargeAreFailedLoads) {
    engine::Settings& settings = harness.Services().settings;
    // The caps are set so that each case breaks one rule: 200 × 60 is 12,000 pixels against
    // 10,000, and the heavy body has 30,000 bytes against 20,000.
    ASSERT_TRUE(settings.Set("image_max_pixels", "10000").ok);
    ASSERT_TRUE(settings.Set("image_max_bytes", "20000").ok);
    // 40 × 40 is 1,600 pixels, well under the cap. The cut copy therefore fails for its lost half,
    // and the whole picture must load at the end.
    std::string png = Png(40, 40);
    const struct {
        const char* path;
        std::string body;
        const char* reason;  // part of the logged reason
    } cases[] = {
        {"/html.png", "<html><body>404</body></html>", "cannot decode"},
        {"/empty.png", "", "no picture data"},
        {"/cut.png", png.substr(0, png.size() / 2), "cannot decode"},
        {"/wide.png", Png(200, 60), "pixels, more than the 10000 allowed"},
        // The download itself stops at the size cap.
        {"/heavy.png", std::string(30000, 'x'), "Response body larger than 20000 bytes"},
    };
    auto* a = MakeRequester(harness.World());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.On("GET", c.path, Picture(c.body));
        RemoteImageCache::Sprite got;
        bool done = false;
        // Two cases expect the same reason, so lines left by an earlier case could satisfy a later
        // check.
        harness.Logs().Clear();
        Load(a, server.Url(c.path), &got, &done);
        ASSERT_TRUE(harness.RunUntil([&] { return done; }));
        EXPECT_EQ(got, nullptr);
        EXPECT_TRUE(harness.Logs().Contains(
            "[RemoteImageCache] Falha a carregar: " + server.Url(c.path) + " | "));
        EXPECT_TRUE(harness.Logs().Contains(c.reason));
    }
    // Within both caps the same size loads.
    server.On("GET", "/ok.png", Picture(png));
    RemoteImageCache::Sprite got;
    bool done = false;
    Load(a, server.Url("/ok.png"), &got, &done);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
    EXPECT_NE(got, nullptr);
}

TEST_F(RemoteImageCacheTest, ABlankUrlAndAnUnreachablePeerReportNothing) {
    auto* a = MakeRequester(harness.World());
    // Starts as a real picture, so the null below proves that the callback ran and overwrote it.
    RemoteImageCache::Sprite got = engine::Picture::Solid("x", 1, 1, 0, 0, 0);
    bool done = false;
    Load(a, "  ", &got, &done);
    EXPECT_TRUE(done);
    EXPECT_EQ(got, nullptr);

    // A peer that never answers: the caller's time-out ends the wait.
    server.On("GET", "/slow.png", Picture(Png(2, 2), true));
    done = false;
    Load(a, server.Url("/slow.png"), &got, &done, 0.3);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
    EXPECT_EQ(got, nullptr);
    // The time-out has to clear the loading mark too, although the server still holds its answer.
    EXPECT_FALSE(RemoteImageCache::Of(harness.Services()).IsLoading(server.Url("/slow.png")));
}

// Four 10 × 10 pictures (400 bytes each) in a budget of 1,000 bytes: two stay, the least
// recently used goes first (a picture asked for again counts as used), one asked for after it
// went is downloaded again, a smaller budget evicts at once, and a picture larger than the whole
// budget is still kept, alone.
TEST_F(RemoteImageCacheTest, KeptPicturesStayWithinTheBudgetLeastRecentlyUsedFirst) {
    Cache().SetBudgetBytes(1000);
    for (const char* p : {"/a.png", "/b.png", "/c.png", "/d.png"})
        server.On("GET", p, Picture(Png(10, 10)));
    server.On("GET", "/big.png", Picture(Png(20, 20)));
    auto* a = MakeRequester(harness.World());
    // TryGetSprite counts as a use, so each successful check here also moves that picture to the
    // front of the eviction order. Moving or adding a check can change which picture goes next.
    auto cached = [&](const char* p) { return Cache().TryGetSprite(server.Url(p)); };
    ASSERT_NE(LoadNow(a, "/a.png"), nullptr);
    ASSERT_NE(LoadNow(a, "/b.png"), nullptr);
    // 10 × 10 pixels at 4 bytes each make 400 bytes, so two pictures take 800 of the 1,000.
    EXPECT_EQ(Cache().CachedBytes(), 800u);
    EXPECT_TRUE(cached("/a.png"));  // now the most recent: b goes next
    // A third picture would make 1,200 bytes. Dropping b, the one left unused longest, brings the
    // total back to 800.
    ASSERT_NE(LoadNow(a, "/c.png"), nullptr);
    // This check makes a more recent than c, which is why c is the one to go when b comes back.
    EXPECT_TRUE(cached("/a.png"));
    EXPECT_FALSE(cached("/b.png"));
    EXPECT_TRUE(harness.Logs().Contains("[RemoteImageCache] Imagem libertada da memória: " +
                                        server.Url("/b.png")));
    EXPECT_EQ(Cache().CachedCount(), 2u);
    EXPECT_LE(Cache().CachedBytes(), 1000u);

    // Shown again after it went: downloaded again.
    ASSERT_NE(LoadNow(a, "/b.png"), nullptr);
    EXPECT_EQ(server.RequestsTo("/b.png").size(), 2u);
    EXPECT_EQ(server.RequestsTo("/a.png").size(), 1u);
    EXPECT_FALSE(cached("/c.png"));

    // a and b are kept at this point, 800 bytes in all. Only one of them fits in 500, and b was
    // loaded last.
    Cache().SetBudgetBytes(500);
    EXPECT_EQ(Cache().CachedCount(), 1u);
    EXPECT_TRUE(cached("/b.png")) << "the most recent stays";
    // 20 × 20 × 4 is 1,600 bytes, more than the whole budget of 500. b is evicted and the new
    // picture stays although it is over the limit.
    ASSERT_NE(LoadNow(a, "/big.png"), nullptr);
    EXPECT_EQ(Cache().CachedCount(), 1u);
    EXPECT_TRUE(cached("/big.png"));
    EXPECT_EQ(Cache().CachedBytes(), 1600u);
}

}  // namespace
