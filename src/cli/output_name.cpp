/*
 * Parse settles once whether a name has a counter or is fixed, and refuses bad ones; For then only
 * fills in the number or returns the fixed text.
 */
#include "cli/output_name.h"

std::optional<OutputName> OutputName::Parse(const std::string& output, int repeat,
                                            std::string* error) {
  OutputName name;
  name.numbered_ = NumberedName::Parse(output);
  if (name.numbered_) return name;

  // No single counter: either none at all (only "%%" may stand in it), or a bad "%".
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '%') {
      name.fixed_ += output[i];
    } else if (i + 1 < output.size() && output[i + 1] == '%') {
      name.fixed_ += '%';
      // Steps over the second sign of the pair: "a%%b" gives "a%b". Judged by itself, that sign
      // would be refused.
      ++i;
    } else {
      *error =
          "--output takes one counter such as %d or %03d, and %% for a percent sign; the rest of "
          "the name holds no %";
      return std::nullopt;
    }
  }
  // A fixed name would give every picture of the series the same file.
  if (repeat > 1) {
    *error = "with --repeat, the --output name needs a counter such as %d or %03d";
    return std::nullopt;
  }
  return name;
}

std::string OutputName::For(int number) const {
  return numbered_ ? numbered_->For(static_cast<unsigned>(number)) : fixed_;
}
