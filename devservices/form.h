#pragma once
// application/x-www-form-urlencoded bodies: pairs joined by "&", key and value
// split at the first "=", both percent-encoded ("+" is a space).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devservices {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// The decoded pairs in body order; nothing for a pair without "=" or a broken
// "%" escape. An empty body has no pairs.
std::optional<FormPairs> ParseForm(std::string_view body);

// Percent-encodes every byte but letters, digits and "-._~".
std::string FormEscape(std::string_view text);
std::string FormEncode(const FormPairs& pairs);

}  // namespace devservices
