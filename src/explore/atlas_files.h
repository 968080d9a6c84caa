#pragma once
// The files of an atlas, written into its folder and read back (to resume an exploration, to
// compare two):
//   <id>.png     each screen's picture at 1:1 (101 x 80)
//   atlas.json   {"screens": [{"id", "file", "path", "depth", "animated", "mask"}],
//                 "moves": [{"from", "key", "to"}], "untried": [{"from", "key"}],
//                 "avoided": [paths], "status_mask": boxes, "keys", "seconds",
//                 "phone": {"model", "firmware"}}; a mask is a list of [left, top, width,
//                 height] boxes (screen_mask.h), the status mask what every screen leaves out
//   index.html   every picture (inlined) with its path and depth, its moves as links to the
//                screens they lead to, and a search by path; loads nothing from elsewhere
//   atlas.dot    a Graphviz digraph of the screens and the moves, labelled with their keys
//   tour.txt     a tour (tarnvik-cli tour) that photographs every screen once: E and its path

#include <string>
#include <vector>

#include "explore/atlas.h"

struct AtlasFile {
  std::string name;
  std::string bytes;
};

std::string AtlasJson(const Atlas& atlas);
std::string AtlasPage(const Atlas& atlas);
std::string AtlasDot(const Atlas& atlas);
std::string AtlasTour(const Atlas& atlas);
std::string PictureFileOf(int screen);  // "s3.png"

// Every file above, pictures first; with `scale` above 1 each picture also enlarged by that
// many whole pixels beside it, as <id>-x<scale>.png.
std::vector<AtlasFile> AtlasFiles(const Atlas& atlas, int scale = 1);

// Writes `files` into `folder` (made when missing), each one whole or not at all. False with
// `error` naming the file and the reason.
bool WriteAtlasFiles(const std::vector<AtlasFile>& files, const std::string& folder,
                     std::string* error);

// The atlas in `folder` (atlas.json and its pictures). False with `error` set when a file is
// missing or not as this program writes it.
bool ReadAtlas(const std::string& folder, Atlas* atlas, std::string* error);

// The page's piece of a screen's path: "(idle)" for none.
std::string PathText(const std::string& path);
