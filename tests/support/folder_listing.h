#ifndef GEPFIT_TESTS_SUPPORT_FOLDER_LISTING_H_
#define GEPFIT_TESTS_SUPPORT_FOLDER_LISTING_H_

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace gepfit::testing {

// The names in folder `dir`, sorted: what a run left behind there.
inline std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The last line of `text` (which ends in a newline), with its newline.
inline std::string last_line(const std::string& text) {
  const std::size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1);
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_SUPPORT_FOLDER_LISTING_H_
