/*
 * Fetches pictures through a queue with a single active request. GetIcon only appends; LateUpdate
 * polls the active request and, once it is marked for removal, starts the next one. A request ends
 * through Finish, by a cache hit, a finished download or an error, and a success puts the sprite
 * in the shared cache before its handler runs. PictureSize reads the dimensions from the file
 * header alone, without decoding the image.
 */
#include "game/platform/head_icon.h"

#include "engine/sys/log.h"
#include "game/foundation/game_settings.h"

namespace game {
namespace {

// Does no bounds check: the caller must make sure that at + count lies within bytes. With count up
// to 4 the value fits in 32 bits.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<glm::ivec2> PngSize(std::string_view bytes) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes are 8 of signature, 4 of chunk length, 4 of type, 4 of width and 4 of height,
    // so both reads below stay in range.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return glm::ivec2(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

std::optional<glm::ivec2> JpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || BigEndian(bytes, 0, 2) != 0xFFD8) return std::nullopt;
    // Segments: 0xFF, marker, big-endian length (counting itself); the frame
    // header (SOF0..SOF15 but DHT, JPG and DAC) holds precision, height, width.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        size_t length = BigEndian(bytes, at + 2, 2);
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            // The file stores height before width, so the later field is read first to give x =
            // width, y = height.
            return glm::ivec2(BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2));
        }
        // The length includes its own two bytes, so anything smaller is malformed. The step adds 2
        // for the marker: a segment at 2 with length 16 leads to the next at 20.
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<glm::ivec2> PictureSize(std::string_view bytes) {
    if (auto size = PngSize(bytes)) return size;
    return JpegSize(bytes);
}

// ---------------------------------------------------------------- Request

HeadIcon::Request::Request(std::string url, Handler handler)
    : _url(std::move(url)), _handler(std::move(handler)) {}

// Does nothing for a request that has finished or is already downloading. On a cache hit the
// handler runs inside this call.
void HeadIcon::Request::Start(Cache& cache) {
    if (_remove || _request) return;
    auto cached = cache.find(_url);
    if (cached != cache.end()) {
        _sprite = cached->second;
        if (_handler) _handler(_url, _sprite);
        Finish();
        return;
    }
    _request = engine::WebRequest::Get(_url);
    // A stalled host must not hold up the queue behind it.
    _request->timeout = GameSettings::Current().WebRequestTimeout;
    _request->Send();
}

void HeadIcon::Request::Update(Cache& cache) {
    if (_remove || !_request || !_request->isDone()) return;
    std::optional<glm::ivec2> size;
    if (_request->error() == engine::WebRequest::WebError::None) {
        size = PictureSize(_request->bytes());
        if (!size) _error = "the download is not a PNG or JPEG picture: " + _url;
    } else {
        _error = _request->errorText();
    }
    if (!size) {
        // On failure the handler is not called; the request is just dropped, so a caller waiting
        // for the picture hears nothing.
        engine::Log::ErrorFormat("error:{0}", _error);
        Finish();
        return;
    }
    auto sprite = std::make_shared<IconSprite>();
    sprite->url = _url;
    sprite->texture = _request->bytes();
    sprite->width = size->x;
    sprite->height = size->y;
    _sprite = sprite;
    // Stored before the handler runs, so a later queued request for the same address is served
    // without a download.
    cache[_url] = _sprite;
    if (_handler) _handler(_url, _sprite);
    Finish();
}

// Clearing the handler also releases whatever it captured, even if someone still holds the
// request.
void HeadIcon::Request::Finish() {
    _remove = true;
    _request.reset();
    _handler = nullptr;
}

// ---------------------------------------------------------------- HeadIcon

void HeadIcon::GetIcon(const std::string& url, Handler handler) {
    // The suffix becomes part of the address: "a/b/" is fetched, cached and reported to the
    // handler as "a/b/96", so handlers must not compare it with the url passed in here.
    _requests.push_back(std::make_shared<Request>(url + "96", std::move(handler)));
}

std::shared_ptr<HeadIcon::Request> HeadIcon::NextRequest() {
    if (_requests.empty()) return nullptr;
    std::shared_ptr<Request> next = std::move(_requests.front());
    _requests.pop_front();
    return next;
}

// A finished download and the start of the next request share one frame. A cached request stays
// current until the next LateUpdate, so a run of cached pictures is delivered one per frame.
void HeadIcon::LateUpdate() {
    if (_current) {
        _current->Update(_cache);
        if (!_current->Remove()) return;
    }
    _current = NextRequest();
    if (_current) _current->Start(_cache);
}

}  // namespace game
