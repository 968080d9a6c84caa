/*
 * Builds both texts as strings in memory and does no file work, so writing them and any write
 * error are left to the caller. The two functions walk the same records in order; only the sheet
 * also needs the picture bytes, matched to a record by index.
 */
#include "cli/tour_report.h"

#include "screenshot/report_text.h"

#include <cstdio>

namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

constexpr char kSheetHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Tarnvik tour</title>
<style>
body { font-family: sans-serif; margin: 1em; background: #f4f4f4; }
ul { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 1em; }
li { background: #fff; padding: .5em; border: 1px solid #ccc; }
img { image-rendering: pixelated; display: block; }
.keys { font-family: monospace; color: #444; }
.failed { color: #b00; }
</style>
</head>
<body>
<h1>Tarnvik tour</h1>
<ul>
)";

}  // namespace

std::string TourJson(const std::vector<TourRecord>& records) {
  std::string json = "{\"steps\": [";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TourRecord& r = records[i];
    // The comma goes before each record but the first, so none trails; with no records the result
    // is {"steps": []}.
    json += i == 0 ? "\n  " : ",\n  ";
    json += "{\"name\": " + JsonString(r.name) + ", \"keys\": " + JsonString(r.keys) +
            ", \"file\": " + (r.file.empty() ? std::string("null") : JsonString(r.file)) +
            ", \"seconds\": " + Seconds(r.seconds) + ", \"outcome\": " + JsonString(r.outcome) +
            "}";
  }
  return json + (records.empty() ? "]}\n" : "\n]}\n");
}

std::string ContactSheet(const std::vector<TourRecord>& records,
                         const std::vector<std::string>& pictures) {
  std::string html = kSheetHead;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TourRecord& r = records[i];
    html += "<li><figure>\n";
    // A record without picture bytes, such as a failed step, still gets its entry with caption and
    // outcome.
    if (i < pictures.size() && !pictures[i].empty())
      html += "<img alt=\"" + HtmlText(r.name) + "\" src=\"data:image/png;base64," +
              Base64(pictures[i]) + "\">\n";
    html += "<figcaption><b>" + HtmlText(r.name) + "</b> <span class=\"keys\">" +
            HtmlText(r.keys.empty() ? "(no keys)" : r.keys) + "</span>";
    if (r.outcome != "ok") html += "<br><span class=\"failed\">" + HtmlText(r.outcome) + "</span>";
    html += "</figcaption></figure></li>\n";
  }
  return html + "</ul>\n</body>\n</html>\n";
}
