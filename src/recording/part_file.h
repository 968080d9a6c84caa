#pragma once
// Files that appear whole or not at all: written under a neighbouring name first, then
// renamed onto the real name in one step.

#include <string>

// The name a file is written under until it is whole: `path` with ".part" added.
std::string PartFileName(const std::string& path);

// Renames the part file of `path` onto `path`. False with `error` set (and the part file
// removed) when it fails.
bool CommitPartFile(const std::string& path, std::string* error);

// Removes the part file of `path`, if there is one.
void DiscardPartFile(const std::string& path);

// Writes `size` bytes to the part file of `path`, then commits it. False with `error` set when
// any step fails; nothing is left behind then.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    std::string* error);
