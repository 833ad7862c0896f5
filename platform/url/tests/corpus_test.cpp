// The benchmark corpus of 10,000 addresses: each one parses and serialises
// to the href that node's URL gives for it (bench/url-corpus/hrefs.txt).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/url.h"

namespace korvane::platform {
namespace {

std::vector<std::string> lines(const std::string& name) {
  std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/bench/url-corpus/" + name);
  std::vector<std::string> out;
  for (std::string line; std::getline(file, line);) {
    out.push_back(line);
  }
  return out;
}

TEST(UrlCorpus, EveryAddressSerialisesAsNodeDoes) {
  const auto inputs = lines("urls.txt");
  const auto hrefs = lines("hrefs.txt");
  ASSERT_EQ(inputs.size(), 10000u);
  ASSERT_EQ(hrefs.size(), inputs.size());
  std::size_t failures = 0;
  for (std::size_t i = 0; i < inputs.size() && failures < 10; ++i) {
    const auto url = parse_url(inputs[i]);
    if (!url) {
      ADD_FAILURE() << inputs[i] << ": " << url.error().message;
      ++failures;
    } else if (url->href() != hrefs[i]) {
      ADD_FAILURE() << inputs[i] << ": " << url->href() << " instead of " << hrefs[i];
      ++failures;
    }
  }
}

}  // namespace
}  // namespace korvane::platform
