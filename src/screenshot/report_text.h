#pragma once
// The texts of the reports written as files beside pictures (a tour's contact sheet, a menu
// atlas and its comparison): JSON strings, text inside HTML, and pictures inlined as base64.

#include <string>
#include <string_view>

// `text` as a JSON string: quoted, with '"', '\' and the control characters escaped.
std::string JsonString(std::string_view text);

// `text` with & < > and " written as HTML entities.
std::string HtmlText(std::string_view text);

// RFC 4648 base64 with padding.
std::string Base64(std::string_view bytes);
