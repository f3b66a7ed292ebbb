/*
 * Checks how pictures are named in the cache, loaded from HTTP, files, resources and bundles, and
 * played as slides. A local HttpServer answers each test path with a chosen result and counts the
 * requests in hits. loader() builds a picture object, Do() starts the load, and stepping the world
 * moves it along until vTexture is set or the MiniLoading count falls to 0, which also marks a
 * failed load. The home folder, the resource folder and ImageDownloader's limits are global, so
 * they are set back when a test ends.
 */
#include "UIFixture.h"

#include "../../support/HttpServer.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RawImage.h"
#include "engine/scene/AssetBundle.h"
#include "foundation/data/AssetBundleManager.h"
#include "ui/images/ImageABDownloader.h"
#include "ui/images/ImageCacheName.h"
#include "ui/images/ImageDownloader.h"
#include "ui/images/ImageFileLoader.h"
#include "ui/images/ImagePlayer.h"
#include "ui/images/ImageResLoader.h"
#include "ui/panels/MiniLoading.h"

#include <atomic>
#include <future>

using namespace Quel::UI;
using namespace engine;
using engine::test::HttpServer;
using engine::test::Listener;
using engine::test::response;

namespace {

const Color32 kRed(255, 0, 0, 255);
const Color32 kBlue(0, 0, 255, 255);

/// A 4 x 2 PNG of one colour.
std::string png(Color32 colour)
{
    Ref<Texture2D> t = new Texture2D(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            t->setPixel32(x, y, colour);
        }
    }
    const std::vector<uint8_t> bytes = t->encodeToPng();
    destroyImmediate(t.get());
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

TEST(ImageCacheName, SeparatorsBecomeUnderscoresAndUnusableNamesAreRefused)
{
    struct Case {
        std::string path;
        std::string name;
    };
    // A scheme's colon and the slashes after it, be it one, two or three, become a single
    // underscore, while in the drive path the colon and the backslash give one each. Names that
    // cannot serve as a file name, such as the empty one, the two dot names and one with a zero
    // byte inside, come back empty. The zero-byte case passes its length 3, because the literal
    // alone would end after the first letter.
    const Case cases[] = {
        {"http://example.org/pics/a.png", "http_example.org_pics_a.png"},
        {"https://example.org:8080/a.png", "https_example.org_8080_a.png"},
        {"file:///home/me/a.png", "file_home_me_a.png"},
        {"C:\\pics\\a.png", "C__pics_a.png"},
        {"http:/example.org/a.png", "http_example.org_a.png"}, // a separator variant: the same file
        {"http://a/b_c", "http_a_b_c"},
        {"http://a_b/c", "http_a_b_c"}, // unrelated, and still one file: documented
        {"https://x/a.png?size=2#top%20", "https_x_a.png?size=2#top%20"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {std::string("a\0b", 3), ""},
        {"/", "_"},
        {"../..", ".._.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(cacheFileName(c.path), c.name);
    }
}

TEST(ImageCacheName, LongNamesEndInAHashOfTheWholeName)
{
    // The two URLs differ only after 300 equal letters, past the cut, so only the hash of the
    // whole name can keep them apart.
    const std::string base = "https://example.org/" + std::string(300, 'p');
    const std::string a = cacheFileName(base + "/a.png");
    const std::string b = cacheFileName(base + "/b.png");
    EXPECT_EQ(a.size(), kMaxCacheNameBytes);
    EXPECT_EQ(a.substr(0, 20), "https_example.org_pp");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, cacheFileName(base + "/a.png"));
    // Scheme and host shrink to the 7 bytes http_x_, and 7 + 248 = 255, so this name is kept whole
    // and ends in its own last letter.
    EXPECT_EQ(cacheFileName("http://x/" + std::string(248, 'q')).size(), 255u) << "255 bytes stay as they are";
    EXPECT_EQ(cacheFileName("http://x/" + std::string(248, 'q')).back(), 'q');
    // A cut never splits a character: the kept part before the hash is whole UTF-8.
    const std::string accents = cacheFileName("http://x/" + std::string(10, 'a') + [] {
        std::string s;
        for (int i = 0; i < 200; ++i) {
            s += "\xC3\xA9";
        }
        return s;
    }());
    // The last 17 bytes are the hash part. With a limit of 255 that leaves 238 bytes, of which 17
    // are http_x_ and the ten letters; the other 221 would end halfway through a two-byte
    // character, so a byte fewer has to be kept. That is why the size is only checked to be at
    // most the limit, and why the kept part must not end in 0xC3, the first byte of the pair.
    const std::string kept = accents.substr(0, accents.size() - 17);
    EXPECT_LE(accents.size(), kMaxCacheNameBytes);
    EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3);
}

// The constructor sets no_proxy so that requests to the local server do not go through a proxy.
// The canvas holds the MiniLoading singleton, in which a loader is counted while it works; busy()
// reads that count. The server's handler runs beside the test, which is why hits is atomic and
// /slow.png can wait for the test to set release.
class ImageLoaderTest : public UIFixture {
protected:
    ImageLoaderTest()
        : server([this](const std::string& path, int socket) {
              ++hits;
              if (path == "/red.png") {
                  HttpServer::send(socket, response("200 OK", red));
              } else if (path == "/blue.png") {
                  HttpServer::send(socket, response("200 OK", png(kBlue)));
              } else if (path == "/text.png") {
                  HttpServer::send(socket, response("200 OK", "<html>not a picture</html>"));
              } else if (path == "/large.png") {
                  HttpServer::send(socket, response("200 OK", red + std::string(8192, 'x')));
              } else if (path == "/slow.png") {
                  released.wait();
                  HttpServer::send(socket, response("200 OK", red));
              } else {
                  HttpServer::send(socket, response("404 Not Found", "no such picture"));
              }
          })
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        Folders::useHome(folder());
        world.addHook(
            FramePhase::Input, [] { WebRequest::pollAll(); }, -100);
        makeRoot([this](Object& r) {
            Object* busy = rect(&r, "MiniLoading", Vector2(10.0f));
            busy->addComponent<CanvasGroup>();
            busy->addComponent<MiniLoading>();
        });
        released = release.get_future().share();
    }
    ~ImageLoaderTest() override
    {
        // A /slow.png handler may still be blocked on this when the server is torn down, so it is
        // released first.
        release.set_value();
        ImageDownloader::timeoutSeconds = 15.0;
        ImageDownloader::maxBytes = std::size_t{32} << 20;
        Folders::useHome("");
    }

    // Only builds the object and sets the path. The test calls Do() itself, after any change to
    // caching, async or the target components. T picks the kind of loader, and withRaw = false
    // leaves the object free for an Image as its target.
    template <class T = ImageDownloader>
    T* loader(const std::string& path, bool withRaw = true, Object* parent = nullptr)
    {
        Object* o = rect(parent ? parent : root, "picture", Vector2(100.0f));
        if (withRaw) {
            o->addComponent<RawImage>();
        }
        T* l = o->addComponent<T>();
        l->path = path;
        return l;
    }

    /// Frames until `done`, waiting inside curl between them; bounded, never sleeping.
    bool until(const std::function<bool()>& done, int maxFrames = 600)
    {
        // The condition is asked before a step, so one that already holds costs no frame, and
        // again after it, so no wait follows once it holds. It runs several times per frame and
        // must have no side effects.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            step();
            if (!done()) {
                WebRequest::waitAll(20);
            }
        }
        return done();
    }

    static bool running(ImageLoaderBase* l) { return MiniLoading::singleton()->count() > 0 || !l; }
    static int busy() { return MiniLoading::singleton()->count(); }
    static Color32 shown(ImageLoaderBase* l)
    {
        auto* t = dynamic_cast<Texture2D*>(l->getComponent<RawImage>()->texture());
        return t ? t->getPixel32(0, 0) : Color32(0, 0, 0, 0);
    }
    std::vector<std::string> cacheFiles() const
    {
        return files::isDirectory(ImageDownloader::cachingFolder()) ? files::listFiles(ImageDownloader::cachingFolder())
                                                                    : std::vector<std::string>{};
    }
    // Stops early when the load has failed: the count is back at 0 and vTexture is still null, so
    // the result is false. Do() must come first, because it raises the count at once; without it
    // the wait would end before the load began. Another loader still at work keeps the count up.
    bool loaded(ImageDownloader* l) { return until([l] { return l->vTexture || busy() == 0; }) && l->vTexture; }

    std::string red = png(kRed);
    std::atomic<int> hits{0};
    std::promise<void> release;
    std::shared_future<void> released;
    // Declared last, so the server is built after and destroyed before the members its handler
    // uses.
    HttpServer server;
};

TEST_F(ImageLoaderTest, ADownloadIsShownCachedAsReceivedAndReadFromTheCacheAfterwards)
{
    ImageDownloader* first = loader(server.url("/red.png"));
    first->Do();
    EXPECT_EQ(busy(), 1);
    EXPECT_EQ(MiniLoading::singleton()->allText(), server.url("/red.png"));
    ASSERT_TRUE(until([&] { return first->vTexture != nullptr; }));
    step();
    EXPECT_EQ(busy(), 0) << "the busy token goes with the routine";
    EXPECT_EQ(shown(first), kRed);
    EXPECT_EQ(first->vTexture->wrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(first->vSprite.get(), nullptr) << "a raw image takes the texture itself";
    EXPECT_EQ(hits, 1);

    const std::string cacheFile = first->cachingPath();
    EXPECT_EQ(cacheFile, folder() + "/data/image_caching/" + cacheFileName(server.url("/red.png")));
    // The server's port stands between these two parts of the name, so they are matched separately
    // and no fixed port is expected.
    EXPECT_TRUE(cacheFile.ends_with("_red.png") && cacheFile.find("/http_127.0.0.1_") != std::string::npos)
        << cacheFile;
    EXPECT_TRUE(first->isDownloaded());
    EXPECT_EQ(files::readBytes(cacheFile), bytesOf(red));
    EXPECT_EQ(cacheFiles().size(), 1u) << "no temporary file is left beside it";

    // A second load of the URL is a file read: no request, and done within two frames.
    ImageDownloader* second = loader(server.url("/red.png"));
    second->Do();
    EXPECT_EQ(MiniLoading::singleton()->allText(), cacheFile);
    step(2);
    EXPECT_EQ(shown(second), kRed);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(errors().empty());

    // On screen: the picture fills its 100 x 100 box in the middle of the 1280 x 720 canvas.
    destroy(&first->object());
    Renderer& renderer = world.service<Renderer>();
    renderer.requestFrame();
    step();
    const std::vector<uint8_t>& rgba = renderer.readPixels();
    ASSERT_EQ(rgba.size(), std::size_t{1280} * 720 * 4) << "no GL context to draw with";
    // Row 360, column 640, four bytes per pixel: (360 x 1280 + 640) x 4 = 1845760. The box reaches
    // about 50 pixels to each side, so it does not matter whether rows count from the top or the
    // bottom.
    const uint8_t* centre = &rgba[(std::size_t{360} * 1280 + 640) * 4];
    EXPECT_EQ(Color32(centre[0], centre[1], centre[2], centre[3]), kRed);
}

TEST_F(ImageLoaderTest, WithoutCachingTheCacheIsNeitherReadNorWritten)
{
    ImageDownloader* a = loader(server.url("/red.png"));
    a->caching = false;
    a->Do();
    ASSERT_TRUE(loaded(a));
    EXPECT_TRUE(cacheFiles().empty());
    // A blue picture is planted under the cache name of the red URL; a loader that read the cache
    // would show blue and leave hits at 1.
    ASSERT_TRUE(files::writeBytesAtomic(a->cachingPath(), bytesOf(png(kBlue))));
    ImageDownloader* b = loader(server.url("/red.png"));
    b->caching = false;
    b->Do();
    ASSERT_TRUE(loaded(b));
    EXPECT_EQ(shown(b), kRed);
    EXPECT_EQ(hits, 2);
}

TEST_F(ImageLoaderTest, AFailedDownloadShowsNothingAndWritesNoFile)
{
    ImageDownloader::maxBytes = 4096;
    ImageDownloader::timeoutSeconds = 0.2;
    Listener silent; // takes the connection, never answers
    struct Case {
        const char* name;
        std::string url;
        std::string logPart;
    };
    // The second case arrives with status 200, so it is the decoding that fails, and its bytes
    // must still not reach the cache.
    const Case cases[] = {
        {"missing", server.url("/missing.png"), "www.error=HTTP/1.1 404 Not Found\npath=" + server.url("/missing.png")},
        {"not a picture", server.url("/text.png"), "texture == null  path=" + server.url("/text.png")},
        {"over the size cap", server.url("/large.png"), "www.error="},
        {"no answer in time", silent.url("/red.png"), "www.error="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        ImageDownloader* l = loader(c.url);
        l->Do();
        ASSERT_TRUE(until([] { return busy() == 0; }));
        EXPECT_EQ(l->vTexture.get(), nullptr);
        EXPECT_EQ(l->getComponent<RawImage>()->texture(), nullptr) << "no stand-in picture either";
        EXPECT_FALSE(l->isDownloaded());
        EXPECT_TRUE(cacheFiles().empty());
        const auto e = errors();
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [&](const std::string& t) { return t.starts_with(c.logPart); }))
            << (e.empty() ? std::string("no error") : e.back());
    }
}

TEST_F(ImageLoaderTest, ASlowAnswerKeepsTheLoaderEmptyUntilItIsWhole)
{
    ImageDownloader* l = loader(server.url("/slow.png"));
    l->Do();
    step(20);
    EXPECT_EQ(l->vTexture.get(), nullptr);
    EXPECT_EQ(busy(), 1);
    EXPECT_TRUE(cacheFiles().empty());
    release.set_value();
    // The destructor sets release again, which on a used promise would throw, so a fresh one takes
    // its place. The handler keeps the old state through released.
    release = {};
    ASSERT_TRUE(loaded(l));
    EXPECT_EQ(shown(l), kRed);
    EXPECT_EQ(cacheFiles().size(), 1u);
}

TEST_F(ImageLoaderTest, ACachedFileThatIsNoPictureIsDeletedAndTheNextLoadDownloadsAgain)
{
    ImageDownloader* l = loader(server.url("/red.png"));
    // Twenty bytes are the 8-byte PNG signature, 4 of chunk length, 4 of chunk type and the 4-byte
    // width, so the file starts like a PNG but cannot be decoded.
    ASSERT_TRUE(files::writeBytesAtomic(l->cachingPath(), bytesOf(red.substr(0, 20)))); // cut short
    l->Do();
    ASSERT_TRUE(until([] { return busy() == 0; }));
    EXPECT_EQ(l->vTexture.get(), nullptr);
    EXPECT_TRUE(logged("texture == null  path=" + l->cachingPath()));
    EXPECT_FALSE(l->isDownloaded());
    // The failed load deletes the file and stops there; only the next Do() goes to the server.
    EXPECT_EQ(hits, 0);

    l->Do();
    ASSERT_TRUE(loaded(l));
    EXPECT_EQ(shown(l), kRed);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(files::readBytes(l->cachingPath()), bytesOf(red));
}

TEST_F(ImageLoaderTest, TheRedownloadButtonLoadsOnceMoreAndGoes)
{
    ImageDownloader* l = loader(server.url("/red.png"));
    l->caching = false;
    Button* button = l->initClick2Redownload();
    ASSERT_NE(button, nullptr);
    // A Ref reads as empty once its object is destroyed, so it can tell that the button has gone
    // without touching a dead pointer.
    Ref<Button> alive(button);
    button->onClick.invoke();
    ASSERT_TRUE(loaded(l));
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(alive) << "the button goes after its click";
    EXPECT_EQ(l->getComponent<Button>(), nullptr);
}

TEST_F(ImageLoaderTest, ReloadingReleasesWhatWasShownBefore)
{
    ImageDownloader* l = loader(server.url("/red.png"), false);
    l->object().addComponent<Image>();
    l->Do();
    ASSERT_TRUE(loaded(l));
    Ref<Texture2D> oldTexture = l->vTexture;
    Ref<Sprite> oldSprite = l->vSprite;
    ASSERT_TRUE(oldSprite);
    EXPECT_EQ(l->getComponent<Image>()->sprite(), oldSprite.get());
    EXPECT_EQ(oldSprite->rect().width, 4.0f);
    EXPECT_EQ(oldSprite->pivot(), Vector2(0.5f));

    l->path = server.url("/blue.png");
    l->Do();
    ASSERT_TRUE(loaded(l));
    step();
    EXPECT_FALSE(oldTexture) << "the first texture is released";
    EXPECT_FALSE(oldSprite);
    EXPECT_EQ(l->vSprite->texture(), l->vTexture.get());
    EXPECT_EQ(l->vTexture->getPixel32(0, 0), kBlue);

    // Handed over without ownership, the texture outlives the loader.
    Ref<Texture2D> kept = new Texture2D(2, 2);
    // vTexture holds only what the loader has to release, so a texture it does not own leaves it
    // null, and destroying the loader must not touch that texture.
    l->setTextureNoDestroy(kept.get());
    EXPECT_EQ(l->vTexture.get(), nullptr);
    destroy(l);
    step(2);
    EXPECT_TRUE(kept);
}

TEST_F(ImageLoaderTest, ARawImageTakesTheTextureBeforeAnImage)
{
    ImageLoaderBase* l = loader<ImageFileLoader>(write("pic.png", red));
    // With both targets on one object the raw image wins, and no sprite is built for the Image.
    l->object().addComponent<Image>();
    l->Do();
    step(3);
    ASSERT_TRUE(l->vTexture);
    EXPECT_EQ(l->getComponent<RawImage>()->texture(), l->vTexture.get());
    EXPECT_EQ(l->getComponent<Image>()->sprite(), nullptr);
    EXPECT_EQ(l->vSprite.get(), nullptr);
}

TEST_F(ImageLoaderTest, AFileThatIsNoPictureIsAFailure)
{
    // The content starts with the GIF signature but has no picture behind it, so this file is read
    // and then fails to decode, while the absent one already fails at reading; the two log
    // different messages.
    ImageLoaderBase* l = loader<ImageFileLoader>(write("pic.png", "GIF89a? no"));
    ImageLoaderBase* missing = loader<ImageFileLoader>(folder() + "/none.png");
    l->Do();
    missing->Do();
    step(3);
    EXPECT_EQ(l->vTexture.get(), nullptr);
    EXPECT_EQ(l->getComponent<RawImage>()->texture(), nullptr);
    EXPECT_TRUE(logged("the picture cannot be decoded  path=" + l->path));
    EXPECT_EQ(missing->vTexture.get(), nullptr);
    EXPECT_TRUE(logged("the picture cannot be read  path=" + missing->path));
}

TEST_F(ImageLoaderTest, ALoadForAHiddenObjectRunsOnTheManagerAndEndsWithItsLoader)
{
    Object* hidden = rect(root, "hidden", Vector2(10.0f));
    hidden->setActive(false);
    ImageDownloader* shownLater = loader(server.url("/red.png"), true, hidden);
    shownLater->Do();
    ASSERT_TRUE(until([&] { return shownLater->vTexture != nullptr; }));
    EXPECT_EQ(shown(shownLater), kRed);

    ImageDownloader* gone = loader(server.url("/slow.png"), true, hidden);
    gone->Do();
    step(3);
    EXPECT_EQ(busy(), 1);
    // The routine of a hidden object runs elsewhere and does not stop with that object, so the
    // token has to be given back when the loader itself is destroyed.
    destroy(gone);
    step();
    EXPECT_EQ(busy(), 0) << "the loader's own token goes with it";
    // The answer is let through only after its loader is gone, and it must cause no error.
    release.set_value();
    release = {};
    step(5);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ImageLoaderTest, ClearingDeletesOnlyTheFilesDirectlyInTheCache)
{
    const std::string dir = ImageDownloader::cachingFolder();
    ASSERT_TRUE(files::writeTextAtomic(dir + "a", "1"));
    ASSERT_TRUE(files::writeTextAtomic(dir + "b", "2"));
    ASSERT_TRUE(files::writeTextAtomic(dir + "keep/c", "3"));
    ImageDownloader::clearCaching();
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_TRUE(files::exists(dir + "keep/c"));
    EXPECT_TRUE(logged("clear download images!  cachingFolder=" + dir));
    files::remove(dir);
    ImageDownloader::clearCaching(); // a missing folder deletes nothing
    EXPECT_TRUE(errors().empty());

    ImageDownloader::openCachingFolder();
    EXPECT_TRUE(logged("cachingFolder=" + dir));
    // The folder is opened through the application as a URL, so openedUrls() shows the request.
    EXPECT_EQ(Application::openedUrls().back(), dir);
}

TEST_F(ImageLoaderTest, AutoGetPicksTheLoaderThePathWants)
{
    Object* n = rect(root, "n", Vector2(10.0f));
    Object* icon = rect(n, "icon", Vector2(10.0f));
    Object* image = rect(n, "image", Vector2(10.0f));
    auto* resOnImage = image->addComponent<ImageResLoader>();
    auto* webOnImage = image->addComponent<ImageDownloader>();
    // In these cases a path with :// in it, at the start or further in, wants an ImageDownloader,
    // and ui/star an ImageResLoader. The object itself is searched before icon, and icon before
    // image, so each downloader added below takes over from the one found before. The chosen
    // loader also receives the path.
    EXPECT_EQ(ImageLoaderBase::autoGet(&n->transform(), "ui/star"), resOnImage);
    EXPECT_EQ(resOnImage->path, "ui/star");
    EXPECT_EQ(ImageLoaderBase::autoGet(&n->transform(), "see https://x/a.png"), webOnImage);
    auto* webOnIcon = icon->addComponent<ImageDownloader>();
    EXPECT_EQ(ImageLoaderBase::autoGet(&n->transform(), "file:///a.png"), webOnIcon);
    auto* webOnN = n->addComponent<ImageDownloader>();
    EXPECT_EQ(ImageLoaderBase::autoGet(&n->transform(), "ftp://a/b.png"), webOnN);
    // Here icon has only a downloader, while ui/star wants a resource loader. The search does not
    // reach the sibling image, so nothing is found and the downloader's path stays as it was.
    EXPECT_EQ(ImageLoaderBase::autoGet(&icon->transform(), "ui/star"), nullptr);
    EXPECT_TRUE(logged("imageLoader == null  path=ui/star  n = icon (engine.Transform)"));
    EXPECT_EQ(webOnIcon->path, "file:///a.png");
}

TEST_F(ImageLoaderTest, AResourceLoaderTakesASpriteElseSaysWhatIsMissing)
{
    write("data/resources/image_loader/star.png", red);
    // Resource paths are relative to this folder and leave out the extension: image_loader/star
    // finds image_loader/star.png.
    Resources::setFolder(folder() + "/data/resources");
    for (bool async : {true, false}) {
        SCOPED_TRACE(async);
        logs.clear();
        auto* star = loader<ImageResLoader>("image_loader/star", false);
        star->object().addComponent<Image>();
        star->async = async;
        auto* none = loader<ImageResLoader>("image_loader/none", false);
        none->async = async;
        star->Do();
        none->Do();
        step(4);
        ASSERT_TRUE(star->vSprite);
        EXPECT_EQ(star->getComponent<Image>()->sprite(), star->vSprite.get());
        EXPECT_TRUE(logged(async ? "texture == null  path=image_loader/none  async.asset=" : "texture == null  path=image_loader/none  asset="));
        destroy(star);
        step();
    }
    Resources::setFolder("");
}

class ImagePlayerTest : public ImageLoaderTest {
protected:
    ImagePlayerTest()
    {
        for (const char* name : {"s0", "s1", "s2"}) {
            // All slides are the same red picture, so the tests tell them apart by sprite name,
            // which is the resource path, for example image_player/s0.
            write(std::string("data/resources/image_player/") + name + ".png", red);
        }
        Resources::setFolder(folder() + "/data/resources");
    }
    ~ImagePlayerTest() override { Resources::setFolder(""); }

    ImagePlayer* player(std::vector<std::string> images)
    {
        Object* o = image(root, "player", Vector2(200.0f));
        o->setActive(false);
        image(o, "over", Vector2(200.0f));
        auto* p = o->addComponent<ImagePlayer>();
        p->basePath = "image_player/";
        p->images = std::move(images);
        o->setActive(true);
        return p;
    }
    /// The name of the slide on image A, frame by frame, each time it changes.
    std::vector<std::string> slidesOver(ImagePlayer* p, int frames)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            step();
            Sprite* s = p->imageA->sprite();
            const std::string name = s ? s->name : "";
            // A name is noted only when it differs from the last one, so a slide shown for many
            // frames counts once and a later return to s0 counts again.
            if (!name.empty() && (seen.empty() || seen.back() != name)) {
                seen.push_back(name);
            }
        }
        return seen;
    }
};

TEST_F(ImagePlayerTest, SlidesFollowEachOtherEveryRateSecondsAndAClickMovesOnAtOnce)
{
    ImagePlayer* p = player({"s0", "s1", "s2"});
    // Each slide shows after its 0.2 s fade; the next is loaded 1 s later: four slides in 4 s.
    EXPECT_EQ(slidesOver(p, 256),
              (std::vector<std::string>{"image_player/s0", "image_player/s1", "image_player/s2", "image_player/s0"}));
    // The fourth slide is s0 again and adds no sprite, so three are kept; vIndex already names the
    // next slide, 1.
    EXPECT_EQ(p->sprites.size(), 3u);
    EXPECT_EQ(p->imageA->color().a, 1.0f);
    EXPECT_EQ(p->imageB->color().a, 0.0f);
    EXPECT_EQ(p->vIndex, 1);

    const int before = static_cast<int>(frames);
    p->clicked = true;
    ASSERT_TRUE(until([&] { return p->imageA->sprite()->name == "image_player/s1"; }, 40));
    // The fade alone takes 0.2 x 64 = 12.8 frames, while waiting out the rate would take 64, so
    // fewer than 20 shows that the wait was skipped.
    EXPECT_LT(frames - before, 20) << "a click does not wait out the rate";
    EXPECT_TRUE(errors().empty());
}

TEST_F(ImagePlayerTest, AMissingSlideIsLoggedAtEveryTryAndAnEmptyListPlaysNothing)
{
    ImagePlayer* p = player({"s0", "gone", "s2"});
    // 200 frames are 3.125 s, time for more than one try at the second slide. The index does not
    // move past a failure, so s2 does not appear.
    const auto seen = slidesOver(p, 200);
    EXPECT_EQ(seen, (std::vector<std::string>{"image_player/s0"}));
    const auto e = errors();
    EXPECT_GE(std::count(e.begin(), e.end(), "async.asset == null  path=image_player/gone"), 2);
    EXPECT_EQ(p->vIndex, 1) << "the missing slide is tried again";

    destroy(&p->object());
    step();
    // The first player is gone and its errors are cleared, so an error found below belongs to the
    // empty list.
    logs.clear();
    ImagePlayer* empty = player({});
    step(100);
    EXPECT_EQ(empty->imageA->sprite(), nullptr);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ImageLoaderTest, TwoBundleLoadersShareOneRecordAndBothGetTheTexture)
{
    Object* holder = Object::create("AssetBundleManager");
    auto* manager = holder->addComponent<Quel::AssetBundleManager>();
    write("bundle/pic.png", red);
    write("bundle/bundle.json", R"({"name": "pics", "assets": [{"name": "pic", "file": "pic.png"}]})");
    const std::vector<uint8_t> archive = AssetBundle::pack(folder() + "/bundle");
    ASSERT_TRUE(files::writeBytesAtomic(folder() + "/pics.hhb", archive));
    const std::string url = "file://" + folder() + "/pics.hhb";

    auto* a = loader<ImageABDownloader>(url);
    auto* b = loader<ImageABDownloader>(url);
    a->Do();
    b->Do();
    // Both loads start before a frame runs, so the second joins the record made by the first,
    // which then counts two users.
    ASSERT_EQ(manager->vAssetBundleInfos.size(), 1u);
    EXPECT_EQ(manager->vAssetBundleInfos.front()->users(), 2);
    ASSERT_TRUE(until([&] { return a->vTexture && b->vTexture; }));
    EXPECT_EQ(shown(a), kRed);
    EXPECT_EQ(shown(b), kRed);
    step();
    EXPECT_TRUE(manager->vAssetBundleInfos.empty()) << "the last user lets the bundle go";

    auto* empty = loader<ImageABDownloader>(url);
    write("bundle2/bundle.json", R"({"name": "none", "assets": []})");
    ASSERT_TRUE(files::writeBytesAtomic(folder() + "/none.hhb", AssetBundle::pack(folder() + "/bundle2")));
    // This bundle is packed from a manifest that lists no asset, so the failure comes from the
    // asset lookup and not from the download.
    empty->path = "file://" + folder() + "/none.hhb";
    empty->Do();
    ASSERT_TRUE(until([] { return busy() == 0; }));
    EXPECT_EQ(empty->vTexture.get(), nullptr);
    EXPECT_TRUE(logged("asyncAsset.asset == null  path=" + empty->path));
}
