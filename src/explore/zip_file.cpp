#include "explore/zip_file.h"

#include <array>

namespace {

// 2027-01-01 00:00 in MS-DOS form: the atlas's files carry no time of their own.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = ((2027 - 1980) << 9) | (1 << 5) | 1;

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string ZipBytes(const std::vector<AtlasFile>& files, const std::string& folder) {
  std::string zip, directory;
  for (const AtlasFile& file : files) {
    const std::string name = folder.empty() ? file.name : folder + "/" + file.name;
    const std::uint32_t crc = Crc32(file.bytes);
    const auto size = static_cast<std::uint32_t>(file.bytes.size());
    const auto offset = static_cast<std::uint32_t>(zip.size());
    // The local header, then the file; the same fields again in the central directory.
    std::string fields;
    Put16(fields, 10);  // version needed: 1.0
    Put16(fields, 0);   // no flags
    Put16(fields, 0);   // stored
    Put16(fields, kDosTime);
    Put16(fields, kDosDate);
    Put32(fields, crc);
    Put32(fields, size);
    Put32(fields, size);
    Put16(fields, static_cast<std::uint32_t>(name.size()));
    Put16(fields, 0);  // no extra field
    Put32(zip, 0x04034b50);
    zip += fields + name + file.bytes;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by: 2.0
    directory += fields;
    Put16(directory, 0);  // no comment
    Put16(directory, 0);  // disk 0
    Put16(directory, 0);  // no internal attributes
    Put32(directory, 0);  // no external attributes
    Put32(directory, offset);
    directory += name;
  }
  const auto directoryAt = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<std::uint32_t>(files.size()));
  Put16(zip, static_cast<std::uint32_t>(files.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directoryAt);
  Put16(zip, 0);  // no comment
  return zip;
}
