#pragma once
// Lists of records read straight from the JSON parser's events, without a
// document in between: the form of the game's tables, which load at every
// launch. The rules are those of json::Read into a std::vector<T> (json.h),
// member for member:
// - the text is one array of records, or null for none; nothing may follow it;
// - a record is an object; a member that is missing or null keeps the value a
//   new record has, an unknown member is passed over whatever it holds, and of
//   a member given twice the last one counts;
// - a whole number goes into an integer field only when it fits (a fraction is
//   cut toward zero), a boolean into an int-like field as 0 or 1 but never into
//   a 64-bit one or a floating one, and a text only into a string;
// - a member that cannot be read fails the whole list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/io/json.h"

namespace engine::json {
namespace rows {

// One scalar of the text.
struct Scalar {
    enum class Kind { Null, Bool, Int, Uint, Float, String } kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string* s = nullptr;
};

template <class T>
struct IsList : std::false_type {};
template <class U, class A>
struct IsList<std::vector<U, A>> : std::true_type {};

// Whether a value of type F is read from an object, from an array or from scalars.
template <class F>
constexpr bool kFromObject = Record<F>;
template <class F>
constexpr bool kFromArray = IsList<F>::value;

// A scalar into a field, true when the field's type takes it.
template <class F>
bool Assign(F& field, const Scalar& v) {
    using K = Scalar::Kind;
    if constexpr (kFromObject<F> || kFromArray<F>) {
        return false;
    } else if constexpr (std::is_same_v<F, bool>) {
        if (v.kind != K::Bool) return false;
        field = v.b;
        return true;
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (v.kind != K::String) return false;
        field = std::move(*v.s);
        return true;
    } else if constexpr (std::is_integral_v<F>) {
        using Limits = std::numeric_limits<F>;
        switch (v.kind) {
            case K::Float:
                if (!(v.d > static_cast<double>(Limits::min()) - 1.0 && v.d < static_cast<double>(Limits::max()) + 1.0))
                    return false;
                field = static_cast<F>(v.d);
                return true;
            case K::Uint:
                if (!std::in_range<F>(v.u)) return false;
                field = static_cast<F>(v.u);
                return true;
            case K::Int:
                if (!std::in_range<F>(v.i)) return false;
                field = static_cast<F>(v.i);
                return true;
            case K::Bool:
                // The parser's own 64-bit number types take no booleans; other integers do.
                if constexpr (std::is_same_v<F, nlohmann::json::number_integer_t> ||
                              std::is_same_v<F, nlohmann::json::number_unsigned_t>) {
                    return false;
                } else {
                    field = static_cast<F>(v.b);
                    return true;
                }
            default: return false;
        }
    } else if constexpr (std::is_floating_point_v<F> || std::is_enum_v<F>) {
        using Number = typename std::conditional_t<std::is_enum_v<F>, std::underlying_type<F>,
                                                   std::type_identity<double>>::type;
        Number n{};
        switch (v.kind) {
            case K::Float: n = static_cast<Number>(v.d); break;
            case K::Uint: n = static_cast<Number>(v.u); break;
            case K::Int: n = static_cast<Number>(v.i); break;
            default: return false;
        }
        field = static_cast<F>(n);
        return true;
    } else {
        static_assert(sizeof(F) == 0, "a field type the record list reader does not know");
    }
}

// Reads one array or object of the text into its target.
class Frame {
public:
    virtual ~Frame() = default;
    // A scalar at the current place.
    virtual void Value(const Scalar& v) = 0;
    // An array or object starts at the current place: the frame that reads it,
    // or nothing when it is passed over.
    virtual Frame* Open(bool object) = 0;
    virtual void Key(std::string_view) {}
    // A frame this one opened has closed; ok when what it read holds.
    virtual void Closed(bool ok) = 0;
    // This frame's own array or object ends; true when what it read holds.
    virtual bool End() = 0;
};

template <class F>
std::unique_ptr<Frame> MakeFrame(F& target);

template <class E>
class ListFrame final : public Frame {
public:
    void Begin(std::vector<E>& target) {
        list_ = &target;
        list_->clear();
        failed_ = false;
    }
    void Value(const Scalar& v) override {
        if (failed_) return;
        E item{};
        // An item that is null reads as nothing any type takes.
        if (v.kind == Scalar::Kind::Null || !Assign(item, v)) {
            failed_ = true;
            return;
        }
        list_->push_back(std::move(item));
    }
    Frame* Open(bool object) override {
        if (failed_) return nullptr;
        if (object ? !kFromObject<E> : !kFromArray<E>) {
            failed_ = true;
            return nullptr;
        }
        list_->emplace_back();
        if constexpr (kFromObject<E> || kFromArray<E>) {
            if (!child_) child_ = MakeFrame(list_->back());
            else Restart(list_->back());
        }
        return child_.get();
    }
    void Closed(bool ok) override { failed_ = failed_ || !ok; }
    bool End() override { return !failed_; }

private:
    void Restart(E& item);

    std::vector<E>* list_ = nullptr;
    bool failed_ = false;
    std::unique_ptr<Frame> child_;  // reused for every item
};

template <Record T>
class RecordFrame final : public Frame {
public:
    RecordFrame() {
        static const Layout layout = MakeLayout();
        layout_ = &layout;
        marks_.resize(layout.fields.size());
        children_.resize(layout.fields.size());
    }
    void Begin(T& target) {
        record_ = &target;
        current_ = kNone;
        failures_ = 0;
        std::fill(marks_.begin(), marks_.end(), uint8_t{0});
    }
    void Key(std::string_view name) override {
        current_ = Find(name);
        if (current_ == kNone) return;
        // Only the last of a member given twice counts: the field starts again
        // (a new record's fields hold their defaults already).
        uint8_t& mark = marks_[current_];
        if (mark & kSeen) {
            const Field& f = layout_->fields[current_];
            f.reset(At(record_, f.offset), At(&layout_->defaults, f.offset));
        }
        if (mark & kFailed) --failures_;
        mark = kSeen;
    }
    void Value(const Scalar& v) override {
        if (current_ == kNone) return;
        const Field& f = layout_->fields[current_];
        if (v.kind != Scalar::Kind::Null && !f.assign(At(record_, f.offset), v)) Fail(current_);
        current_ = kNone;
    }
    Frame* Open(bool object) override {
        if (current_ == kNone) return nullptr;
        const Field& f = layout_->fields[current_];
        if (!(object ? f.object : f.array)) {
            Fail(current_);
            current_ = kNone;
            return nullptr;
        }
        auto& child = children_[current_];
        if (!child) child = f.makeFrame(At(record_, f.offset));
        else f.restart(*child, At(record_, f.offset));
        return child.get();
    }
    void Closed(bool ok) override {
        if (!ok) Fail(current_);
        current_ = kNone;
    }
    bool End() override { return failures_ == 0; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Field {
        std::string_view name;
        size_t offset = 0;
        bool object = false, array = false;
        bool (*assign)(void* field, const Scalar& v) = nullptr;
        void (*reset)(void* field, const void* defaults) = nullptr;
        std::unique_ptr<Frame> (*makeFrame)(void* field) = nullptr;
        void (*restart)(Frame& frame, void* field) = nullptr;
    };
    struct Layout {
        T defaults{};
        std::vector<Field> fields;
    };

    static void* At(void* record, size_t offset) { return static_cast<char*>(record) + offset; }
    static const void* At(const void* record, size_t offset) { return static_cast<const char*>(record) + offset; }

    static Layout MakeLayout() {
        Layout layout;
        const char* base = reinterpret_cast<const char*>(&layout.defaults);
        auto add = [&](const char* name, auto& field) {
            using F = std::remove_cvref_t<decltype(field)>;
            Field f;
            f.name = name;
            f.offset = static_cast<size_t>(reinterpret_cast<const char*>(&field) - base);
            f.object = kFromObject<F>;
            f.array = kFromArray<F>;
            f.assign = [](void* p, const Scalar& v) { return Assign(*static_cast<F*>(p), v); };
            f.reset = [](void* p, const void* d) { *static_cast<F*>(p) = *static_cast<const F*>(d); };
            if constexpr (kFromObject<F> || kFromArray<F>) {
                f.makeFrame = [](void* p) { return MakeFrame(*static_cast<F*>(p)); };
                f.restart = [](Frame& frame, void* p) {
                    if constexpr (kFromObject<F>) static_cast<RecordFrame<F>&>(frame).Begin(*static_cast<F*>(p));
                    else static_cast<ListFrame<typename F::value_type>&>(frame).Begin(*static_cast<F*>(p));
                };
            }
            layout.fields.push_back(f);
        };
        layout.defaults.Fields(add);
        return layout;
    }

    // Members mostly come in the order of the fields: the one after the last is tried first.
    size_t Find(std::string_view name) {
        const auto& fields = layout_->fields;
        for (size_t n = 0, i = next_; n < fields.size(); ++n, i = i + 1 == fields.size() ? 0 : i + 1) {
            if (Same(fields[i].name, name)) {
                next_ = i + 1 == fields.size() ? 0 : i + 1;
                return i;
            }
        }
        return kNone;
    }
    static bool Same(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
    }
    void Fail(size_t i) {
        if (!(marks_[i] & kFailed)) ++failures_;
        marks_[i] |= kFailed;
    }

    const Layout* layout_ = nullptr;
    T* record_ = nullptr;
    size_t current_ = kNone;
    size_t next_ = 0;
    size_t failures_ = 0;
    // Per field of the record being read: its member seen, its value refused.
    static constexpr uint8_t kSeen = 1, kFailed = 2;
    std::vector<uint8_t> marks_;
    std::vector<std::unique_ptr<Frame>> children_;  // reused for every record
};

template <class E>
void ListFrame<E>::Restart(E& item) {
    if constexpr (kFromObject<E>) static_cast<RecordFrame<E>&>(*child_).Begin(item);
    else if constexpr (kFromArray<E>) static_cast<ListFrame<typename E::value_type>&>(*child_).Begin(item);
}

template <class F>
std::unique_ptr<Frame> MakeFrame(F& target) {
    if constexpr (kFromObject<F>) {
        auto frame = std::make_unique<RecordFrame<F>>();
        frame->Begin(target);
        return frame;
    } else {
        auto frame = std::make_unique<ListFrame<typename F::value_type>>();
        frame->Begin(target);
        return frame;
    }
}

// Runs the parser over text with top reading the list at its top level (null
// for none): true when the text is one list that top holds and nothing follows.
// One handler type for every record type, so the parser is built once.
bool Parse(std::string_view text, Frame& top);

// The same parser over text with a handler that keeps nothing: what Parse costs
// without the rows (the floor the table load is measured against); true when
// the text is JSON.
bool ParseOnly(std::string_view text);

}  // namespace rows

// Reads text holding one JSON array of records (or null) into rows, with the
// rules above; false when it does not hold one (rows are then unspecified).
template <Record T>
bool ReadRows(std::string_view text, std::vector<T>& rows) {
    rows::ListFrame<T> top;
    top.Begin(rows);
    return rows::Parse(text, top);
}

}  // namespace engine::json
