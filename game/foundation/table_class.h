#pragma once
// Base of every configuration table: the rows of one JSON table resource in file
// order, with lookups by predicate and overridable lookups by id.
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"

namespace game {

class TableBase {
public:
    virtual ~TableBase() = default;
};

// Raised by an id lookup that the table class does not offer.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
// Logs the missing-lookup error and throws NotImplementedError.
[[noreturn]] void IdLookupNotImplemented();
}  // namespace detail

template <class T>
class TableClass : public TableBase {
public:
    using Record = T;

    std::vector<T> list;
    ENGINE_FIELDS(list)

    // The first row (file order) for which match is true, or nullptr.
    template <std::predicate<const T&> P>
    const T* GetConfig(P match) const {
        for (const T& row : list)
            if (match(row)) return &row;
        return nullptr;
    }

    // Every row for which match is true, in file order.
    template <std::predicate<const T&> P>
    std::vector<const T*> GetConfigAll(P match) const {
        std::vector<const T*> rows;
        for (const T& row : list)
            if (match(row)) rows.push_back(&row);
        return rows;
    }

    // Lookups by id; a table looked up by id overrides the matching hook.
    const T* GetConfig(int id) const { return GetConfigById(id); }
    const T* GetConfig(const std::string& id) const { return GetConfigByKey(id); }

protected:
    virtual const T* GetConfigById(int) const { detail::IdLookupNotImplemented(); }
    virtual const T* GetConfigByKey(const std::string&) const { detail::IdLookupNotImplemented(); }
};

}  // namespace game
