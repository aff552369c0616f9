/*
 * Connects a running tape to the engine: it puts a tape's taps in place, takes them out again, and
 * turns inputs into tape events and back. InstallTaps also notes its calling thread, which
 * OnGameThread later compares with the one asking. FromInput and ToInput share one table of names,
 * so what one writes the other can read.
 */
#include "engine/replay/tape_deck.h"

#include <cstdlib>

#include "engine/crypto/crypto.h"
#include "engine/net/web_request.h"

namespace engine::tape {
namespace {

// Atomic, since other threads may ask OnGameThread too. Until taps are installed it holds an id
// that no running thread has.
std::atomic<std::thread::id> gGameThread{};

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};
constexpr KindName kInputKinds[] = {
    {InputEvent::Kind::PointerDown, "down"},
    {InputEvent::Kind::PointerMove, "move"},
    {InputEvent::Kind::PointerUp, "up"},
    {InputEvent::Kind::Text, "text"},
    {InputEvent::Kind::Backspace, "backspace"},
    {InputEvent::Kind::EndEdit, "endedit"},
    {InputEvent::Kind::Key, "key"},
};

bool IsPointer(InputEvent::Kind k) {
    return k == InputEvent::Kind::PointerDown || k == InputEvent::Kind::PointerMove ||
           k == InputEvent::Kind::PointerUp;
}

}  // namespace

void InstallTaps(Taps taps) {
    gGameThread.store(std::this_thread::get_id());
    EventSystem::inputTap = std::move(taps.input);
    HostBridge::SetDeliveryTap(std::move(taps.host));
    WebRequests::SetTap(std::move(taps.web));
    Device::SetGuidTap(taps.guid);
}

void RemoveTaps() {
    Device::SetGuidTap(nullptr);
    WebRequests::SetTap(nullptr);
    HostBridge::SetDeliveryTap(nullptr);
    EventSystem::inputTap = nullptr;
}

bool OnGameThread() { return std::this_thread::get_id() == gGameThread.load(); }

// Headers go in as requestHeaders() yields them, so their order counts. 16 of the MD5's 32 digits
// are kept, the length the tape's 'h' field requires.
std::string RequestHash(const WebRequest& request) {
    std::string all = request.method() + "\n" + request.url() + "\n";
    for (const auto& [name, value] : request.requestHeaders()) all += name + ": " + value + "\n";
    all += "\n" + request.requestBody();
    return crypto::Md5Hex(all).substr(0, 16);
}

TapeEvent FromInput(const InputEvent& e, int64_t frame) {
    TapeEvent out;
    out.frame = frame;
    out.when = 'p';
    for (const KindName& k : kInputKinds)
        if (k.kind == e.kind) out.kind = k.name;
    if (IsPointer(e.kind))
        out.args = {FloatField(e.point.x), FloatField(e.point.y)};
    else if (e.kind == InputEvent::Kind::Text || e.kind == InputEvent::Kind::Key)
        out.args = {e.text};
    return out;
}

std::optional<InputEvent> ToInput(const TapeEvent& e) {
    // Kinds that are no input, such as "dt", match no name and give nothing; the player's Answer
    // then tries its other kinds.
    for (const KindName& k : kInputKinds) {
        if (e.kind != k.name) continue;
        InputEvent in;
        in.kind = k.kind;
        if (IsPointer(k.kind) && e.args.size() == 2)
            in.point = {std::strtof(e.args[0].c_str(), nullptr),
                        std::strtof(e.args[1].c_str(), nullptr)};
        else if (!e.args.empty())
            in.text = e.args[0];
        return in;
    }
    return std::nullopt;
}

}  // namespace engine::tape
