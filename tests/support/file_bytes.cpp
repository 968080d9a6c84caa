/*
 * Reads and writes whole files in binary mode, so no byte is translated.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so a late failure shows too.
  out.close();
  return !out.fail();
}

}  // namespace testing_support
