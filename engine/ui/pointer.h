#pragma once
// Pointer events and the handler interfaces components implement to get them.
#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.f};       // world point now
    glm::vec2 pressPosition{0.f};  // world point of the press
    glm::vec2 delta{0.f};          // movement since the last event
    GameObject* pointerPress = nullptr;       // object that took the press
    GameObject* pointerDrag = nullptr;        // object that takes the drag
    GameObject* pointerCurrentRaycast = nullptr;  // topmost target under the pointer
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine
