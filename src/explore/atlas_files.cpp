/*
 * Turns an atlas into the files of its folder and reads it back from there. AtlasFiles builds all
 * the contents in memory from the JSON, page, graph and tour functions, and WriteAtlasFiles then
 * puts them on disk in the order given. ReadAtlas needs only atlas.json and the pictures it names;
 * the page, the graph and the tour are never read. The JSON keys and the order of a box's four
 * numbers are shared between AtlasJson and ReadAtlas, so a change to one must be made in the
 * other.
 */
#include "explore/atlas_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "explore/json_value.h"
#include "explore/png_file.h"
#include "screenshot/report_text.h"

namespace {

// One decimal is kept, so 12.34 is written as "12.3" and the rest is gone when the atlas is read
// back.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string BoxesJson(const ScreenMask& mask) {
  std::string json = "[";
  for (const MaskBox& box : mask.Boxes()) {
    // A length of 1 means only the opening bracket is there, so the first box gets no comma: two
    // boxes give "[[0, 0, 101, 8], [5, 20, 10, 10]]".
    if (json.size() > 1) json += ", ";
    json += '[';
    json += std::to_string(box.left) + ", " + std::to_string(box.top) + ", " +
            std::to_string(box.width) + ", " + std::to_string(box.height) + "]";
  }
  return json + "]";
}

std::string KeyText(char key) { return std::string(1, key); }

// The 303 x 240 of an image is 101 x 80 three times over, and `pixelated` keeps the enlarged
// pixels sharp. The :target rule outlines the screen a move's link has jumped to.
constexpr char kPageHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Tarnvik atlas</title>
<style>
body { font-family: sans-serif; margin: 1em; background: #f4f4f4; color: #222; }
header { display: flex; flex-wrap: wrap; gap: 1em; align-items: baseline; }
#search { font: inherit; font-family: monospace; padding: .2em .4em; }
ul.screens { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 1em; }
li.screen { background: #fff; padding: .5em; border: 2px solid #ccc; width: 303px; }
li.screen:target { border-color: #d60; box-shadow: 0 0 0 3px #fc8; }
li.screen img { width: 303px; height: 240px; image-rendering: pixelated; display: block; }
.path { font-family: monospace; }
.animated { color: #a50; }
ul.moves { list-style: none; padding: 0; margin: .3em 0 0; display: flex; flex-wrap: wrap; gap: .3em; }
ul.moves a { font-family: monospace; text-decoration: none; border: 1px solid #99b; padding: 0 .3em; border-radius: 3px; }
kbd { font-weight: bold; }
.hidden { display: none; }
</style>
</head>
<body>
)";

// Reads the data-path that AtlasPage writes on each screen and toggles the `hidden` class from
// kPageHead, so these names must stay the same in all three. The typed text is put in upper case
// first, so "mv" finds a path holding "MV".
constexpr char kPageScript[] = R"(<script>
// The search: screens whose path starts with (or, failing that, holds) the keys typed.
const search = document.getElementById('search');
search.addEventListener('input', () => {
  const wanted = search.value.trim().toUpperCase();
  for (const item of document.querySelectorAll('li.screen')) {
    const path = item.dataset.path;
    item.classList.toggle('hidden', wanted !== '' && !path.includes(wanted));
  }
});
</script>
)";

// Always false, so a caller can set the message and leave in one statement; a null `error` drops
// the message.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Binary mode keeps picture bytes from newline translation. `ok` follows the state of the file
// stream, which fails when the file cannot be opened; an empty file counts as read and gives an
// empty string.
std::string ReadBytes(const std::filesystem::path& path, bool* ok) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  *ok = static_cast<bool>(file);
  return bytes.str();
}

bool ReadBoxes(const JsonValue& json, ScreenMask* mask) {
  // A null is accepted and leaves `mask` as the caller made it.
  if (json.Is(JsonValue::Kind::kNull)) return true;
  if (!json.Is(JsonValue::Kind::kArray)) return false;
  std::vector<MaskBox> boxes;
  for (const JsonValue& box : json.items) {
    if (!box.Is(JsonValue::Kind::kArray) || box.items.size() != 4) return false;
    boxes.push_back({static_cast<int>(box.items[0].number), static_cast<int>(box.items[1].number),
                     static_cast<int>(box.items[2].number), static_cast<int>(box.items[3].number)});
  }
  *mask = ScreenMask::FromBoxes(boxes);
  return true;
}

bool ReadKey(const JsonValue& json, char* key) {
  if (!json.Is(JsonValue::Kind::kString) || json.text.size() != 1) return false;
  *key = json.text[0];
  return true;
}

}  // namespace

std::string PictureFileOf(int screen) { return Atlas::Id(screen) + ".png"; }

// For showing only: AtlasJson writes the bare path, so the idle screen's empty path survives
// reading back.
std::string PathText(const std::string& path) { return path.empty() ? "(idle)" : path; }

std::string AtlasJson(const Atlas& atlas) {
  std::string json = "{\"screens\": [";
  // Written in index order with ids to match, which ReadAtlas insists on. Each screen's own mask
  // is stored without `everywhere`, which goes once under "status_mask".
  for (std::size_t i = 0; i < atlas.screens.size(); ++i) {
    const AtlasScreen& s = atlas.screens[i];
    const int id = static_cast<int>(i);
    json += (i == 0 ? "\n  " : ",\n  ");
    json += "{\"id\": " + JsonString(Atlas::Id(id)) +
            ", \"file\": " + JsonString(PictureFileOf(id)) + ", \"path\": " + JsonString(s.path) +
            ", \"depth\": " + std::to_string(s.depth) +
            ", \"animated\": " + (s.animated ? "true" : "false") +
            ", \"mask\": " + BoxesJson(s.mask) + "}";
  }
  json += "\n],\n\"moves\": [";
  for (std::size_t i = 0; i < atlas.moves.size(); ++i) {
    const AtlasMove& m = atlas.moves[i];
    json += (i == 0 ? "\n  " : ",\n  ");
    json += "{\"from\": " + JsonString(Atlas::Id(m.from)) +
            ", \"key\": " + JsonString(KeyText(m.key)) +
            ", \"to\": " + JsonString(Atlas::Id(m.to)) + "}";
  }
  json += "\n],\n\"untried\": [";
  for (std::size_t i = 0; i < atlas.untried.size(); ++i) {
    const UntriedMove& m = atlas.untried[i];
    json += (i == 0 ? "\n  " : ",\n  ");
    json += "{\"from\": " + JsonString(Atlas::Id(m.from)) +
            ", \"key\": " + JsonString(KeyText(m.key)) + "}";
  }
  json += "\n],\n\"avoided\": [";
  for (std::size_t i = 0; i < atlas.avoided.size(); ++i)
    json += (i == 0 ? "" : ", ") + JsonString(atlas.avoided[i]);
  json += "],\n\"status_mask\": " + BoxesJson(atlas.everywhere) + ",\n";
  json += "\"keys\": " + JsonString(atlas.keys) + ",\n";
  json += "\"seconds\": " + Number(atlas.seconds) + ",\n";
  json += "\"phone\": {\"model\": " + JsonString(atlas.phone.model) +
          ", \"firmware\": " + JsonString(atlas.phone.firmware) + "}}\n";
  return json;
}

std::string AtlasPage(const Atlas& atlas) {
  std::string html = kPageHead;
  html += "<header><h1>Tarnvik atlas</h1><span>" + HtmlText(atlas.phone.model) + " " +
          HtmlText(atlas.phone.firmware) + ": " + std::to_string(atlas.screens.size()) +
          " screens, " + std::to_string(atlas.moves.size()) + " moves";
  if (!atlas.untried.empty())
    html += ", " + std::to_string(atlas.untried.size()) + " moves not tried";
  html +=
      "</span><label>Path <input id=\"search\" type=\"search\" placeholder=\"M&gt;V\" "
      "autocomplete=\"off\"></label></header>\n<ul class=\"screens\">\n";
  for (std::size_t i = 0; i < atlas.screens.size(); ++i) {
    const AtlasScreen& s = atlas.screens[i];
    const std::string id = Atlas::Id(static_cast<int>(i));
    // The id is the anchor that the moves' links point at, and data-path holds the bare path
    // rather than "(idle)", so a search does not match that word.
    html += "<li class=\"screen\" id=\"" + id + "\" data-path=\"" + HtmlText(s.path) + "\">\n";
    html += "<img alt=\"" + id + "\" src=\"data:image/png;base64," + Base64(PngBytes(s.picture)) +
            "\">\n";
    html += "<b>" + id + "</b> <span class=\"path\">" + HtmlText(PathText(s.path)) +
            "</span> depth " + std::to_string(s.depth);
    if (s.animated) html += " <span class=\"animated\">animated</span>";
    html += "\n<ul class=\"moves\">";
    for (const AtlasMove& m : atlas.moves) {
      if (m.from != static_cast<int>(i)) continue;
      const std::string to = Atlas::Id(m.to);
      html += "<li><a href=\"#" + to + "\"><kbd>" + HtmlText(KeyText(m.key)) + "</kbd> " + to +
              "</a></li>";
    }
    html += "</ul></li>\n";
  }
  return html + "</ul>\n" + kPageScript + "</body>\n</html>\n";
}

std::string AtlasDot(const Atlas& atlas) {
  std::string dot = "digraph atlas {\n  node [shape=box, fontname=\"sans-serif\"];\n";
  for (std::size_t i = 0; i < atlas.screens.size(); ++i) {
    const std::string id = Atlas::Id(static_cast<int>(i));
    // The doubled backslash puts \n as two characters into the dot file, where Graphviz reads it
    // as a line break in the label.
    dot += "  " + id + " [label=\"" + id + "\\n" + PathText(atlas.screens[i].path) + "\"];\n";
  }
  // One edge for every pair of screens, labelled with all the keys between them.
  std::vector<std::pair<std::pair<int, int>, std::string>> edges;
  for (const AtlasMove& m : atlas.moves) {
    // A linear search keeps the edges in the order they first appear. Moves M and then ] from s0
    // to s1 become one edge labelled "M ]".
    auto edge = std::find_if(edges.begin(), edges.end(),
                             [&](const auto& e) { return e.first == std::pair(m.from, m.to); });
    if (edge == edges.end())
      edges.push_back({{m.from, m.to}, KeyText(m.key)});
    else
      edge->second.append({' ', m.key});
  }
  for (const auto& [ends, keys] : edges)
    dot += "  " + Atlas::Id(ends.first) + " -> " + Atlas::Id(ends.second) + " [label=\"" + keys +
           "\"];\n";
  return dot + "}\n";
}

std::string AtlasTour(const Atlas& atlas) {
  std::string tour =
      "# Every screen of the atlas once, each reached from the idle screen: E, then its path.\n";
  for (std::size_t i = 0; i < atlas.screens.size(); ++i)
    tour += Atlas::Id(static_cast<int>(i)) + ": E" + atlas.screens[i].path + "\n";
  return tour;
}

std::vector<AtlasFile> AtlasFiles(const Atlas& atlas, int scale) {
  std::vector<AtlasFile> files;
  // Pictures come before atlas.json because WriteAtlasFiles keeps this order and stops at the
  // first failure: the JSON is written only once every picture it names is in place.
  for (std::size_t i = 0; i < atlas.screens.size(); ++i) {
    const int id = static_cast<int>(i);
    files.push_back({PictureFileOf(id), PngBytes(atlas.screens[i].picture)});
    // A scale of 3 adds "s0-x3.png" after "s0.png"; these copies are not named in atlas.json, so
    // ReadAtlas ignores them.
    if (scale > 1)
      files.push_back({Atlas::Id(id) + "-x" + std::to_string(scale) + ".png",
                       PngBytes(atlas.screens[i].picture, scale)});
  }
  files.push_back({"atlas.json", AtlasJson(atlas)});
  files.push_back({"index.html", AtlasPage(atlas)});
  files.push_back({"atlas.dot", AtlasDot(atlas)});
  files.push_back({"tour.txt", AtlasTour(atlas)});
  return files;
}

bool WriteAtlasFiles(const std::vector<AtlasFile>& files, const std::string& folder,
                     std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) return Fail(error, "cannot make the folder " + folder + ": " + made.message());
  for (const AtlasFile& file : files) {
    const std::filesystem::path path = std::filesystem::path(folder) / file.name;
    // The bytes go to "s3.png.part" first and take the real name only when complete, so a failed
    // write leaves an earlier s3.png as it was.
    std::filesystem::path part = path;
    part += ".part";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out << file.bytes;
      // Closing flushes what is still buffered, so a full disk shows in the test that follows. It
      // also lets go of the file before the rename, which Windows needs.
      out.close();
      if (!out) {
        std::filesystem::remove(part, made);
        return Fail(error, "cannot write " + path.string());
      }
    }
    std::filesystem::rename(part, path, made);
    if (made) return Fail(error, "cannot write " + path.string() + ": " + made.message());
  }
  return true;
}

bool ReadAtlas(const std::string& folder, Atlas* atlas, std::string* error) {
  const std::filesystem::path base(folder);
  bool ok = false;
  const std::string text = ReadBytes(base / "atlas.json", &ok);
  if (!ok) return Fail(error, "cannot read " + (base / "atlas.json").string());
  JsonValue json;
  std::string problem;
  if (!ParseJson(text, &json, &problem))
    return Fail(error, (base / "atlas.json").string() + " is no JSON: " + problem);
  const std::string where = (base / "atlas.json").string() + ": ";
  // Everything is gathered here and moved into `atlas` at the very end, so after a failure the
  // caller's atlas still holds what it did.
  Atlas read;
  const JsonValue& screens = json["screens"];
  if (!screens.Is(JsonValue::Kind::kArray) || screens.items.empty())
    return Fail(error, where + "no screens");
  for (std::size_t i = 0; i < screens.items.size(); ++i) {
    const JsonValue& s = screens.items[i];
    const std::string id = Atlas::Id(static_cast<int>(i));
    // Moves refer to screens by index, so the ids must run s0, s1, ... without a gap or a swap.
    if (s["id"].text != id) return Fail(error, where + "screen " + id + " expected");
    AtlasScreen screen;
    screen.path = s["path"].text;
    screen.depth = static_cast<int>(s["depth"].number);
    screen.animated = s["animated"].boolean;
    if (!ReadBoxes(s["mask"], &screen.mask)) return Fail(error, where + id + ": a bad mask");
    // An entry with no file name falls back to the name AtlasJson would have given, such as
    // "s3.png".
    const std::string file =
        s["file"].text.empty() ? PictureFileOf(static_cast<int>(i)) : s["file"].text;
    const std::string bytes = ReadBytes(base / file, &ok);
    if (!ok) return Fail(error, "cannot read " + (base / file).string());
    if (!ReadPngBytes(bytes, &screen.picture, &problem))
      return Fail(error, (base / file).string() + ": " + problem);
    read.screens.push_back(std::move(screen));
  }
  for (const JsonValue& m : json["moves"].items) {
    AtlasMove move;
    // ScreenOfId looks at the screens read so far, so the moves can be checked only after all
    // screens are in; an id beyond the last one is refused.
    const auto from = read.ScreenOfId(m["from"].text);
    const auto to = read.ScreenOfId(m["to"].text);
    if (!from || !to || !ReadKey(m["key"], &move.key)) return Fail(error, where + "a bad move");
    move.from = *from;
    move.to = *to;
    read.moves.push_back(move);
  }
  for (const JsonValue& m : json["untried"].items) {
    UntriedMove move;
    const auto from = read.ScreenOfId(m["from"].text);
    if (!from || !ReadKey(m["key"], &move.key)) return Fail(error, where + "a bad untried move");
    move.from = *from;
    read.untried.push_back(move);
  }
  for (const JsonValue& path : json["avoided"].items) read.avoided.push_back(path.text);
  if (!ReadBoxes(json["status_mask"], &read.everywhere))
    return Fail(error, where + "a bad status mask");
  read.keys = json["keys"].text;
  read.seconds = json["seconds"].number;
  read.phone = {json["phone"]["model"].text, json["phone"]["firmware"].text};
  *atlas = std::move(read);
  return true;
}
