// The run's picture cache through which every screen downloads prize pictures: one
// download per URL at a time, pictures kept for the whole run, failures not remembered (a later
// request downloads again). Also the rule that turns a picture path into its URL.
#pragma once
#include <functional>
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

    // The run's cache.
    static RemoteImageCache& Of(engine::EngineServices& services);

    // A blank path gives no URL; otherwise the trimmed path, unchanged when it begins with
    // "http://" or "https://" (any letter case), else appended to `baseUrl` (its trailing '/'
    // dropped) with a '/' between them.
    static std::string ResolverUrlImagem(std::string_view caminho, std::string_view baseUrl);

    // Whether a picture is cached for `url` (never for a blank one), and the picture.
    bool TryGetSprite(const std::string& url, Sprite* sprite = nullptr) const;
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

private:
    std::map<std::string, Sprite, std::less<>> spriteCache_;
    std::set<std::string, std::less<>> loadingUrls_;
};

}  // namespace agente
