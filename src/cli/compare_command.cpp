/*
 * Reads two atlases, compares them and writes the comparison into the output folder, with a
 * one-line summary on standard error. ReadCompareOptions fills in the three paths that RunCompare
 * works from.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands.h"
#include "cli/option_readers.h"
#include "explore/atlas_comparison.h"
#include "explore/atlas_files.h"

int RunCompare(const CliRequest& request, const CliContext& /*context*/) {
  Atlas before, after;
  std::string error;
  // The || stops at the first atlas that cannot be read, so the message gives that one's reason
  // and nothing is written.
  if (!ReadAtlas(request.olderAtlas, &before, &error) ||
      !ReadAtlas(request.newerAtlas, &after, &error)) {
    std::fprintf(stderr, "tarnvik-cli: compare failed: %s\n", error.c_str());
    return kExitFailed;
  }
  const AtlasComparison comparison = CompareAtlases(before, after);
  if (!WriteAtlasFiles(ComparisonFiles(comparison, before, after), request.output, &error)) {
    std::fprintf(stderr, "tarnvik-cli: compare failed: %s\n", error.c_str());
    return kExitFailed;
  }
  if (!request.quiet)
    std::fprintf(stderr, "compare: %zu added, %zu removed, %zu changed; %s\n",
                 comparison.added.size(), comparison.removed.size(), comparison.changed.size(),
                 (std::filesystem::path(request.output) / "index.html").string().c_str());
  return kExitOk;
}

void ReadCompareOptions(const GivenOptions& given, CliRequest& request) {
  request.output = given.Value(OptionId::kOutput);
  if (request.output.empty()) return Refuse(request, "--output needs a folder name");
  const std::vector<std::string> atlases = given.Operands();
  // ParseCliCommandLine calls the readers even after it has reported a missing operand, so the
  // count is checked before indexing.
  if (atlases.size() == 2) {
    request.olderAtlas = atlases[0];
    request.newerAtlas = atlases[1];
  }
}
