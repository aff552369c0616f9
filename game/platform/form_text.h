#pragma once
// Form bodies (application/x-www-form-urlencoded) of the plain form POST and the
// real-name requests. Values are percent-encoded, so that a name holding "&" or
// "=" reaches the service as the player typed it; a signature is computed over
// the query with its values as they are (see QueryText).
#include <map>
#include <string>
#include <string_view>

namespace game {

// Percent-encodes every byte but letters, digits and "-._~".
std::string FormEscape(std::string_view text);
// "key=value" pairs in the map's key order, joined with "&", both escaped.
std::string FormEncode(const std::map<std::string, std::string>& pairs);
// The same pairs unescaped: the text that a signature covers.
std::string QueryText(const std::map<std::string, std::string>& pairs);

}  // namespace game
