#include "engine/io/json_rows.h"

#include <cstddef>
#include <iterator>

namespace engine::json::rows {
namespace {

// The bytes of the text as the parser walks them. A type of this file only, so
// that the parser's reading code built here is the one that runs: the copy the
// linker would otherwise keep, of the same code built for plain character
// pointers elsewhere, has its innermost calls not inlined and runs a third slower.
struct ByteIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;

    reference operator*() const { return *at; }
    ByteIterator& operator++() {
        ++at;
        return *this;
    }
    ByteIterator operator++(int) {
        ByteIterator was = *this;
        ++at;
        return was;
    }
    bool operator==(const ByteIterator&) const = default;
};

// The parser's event handler: the top level is the list itself (null for none).
class Reader {
public:
    explicit Reader(Frame& top) : top_(top) { stack_.reserve(8); }

    bool ok() const { return ok_ && done_; }

    bool null() { return Scalar({}); }
    bool boolean(bool b) {
        rows::Scalar v;
        v.kind = rows::Scalar::Kind::Bool;
        v.b = b;
        return Scalar(v);
    }
    bool number_integer(nlohmann::json::number_integer_t i) {
        rows::Scalar v;
        v.kind = rows::Scalar::Kind::Int;
        v.i = i;
        return Scalar(v);
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t u) {
        rows::Scalar v;
        v.kind = rows::Scalar::Kind::Uint;
        v.u = u;
        return Scalar(v);
    }
    bool number_float(nlohmann::json::number_float_t d, const std::string&) {
        rows::Scalar v;
        v.kind = rows::Scalar::Kind::Float;
        v.d = d;
        return Scalar(v);
    }
    bool string(std::string& s) {
        rows::Scalar v;
        v.kind = rows::Scalar::Kind::String;
        v.s = &s;
        return Scalar(v);
    }
    bool binary(nlohmann::json::binary_t&) { return ok_ = false; }
    bool start_object(size_t) { return Open(true); }
    bool start_array(size_t) { return Open(false); }
    bool key(std::string& k) {
        if (skip_ == 0) stack_.back()->Key(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return ok_ = false; }

private:
    bool Scalar(const rows::Scalar& v) {
        if (skip_ > 0) return true;
        if (stack_.empty()) {
            // Only null stands for a list at the top; it holds no rows.
            done_ = true;
            return ok_ = v.kind == rows::Scalar::Kind::Null;
        }
        stack_.back()->Value(v);
        return true;
    }
    bool Open(bool object) {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        if (stack_.empty()) {
            if (object) return ok_ = false;
            stack_.push_back(&top_);
            return true;
        }
        Frame* child = stack_.back()->Open(object);
        if (child) stack_.push_back(child);
        else skip_ = 1;
        return true;
    }
    bool Close() {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        Frame* frame = stack_.back();
        stack_.pop_back();
        bool held = frame->End();
        if (stack_.empty()) {
            done_ = true;
            return ok_ = held;
        }
        stack_.back()->Closed(held);
        return true;
    }

    Frame& top_;
    std::vector<Frame*> stack_;
    int skip_ = 0;  // depth inside an array or object being passed over
    bool ok_ = true;
    bool done_ = false;
};

// Takes every event and keeps nothing.
struct NullHandler {
    using json = nlohmann::json;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(size_t) { return true; }
    bool end_object() { return true; }
    bool start_array(size_t) { return true; }
    bool end_array() { return true; }
    bool key(std::string&) { return true; }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

bool ParseOnly(std::string_view text) {
    NullHandler handler;
    return nlohmann::json::sax_parse(ByteIterator{text.data()}, ByteIterator{text.data() + text.size()},
                                     &handler);
}

bool Parse(std::string_view text, Frame& top) {
    Reader reader(top);
    bool parsed = nlohmann::json::sax_parse(ByteIterator{text.data()},
                                            ByteIterator{text.data() + text.size()}, &reader);
    return parsed && reader.ok();
}

}  // namespace engine::json::rows
