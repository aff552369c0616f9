#pragma once
// Avatar pictures by address: downloaded one at a time in request order, after
// the frame's regular updates, made into sprites and cached by address for the
// rest of the run. A failed download is logged and dropped.
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/web_request.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

// A downloaded picture as a sprite: the whole texture, its pivot at the lower
// left corner. The texture is the encoded file (PNG or JPEG) as downloaded.
struct IconSprite {
    std::string url;
    std::string texture;
    int width = 0;
    int height = 0;
    glm::vec2 pivot{0.f, 0.f};
};

// Width and height of a PNG or JPEG file; nothing for anything else.
std::optional<glm::ivec2> PictureSize(std::string_view bytes);

class HeadIcon : public SingletonBehaviour<HeadIcon> {
public:
    using Sprite = std::shared_ptr<const IconSprite>;
    using Handler = std::function<void(const std::string& url, const Sprite& sprite)>;
    using Cache = std::map<std::string, Sprite>;

    class Request {
    public:
        Request(std::string url, Handler handler);
        // Served from the cache at once, else the download begins.
        void Start(Cache& cache);
        void Update(Cache& cache);
        bool Remove() const { return _remove; }
        const std::string& Error() const { return _error; }
        const std::string& Url() const { return _url; }

    private:
        void Finish();

        std::string _url;
        Handler _handler;
        std::shared_ptr<engine::WebRequest> _request;
        Sprite _sprite;
        bool _remove = false;
        std::string _error;
    };

    // Queues the picture of url in the avatar size (url followed by "96").
    // Nothing starts during the call.
    void GetIcon(const std::string& url, Handler handler);
    std::shared_ptr<Request> NextRequest();

    size_t Queued() const { return _requests.size(); }
    bool Busy() const { return static_cast<bool>(_current); }
    size_t CachedCount() const { return _cache.size(); }

    void LateUpdate() override;

private:
    std::deque<std::shared_ptr<Request>> _requests;
    std::shared_ptr<Request> _current;
    Cache _cache;
};

}  // namespace game
