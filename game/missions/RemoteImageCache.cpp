// The picture cache: download, decode off the frame loop, store, and the URL rule.
#include "game/missions/RemoteImageCache.h"

#include "engine/core/Log.h"
#include "engine/image/ImageDecodeJob.h"
#include "engine/image/ImageDecoder.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"
#include "engine/util/Text.h"

namespace agente {

namespace {

// Downloads pictures, decodes them in a job and keeps them in a map with a recency list beside it.
// LoadSprite tries the cache, waits out a running load of the same URL, then downloads, decodes
// and passes the picture to Guardar, which evicts through Aparar. The map, the list and the byte
// count describe the same entries and have to change together.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // Only `text` is folded, so the prefix must be given in lower case.
        if (c != prefix[i]) return false;
    }
    return true;
}

size_t BytesOf(const RemoteImageCache::Sprite& sprite) {
    return sprite ? sprite->rgba.size() : 0;
}

}  // namespace

RemoteImageCache& RemoteImageCache::Of(engine::EngineServices& services) {
    return services.run.Get<RemoteImageCache>();
}

std::string RemoteImageCache::ResolverUrlImagem(std::string_view caminho,
                                                std::string_view baseUrl) {
    std::string_view path = engine::Trim(caminho);
    if (path.empty()) return {};
    if (StartsWithNoCase(path, "http://") || StartsWithNoCase(path, "https://"))
        return std::string(path);
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
    std::string url(baseUrl);
    // Base "x//" with path "a.png" gives "x/a.png", and so does the path "/a.png".
    if (path.front() != '/') url += '/';
    url += path;
    return url;
}

bool RemoteImageCache::TryGetSprite(const std::string& url, Sprite* sprite) {
    if (engine::IsBlank(url)) return false;
    auto it = spriteCache_.find(url);
    if (it == spriteCache_.end()) return false;
    // Splicing moves the node without invalidating iterators, so the entry's `recente` stays good.
    recentes_.splice(recentes_.begin(), recentes_, it->second.recente);
    if (sprite) *sprite = it->second.sprite;
    return true;
}

void RemoteImageCache::Guardar(const std::string& url, Sprite sprite) {
    auto it = spriteCache_.find(url);
    if (it != spriteCache_.end()) {
        // The old entry leaves all three records first; otherwise its bytes would count twice and
        // its URL would stand twice in the list.
        cachedBytes_ -= BytesOf(it->second.sprite);
        recentes_.erase(it->second.recente);
        spriteCache_.erase(it);
    }
    cachedBytes_ += BytesOf(sprite);
    // Pushed before the entry is built, because the entry stores the iterator to this new front
    // node.
    recentes_.push_front(url);
    spriteCache_.emplace(url, Entry{std::move(sprite), recentes_.begin()});
    Aparar();
}

void RemoteImageCache::Aparar() {
    // The newest stays whatever its size: it is the picture being shown.
    while (cachedBytes_ > budgetBytes_ && recentes_.size() > 1) {
        auto it = spriteCache_.find(recentes_.back());
        // With a budget of 256 MiB, five pictures of 60 MiB make 300, so the oldest goes and 240
        // remain. A screen still holding the evicted picture keeps its pixels alive, but they no
        // longer count here.
        cachedBytes_ -= BytesOf(it->second.sprite);
        engine::Log::Info("[RemoteImageCache] Imagem libertada da memória: " + it->first);
        spriteCache_.erase(it);
        recentes_.pop_back();
    }
}

void RemoteImageCache::SetBudgetBytes(size_t bytes) {
    budgetBytes_ = bytes;
    Aparar();
}

engine::Routine RemoteImageCache::LoadSprite(engine::EngineServices& services, std::string url,
                                             SpriteDone onDone, double timeout) {
    // Every path that runs to its end reports once; an abandoned routine does not report.
    auto report = [&](Sprite s) {
        if (onDone) onDone(std::move(s));
    };
    if (engine::IsBlank(url)) {
        report(nullptr);
        co_return;
    }
    Sprite cached;
    if (TryGetSprite(url, &cached)) {
        report(cached);
        co_return;
    }
    while (IsLoading(url)) co_await engine::NextFrame();
    // Between leaving the wait and inserting the mark below nothing suspends, so of several
    // routines waiting for one failed URL the first to resume marks it and the others go on
    // waiting.
    if (TryGetSprite(url, &cached)) {
        report(cached);
        co_return;
    }

    // The mark lives in this routine's frame: abandoning the routine releases it.
    struct LoadingMark {
        std::set<std::string, std::less<>>& marks;
        std::string url;
        ~LoadingMark() { marks.erase(url); }
    } mark{loadingUrls_, url};
    loadingUrls_.insert(url);

    const engine::ImageLimits limits = engine::ImageDecoder::LimitsFromSettings(services.settings);
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeout;
    // A picture past the size cap cannot be decoded: its download stops there.
    request.maxBodyBytes = limits.maxBytes;
    std::unique_ptr<engine::HttpTransfer> transfer = services.http.Send(std::move(request));
    co_await engine::WaitDone(*transfer);
    const engine::HttpResponse& response = transfer->Response();

    Sprite sprite;
    if (!response.ok) {
        engine::Log::Warning("[RemoteImageCache] Falha a carregar: " + url + " | " +
                             response.error);
    } else {
        // The body outlives the transfer, which goes now rather than while the decode waits.
        std::string bytes = response.body;
        // `response` may refer into the transfer, so it is not read after this; the body was
        // copied for that reason.
        transfer.reset();
        engine::WaitUntil vez([this] { return decodesEmCurso_ < kDecodesAoMesmoTempo; });
        co_await vez;
        // Held by this routine's frame: an abandoned routine gives its turn back too.
        struct Vez {
            // The turn lasts to the end of this branch, covering the decode and the storing;
            // downloads are not limited by it.
            int& emCurso;
            explicit Vez(int& n) : emCurso(n) { ++emCurso; }
            ~Vez() { --emCurso; }
        } minhaVez{decodesEmCurso_};
        // Decoding a large picture takes longer than a frame: a worker does it.
        std::shared_ptr<engine::ImageDecodeJob> job =
            engine::ImageDecodeJob::Start(std::move(bytes), url, limits);
        co_await engine::WaitDone(*job);
        // An empty picture counts as a failure and is not cached.
        if (job->Outcome().ok() && !(*job->Outcome())->Empty()) {
            sprite = *job->Outcome();
            // Stored while the URL is still marked, so a routine waiting on the mark finds the
            // picture once it is gone.
            Guardar(url, sprite);
        } else {
            engine::Log::Warning("[RemoteImageCache] Falha a carregar: " + url + " | " +
                                 job->Outcome().message);
        }
    }
    loadingUrls_.erase(url);
    // The mark goes before the report so that `onDone` may ask for the same URL again. With its
    // own URL cleared, the destructor erases nothing; otherwise it could remove the mark of a load
    // started from that callback.
    mark.url.clear();
    report(std::move(sprite));
}

}  // namespace agente
