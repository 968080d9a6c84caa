#pragma once
// Whole files as byte strings, for tests that compare what a program wrote or plant a file.
// A file that cannot be read reads as the empty string; the comparison that follows says so.

#include <string>

namespace testing_support {

std::string ReadFileBytes(const std::string& path);
// Replaces the file with `bytes`; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace testing_support
