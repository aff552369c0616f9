#pragma once
// Form bodies (application/x-www-form-urlencoded). The plain form POST escapes
// its values (FormEncode); the real-name requests send their query text as it
// is signed (QueryText), with values the form check keeps plain.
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
