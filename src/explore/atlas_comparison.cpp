/*
 * Pairs the screens of two atlases by path, sorts them into added, removed and changed, and turns
 * the result into JSON, pictures and a page. A ScreenChange holds screen numbers, not pictures, so
 * ComparisonFiles needs the same two atlases, in the same order, that CompareAtlases was given.
 * The pictures in `differences` run parallel to `changed`: entry i of one belongs to entry i of
 * the other, and both the picture files and the page count on it. Screens alike outside the masks
 * appear in no list.
 */
#include "explore/atlas_comparison.h"

#include "explore/png_file.h"
#include "screenshot/report_text.h"

namespace {

constexpr Rgb kChanged{255, 0, 0};

// The new picture faded to grey, the changed pixels outside `ignore` in red.
Picture Difference(const Picture& before, const Picture& after, const ScreenMask& ignore) {
  Picture marked(after.Width(), after.Height());
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x) {
      const Rgb a = after.Pixel(x, y);
      if (!ignore.Covers(x, y) && !(before.Pixel(x, y) == a)) {
        marked.SetPixel(x, y, kChanged);
        continue;
      }
      // Squeezes brightness into 160 to 255: black gives 160, white 255 and pure red 160 + 85 * 95
      // / 255 = 191. The three channels come out equal, so a faded pixel can never look like
      // kChanged.
      const auto grey = static_cast<std::uint8_t>(160 + (a.r + a.g + a.b) / 3 * 95 / 255);
      marked.SetPixel(x, y, {grey, grey, grey});
    }
  return marked;
}

// A missing side becomes a bare null, a present one a quoted id such as "s3".
std::string IdOrNull(const std::optional<int>& screen) {
  return screen ? JsonString(Atlas::Id(*screen)) : "null";
}

std::string ChangesJson(const std::vector<ScreenChange>& changes) {
  std::string json = "[";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    json += (i == 0 ? "\n  " : ",\n  ");
    json += "{\"path\": " + JsonString(changes[i].path) +
            ", \"old\": " + IdOrNull(changes[i].before) +
            ", \"new\": " + IdOrNull(changes[i].after) + "}";
  }
  return json + (changes.empty() ? "]" : "\n]");
}

// Takes an entry with both sides set, which only `changed` holds; old 3 and new 5 give
// "s3-s5.png". Each old screen is in `changed` at most once, so no two names clash.
std::string DifferenceFile(const ScreenChange& change) {
  return Atlas::Id(*change.before) + "-" + Atlas::Id(*change.after) + ".png";
}

// The PNG goes into the page itself, so the page shows it without the files beside it.
std::string Img(const Picture& picture, const std::string& alt) {
  return "<img alt=\"" + HtmlText(alt) + "\" src=\"data:image/png;base64," +
         Base64(PngBytes(picture)) + "\">";
}

constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Tarnvik atlases compared</title>
<style>
body { font-family: sans-serif; margin: 1em; background: #f4f4f4; color: #222; }
table { border-collapse: collapse; background: #fff; }
td, th { border: 1px solid #ccc; padding: .4em; vertical-align: top; text-align: left; }
img { width: 202px; height: 160px; image-rendering: pixelated; display: block; }
.path { font-family: monospace; }
</style>
</head>
<body>
<h1>Tarnvik atlases compared</h1>
)";

}  // namespace

AtlasComparison CompareAtlases(const Atlas& before, const Atlas& after) {
  AtlasComparison comparison;
  for (int i = 0; i < static_cast<int>(before.screens.size()); ++i) {
    const std::string& path = before.screens[static_cast<std::size_t>(i)].path;
    const std::optional<int> j = after.ScreenOfPath(path);
    if (!j) {
      comparison.removed.push_back({path, i, std::nullopt});
      continue;
    }
    // A pixel that moves by itself in either atlas is no evidence of a change, so both masks
    // count, in the test and in the marked picture alike.
    ScreenMask ignore = before.MaskOf(i);
    ignore.Add(after.MaskOf(*j));
    const Picture& old = before.screens[static_cast<std::size_t>(i)].picture;
    const Picture& now = after.screens[static_cast<std::size_t>(*j)].picture;
    if (DifferingPixels(old, now, ignore) == 0) continue;
    comparison.changed.push_back({path, i, *j});
    comparison.differences.push_back(Difference(old, now, ignore));
  }
  // The first pass walks the old screens only, so paths known to the new atlas alone need a pass
  // of their own.
  for (int j = 0; j < static_cast<int>(after.screens.size()); ++j) {
    const std::string& path = after.screens[static_cast<std::size_t>(j)].path;
    if (!before.ScreenOfPath(path)) comparison.added.push_back({path, std::nullopt, j});
  }
  return comparison;
}

std::string ComparisonJson(const AtlasComparison& comparison) {
  return "{\"added\": " + ChangesJson(comparison.added) +
         ",\n\"removed\": " + ChangesJson(comparison.removed) +
         ",\n\"changed\": " + ChangesJson(comparison.changed) + "}\n";
}

std::vector<AtlasFile> ComparisonFiles(const AtlasComparison& comparison, const Atlas& before,
                                       const Atlas& after) {
  std::vector<AtlasFile> files;
  for (std::size_t i = 0; i < comparison.changed.size(); ++i)
    files.push_back({DifferenceFile(comparison.changed[i]), PngBytes(comparison.differences[i])});
  files.push_back({"compare.json", ComparisonJson(comparison)});

  std::string html = kHead;
  html += "<p>" + HtmlText(before.phone.model + " " + before.phone.firmware) + " against " +
          HtmlText(after.phone.model + " " + after.phone.firmware) + ": " +
          std::to_string(comparison.added.size()) + " added, " +
          std::to_string(comparison.removed.size()) + " removed, " +
          std::to_string(comparison.changed.size()) + " changed</p>\n";
  html +=
      "<table>\n<tr><th>path</th><th>what</th><th>old</th><th>new</th><th>difference</th></tr>\n";
  // Appends one table row to `html`. A side the change lacks, or a null difference, leaves its
  // cell empty, which keeps the columns in line. `what` goes in without HtmlText, so it must be
  // plain text with no markup characters.
  auto row = [&](const ScreenChange& change, const char* what, const Picture* difference) {
    html += "<tr><td class=\"path\">" + HtmlText(PathText(change.path)) + "</td><td>" + what +
            "</td><td>";
    if (change.before)
      html += Img(before.screens[static_cast<std::size_t>(*change.before)].picture,
                  "old " + Atlas::Id(*change.before)) +
              Atlas::Id(*change.before);
    html += "</td><td>";
    if (change.after)
      html += Img(after.screens[static_cast<std::size_t>(*change.after)].picture,
                  "new " + Atlas::Id(*change.after)) +
              Atlas::Id(*change.after);
    html += "</td><td>";
    if (difference) html += Img(*difference, "difference");
    html += "</td></tr>\n";
  };
  for (std::size_t i = 0; i < comparison.changed.size(); ++i)
    row(comparison.changed[i], "changed", &comparison.differences[i]);
  for (const ScreenChange& change : comparison.added) row(change, "added", nullptr);
  for (const ScreenChange& change : comparison.removed) row(change, "removed", nullptr);
  html += "</table>\n</body>\n</html>\n";
  files.push_back({"index.html", html});
  return files;
}
