#pragma once
// JSON records by field name, in declaration order.
//
// A record lists its persisted fields once:
//
//     struct ItemData {
//         int Level = 1;
//         std::string Name;
//         ENGINE_FIELDS(Level, Name)
//     };
//
// Writing emits the members in that order; reading takes each member by name,
// leaves fields whose member is missing (or null) at their constructor's value
// and ignores unknown members. Enumerations go as integers, 64-bit integers
// stay exact, floats are written with their shortest round-trip text.
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

using Json = nlohmann::ordered_json;

// Visitors handed to a record's Fields().
template <class BasicJsonType>
struct Writer {
    BasicJsonType& j;
    template <class T>
    void operator()(const char* name, const T& value) {
        j[name] = value;
    }
};

// What a read member by member met (ReadMembers): the members that could not
// be read, which kept their defaults, and the members absent from the text.
// Paths name the members from the record down ("SignData", "StartTime");
// members inside lists are not followed for absence.
struct MemberReport {
    struct Unreadable {
        std::vector<std::string> path;
        std::string error;
    };
    std::vector<Unreadable> unreadable;
    std::vector<std::vector<std::string>> missing;
};

namespace detail {
// The report of the read member by member running on this thread, if any.
inline thread_local MemberReport* tReport = nullptr;
inline thread_local std::vector<std::string> tPath;
inline thread_local int tListDepth = 0;
}  // namespace detail

template <class BasicJsonType>
struct Reader {
    const BasicJsonType& j;
    template <class T>
    void operator()(const char* name, T& value) {
        auto it = j.find(name);
        MemberReport* report = detail::tReport;
        if (it == j.end() || it->is_null()) {
            if (report && detail::tListDepth == 0) {
                report->missing.push_back(detail::tPath);
                report->missing.back().push_back(name);
            }
            return;
        }
        if (!report) {
            it->get_to(value);
            return;
        }
        // Member by member: a member that does not read keeps its value, the rest go on.
        const int list = it->is_array() ? 1 : 0;
        detail::tPath.push_back(name);
        detail::tListDepth += list;
        try {
            it->get_to(value);
        } catch (const std::exception& e) {
            report->unreadable.push_back({detail::tPath, e.what()});
        }
        detail::tListDepth -= list;
        detail::tPath.pop_back();
    }
};

template <class T>
concept Record = requires(T& t, Writer<Json>& w) { t.Fields(w); };


namespace text {

// The pieces of compact text, written exactly as the JSON library's dump writes
// them: strings escaped the same way (invalid UTF-8 replaced), numbers in the
// same shortest round-trip form.
void AppendString(std::string& out, std::string_view s);
void AppendDouble(std::string& out, double d);
void AppendFloat(std::string& out, float f);

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class T>
void AppendValue(std::string& out, const T& value);

// Visits a record's fields straight into text, without building a document.
struct FieldWriter {
    std::string& out;
    bool first = true;
    template <class T>
    void operator()(const char* name, const T& value) {
        // Field names are identifiers: nothing in them needs escaping.
        out += first ? "\"" : ",\"";
        first = false;
        out += name;
        out += "\":";
        AppendValue(out, value);
    }
};

template <class T>
void AppendValue(std::string& out, const T& value) {
    if constexpr (Record<T>) {
        out += '{';
        FieldWriter w{out};
        const_cast<T&>(value).Fields(w);
        out += '}';
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        AppendValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            AppendValue(out, item);
        }
        out += ']';
    } else {
        Json j = value;
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace text

// Compact text of a record (or any JSON-convertible value). Records are written
// field by field straight into the text (a save writes one on every change).
template <class T>
std::string Write(const T& value) {
    if constexpr (Record<T>) {
        // Room for a text as long as the last one of this kind.
        static std::atomic<size_t> lastSize{256};
        std::string out;
        out.reserve(lastSize.load(std::memory_order_relaxed) + 64);
        text::AppendValue(out, value);
        lastSize.store(out.size(), std::memory_order_relaxed);
        return out;
    } else {
        Json j = value;
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// Indented text, for people reading a dump.
template <class T>
std::string WritePretty(const T& value) {
    Json j = value;
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Parses text into a value. On failure returns nothing and, when given, sets
// error to the parser's message.
template <class T>
std::optional<T> Read(std::string_view text, std::string* error = nullptr) {
    try {
        // Values are read by member name, so unless a document itself is wanted the
        // parse keeps members in a sorted map: quicker to build and to search.
        using Document = std::conditional_t<std::is_same_v<T, Json>, Json, nlohmann::json>;
        Document j = Document::parse(text);
        T value{};
        j.get_to(value);
        return value;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Reads a record member by member: a member that cannot be read keeps the
// value of a new T and is named in the report, as is every member the text
// lacks. Nothing (with error) only when the text is not a JSON object.
template <Record T>
std::optional<T> ReadMembers(std::string_view text, MemberReport& report, std::string* error = nullptr) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "expected an object";
        return std::nullopt;
    }
    struct Scope {
        explicit Scope(MemberReport& r) : outer(std::exchange(detail::tReport, &r)), path(std::move(detail::tPath)), depth(std::exchange(detail::tListDepth, 0)) {
            detail::tPath.clear();
        }
        ~Scope() {
            detail::tReport = outer;
            detail::tPath = std::move(path);
            detail::tListDepth = depth;
        }
        MemberReport* outer;
        std::vector<std::string> path;
        int depth;
    } scope(report);
    T value{};
    j.get_to(value);
    return value;
}

// Copies the member at path (member names from the record down) from one
// record into another of the same type.
template <Record T>
void CopyMember(T& to, const T& from, const std::vector<std::string>& path, size_t at = 0) {
    if (at >= path.size()) return;
    std::vector<const void*> sources;
    auto collect = [&sources](const char*, const auto& field) { sources.push_back(&field); };
    const_cast<T&>(from).Fields(collect);
    size_t i = 0;
    auto copy = [&](const char* name, auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        const F& source = *static_cast<const F*>(sources[i++]);
        if (path[at] != name) return;
        if (at + 1 == path.size()) {
            field = source;
        } else if constexpr (Record<F>) {
            CopyMember(field, source, path, at + 1);
        }
    };
    to.Fields(copy);
}

// Parses text into a JSON document, nothing when it is not valid JSON.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

// Shortest text that reads back as the same float.
std::string FloatShortest(float f);

}  // namespace engine::json

// ENGINE_FIELDS(a, b, c) defines Fields(v) visiting each named member in order
// (up to 256 names). A record with unusual needs may write Fields() by hand.
#define ENGINE_PARENS ()
#define ENGINE_EXPAND(...) ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(__VA_ARGS__))))
#define ENGINE_EXPAND4(...) ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(__VA_ARGS__))))
#define ENGINE_EXPAND3(...) ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(__VA_ARGS__))))
#define ENGINE_EXPAND2(...) ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(__VA_ARGS__))))
#define ENGINE_EXPAND1(...) __VA_ARGS__
#define ENGINE_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_EXPAND(ENGINE_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_PARENS(macro, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_HELPER
#define ENGINE_FIELD_VISIT(name) v(#name, name);

#define ENGINE_FIELDS(...)                                 \
    template <class V>                                     \
    void Fields(V& v) {                                    \
        ENGINE_FOR_EACH(ENGINE_FIELD_VISIT, __VA_ARGS__)   \
    }

namespace nlohmann {

template <engine::json::Record T>
struct adl_serializer<T, void> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const T& value) {
        j = BasicJsonType::object();
        engine::json::Writer<BasicJsonType> w{j};
        const_cast<T&>(value).Fields(w);
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, T& value) {
        if (!j.is_object()) throw std::runtime_error("expected an object");
        engine::json::Reader<BasicJsonType> r{j};
        value.Fields(r);
    }
};

template <>
struct adl_serializer<float, void> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, float f) {
        j = std::strtod(engine::json::FloatShortest(f).c_str(), nullptr);
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, float& f) {
        f = static_cast<float>(j.template get<double>());
    }
};

// Whole numbers read only when the value fits the field: a number past its
// range (a fraction too) is an error, never a wrapped or undefined value.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct adl_serializer<T, void> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, T value) {
        ::nlohmann::detail::to_json(j, value);
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, T& value) {
        using Limits = std::numeric_limits<T>;
        auto outOfRange = [&j] {
            return ::nlohmann::detail::out_of_range::create(406, "number " + j.dump() + " is out of range", &j);
        };
        if (j.is_number_float()) {
            double d = *j.template get_ptr<const typename BasicJsonType::number_float_t*>();
            // Cut toward zero, the number must land inside the range.
            if (!(d > static_cast<double>(Limits::min()) - 1.0 && d < static_cast<double>(Limits::max()) + 1.0))
                throw outOfRange();
            value = static_cast<T>(d);
        } else if (j.is_number_unsigned()) {
            auto u = *j.template get_ptr<const typename BasicJsonType::number_unsigned_t*>();
            if (!std::in_range<T>(u)) throw outOfRange();
            value = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            auto i = *j.template get_ptr<const typename BasicJsonType::number_integer_t*>();
            if (!std::in_range<T>(i)) throw outOfRange();
            value = static_cast<T>(i);
        } else {
            ::nlohmann::detail::from_json(j, value);  // a boolean, or the type error of anything else
        }
    }
};

}  // namespace nlohmann
