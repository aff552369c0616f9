#pragma once
// Wires the engine's folders into the frame loop: call Engine::Install() once
// after World::Reset() (programs at start, test fixtures in SetUp).
namespace engine {

class Engine {
public:
    // Registers the frame-start work in the documented order: key presses of
    // the frame, the host's own clock, host messages delivered to named
    // objects, web transfers pumped.
    static void Install();
};

}  // namespace engine
