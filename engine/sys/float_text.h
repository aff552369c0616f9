#pragma once
// The shortest text that reads back as the same float, exactly as
// std::to_chars writes it: in general form (fixed or scientific, whichever is
// shorter, fixed on a tie) or in fixed form. Saved records carry these texts,
// so every build must write the same bytes: where the standard library has no
// floating-point to_chars (the browser build's), the portable route below is
// used, which finds the digits with printf and strtof.
//
// ReadFloat is std::from_chars for float and double (general format: no
// leading spaces or '+', no hexadecimal; the value is left as it was when the
// text is no number or out of range), for the same reason.
#include <charconv>
#include <string>

namespace engine {

std::string ShortestFloat(float value, bool fixed = false);
std::from_chars_result ReadFloat(const char* first, const char* last, float& value);
std::from_chars_result ReadFloat(const char* first, const char* last, double& value);

namespace float_text {
// The routes without floating-point to_chars and from_chars (any build can
// run them, so tests hold them against the standard library's answers).
std::string Portable(float value, bool fixed);
std::from_chars_result PortableRead(const char* first, const char* last, double& value);
std::from_chars_result PortableRead(const char* first, const char* last, float& value);
}  // namespace float_text

}  // namespace engine
