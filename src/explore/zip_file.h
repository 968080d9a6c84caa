#pragma once
// Files in one ZIP archive, stored as they are (no compression: the pictures are small and the
// archive is for handing an atlas over, from the page as one download). The names go in as
// they are, in order; every file gets the same time stamp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explore/atlas_files.h"

// The archive's bytes, every file under `folder` + "/" + its name.
std::string ZipBytes(const std::vector<AtlasFile>& files, const std::string& folder);

// CRC-32 (the ZIP's and PNG's, polynomial EDB88320).
std::uint32_t Crc32(std::string_view bytes);
