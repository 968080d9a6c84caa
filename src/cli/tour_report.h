#pragma once
// What a tour leaves beside its pictures: tour.json, the steps as they went, and index.html, a
// contact sheet of every picture in order with its name and keys that loads nothing from
// elsewhere (the pictures are inside it), so it can be mailed or attached as one file.

#include <string>
#include <vector>

#include "screenshot/report_text.h"  // Base64

struct TourRecord {
  std::string name;
  std::string keys;
  std::string file;  // the picture's name in the folder; empty when the step took none
  double seconds = 0;
  std::string outcome;  // "ok", or "failed: <why>"
};

// {"steps": [{"name": ..., "keys": ..., "file": ... or null, "seconds": ..., "outcome": ...}]}
std::string TourJson(const std::vector<TourRecord>& records);

// The contact sheet; `pictures` holds each record's PNG bytes (empty for none), in order.
std::string ContactSheet(const std::vector<TourRecord>& records,
                         const std::vector<std::string>& pictures);
