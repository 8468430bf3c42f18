// The run's picture cache through which every screen downloads prize pictures: one download per
// URL at a time, a download stopped past the pictures' size cap, decoded pictures kept within a
// budget of bytes (the least recently used go first; one asked for again is downloaded again),
// failures not remembered (a later request downloads again). Also the rule that turns a picture
// path into its URL.
#pragma once
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/async/Routine.h"
#include "engine/ui/Picture.h"

namespace engine {
class HttpClient;
struct EngineServices;
}  // namespace engine

namespace agente {

class RemoteImageCache {
public:
    using Sprite = std::shared_ptr<const engine::Picture>;
    using SpriteDone = std::function<void(Sprite)>;

    // Callers' picture time-out, in seconds.
    static constexpr double kTimeoutSeconds = 10;
    // What the kept pictures' pixels may take: twenty pictures at the pixel cap (64 MiB each)
    // would take 1.3 GB.
    static constexpr size_t kDefaultBudgetBytes = size_t(256) << 20;
    // Pictures decoded at once: a decode at the pixel cap holds about three times its 64 MiB
    // of pixels while it runs, so a list that comes into view decodes its pictures in turn.
    static constexpr int kDecodesAoMesmoTempo = 2;

    // The run's cache.
    static RemoteImageCache& Of(engine::EngineServices& services);

    // A blank path gives no URL; otherwise the trimmed path, unchanged when it begins with
    // "http://" or "https://" (any letter case), else appended to `baseUrl` (its trailing '/'
    // dropped) with a '/' between them.
    static std::string ResolverUrlImagem(std::string_view caminho, std::string_view baseUrl);

    // Whether a picture is cached for `url` (never for a blank one), and the picture; a picture
    // found becomes the most recently used.
    bool TryGetSprite(const std::string& url, Sprite* sprite = nullptr);
    // Reports the picture, or nothing, to `onDone` (may be empty). A URL already downloading is
    // waited for, then taken from the cache, or downloaded again when that download failed.
    // The download and its "loading" mark belong to the routine: when its owner goes away
    // mid-download the mark is released with it, so a later request downloads again.
    // It downloads with the run's HTTP client and decodes within the limits of its settings;
    // the routine must not outlive the run (a component's routine does not).
    engine::Routine LoadSprite(engine::EngineServices& services, std::string url, SpriteDone onDone,
                               double timeout);

    bool IsLoading(const std::string& url) const { return loadingUrls_.count(url) > 0; }
    size_t CachedCount() const { return spriteCache_.size(); }
    // The kept pictures' pixel bytes, and the budget they stay within (a new budget evicts at
    // once). A picture larger than the whole budget is still kept, alone.
    size_t CachedBytes() const { return cachedBytes_; }
    size_t BudgetBytes() const { return budgetBytes_; }
    void SetBudgetBytes(size_t bytes);

private:
    struct Entry {
        Sprite sprite;
        std::list<std::string>::iterator recente;  // its place in `recentes_`
    };
    // Keeps `sprite` as the most recently used, then evicts down to the budget.
    void Guardar(const std::string& url, Sprite sprite);
    void Aparar();

    std::map<std::string, Entry, std::less<>> spriteCache_;
    // Most recently used first.
    std::list<std::string> recentes_;
    size_t cachedBytes_ = 0;
    size_t budgetBytes_ = kDefaultBudgetBytes;
    int decodesEmCurso_ = 0;
    std::set<std::string, std::less<>> loadingUrls_;
};

}  // namespace agente
