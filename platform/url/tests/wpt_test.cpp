// The web-platform-tests URL data (data/, with its licence): every parsing
// case of urltestdata.json and every host of toascii.json.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/url.h"

namespace korvane::platform {
namespace {

nlohmann::json load(const std::string& name) {
  std::ifstream file(std::string(KORVANE_URL_TEST_DATA) + "/" + name);
  if (!file) {
    ADD_FAILURE() << "cannot read " << KORVANE_URL_TEST_DATA << "/" << name;
    return nlohmann::json::array();
  }
  return nlohmann::json::parse(file);
}

// Compares every component the case gives; returns the differences.
std::string compare(const Url& url, const nlohmann::json& expected) {
  const std::pair<const char*, std::string> actual[] = {
      {"href", url.href()},
      {"protocol", url.protocol()},
      {"username", url.username()},
      {"password", url.password()},
      {"host", url.host()},
      {"hostname", url.hostname()},
      {"port", url.port()},
      {"pathname", url.pathname()},
      {"search", url.search()},
      {"hash", url.hash()},
      {"origin", url.origin().serialize()},
  };
  std::string differences;
  for (const auto& [name, value] : actual) {
    if (expected.contains(name) && expected[name].get<std::string>() != value) {
      differences += std::string("\n  ") + name + ": got \"" + value + "\", want \"" +
                     expected[name].get<std::string>() + "\"";
    }
  }
  // A serialised URL parses back to itself.
  const auto reparsed = parse_url(url.href());
  if (!reparsed) {
    differences += "\n  href does not parse back: " + reparsed.error().message;
  } else if (reparsed->href() != url.href()) {
    differences += "\n  href parses back as \"" + reparsed->href() + "\"";
  }
  return differences;
}

TEST(UrlWptTest, EveryCaseOfUrlTestData) {
  const nlohmann::json cases = load("urltestdata.json");
  int total = 0;
  int passed = 0;
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const nlohmann::json& test = cases[index];
    if (!test.is_object()) {
      continue;
    }
    ++total;
    const auto input = test["input"].get<std::string>();
    const auto result = test["base"].is_null() ? parse_url(input)
                                               : parse_url(input, test["base"].get<std::string>());
    const std::string where =
        "case " + std::to_string(index) + ", input \"" + input + "\", base " + test["base"].dump();
    if (test.value("failure", false)) {
      if (result) {
        ADD_FAILURE() << where << ": parsed as \"" << result->href() << "\", want failure";
        continue;
      }
    } else if (!result) {
      ADD_FAILURE() << where << ": failed (" << result.error().message << "), want \""
                    << test["href"].get<std::string>() << "\"";
      continue;
    } else if (const std::string differences = compare(*result, test); !differences.empty()) {
      ADD_FAILURE() << where << ":" << differences;
      continue;
    }
    ++passed;
  }
  std::cout << "urltestdata.json: " << passed << " of " << total << " cases pass\n";
}

// Cases that ICU 72, the UTS #46 of Debian 12, answers differently, each with
// the reason. They stay listed while they differ; one that starts to pass
// fails the test so that it is taken off the list.
struct KnownDifference {
  std::string_view input;
  std::string_view reason;
};

constexpr KnownDifference kToAsciiDifferences[] = {
    {"1.\u064a",
     "ICU 72 applies the Bidi rule to the digit-only label \"1\" of a name with a right-to-left "
     "label and reports UIDNA_ERROR_BIDI, which is not among the ignored error bits"},
};

const KnownDifference* known_difference(std::string_view input) {
  for (const auto& known : kToAsciiDifferences) {
    if (known.input == input) {
      return &known;
    }
  }
  return nullptr;
}

// As the web-platform-tests run it: through the parser, the host setter and
// the hostname setter. A failing conversion leaves the setters' URL alone.
TEST(UrlWptTest, EveryCaseOfToAscii) {
  const nlohmann::json cases = load("toascii.json");
  int total = 0;
  int passed = 0;
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const nlohmann::json& test = cases[index];
    if (!test.is_object()) {
      continue;
    }
    ++total;
    const auto input = test["input"].get<std::string>();
    const bool fails = test["output"].is_null();
    const std::string output = fails ? "" : test["output"].get<std::string>();
    const std::string where = "case " + std::to_string(index) + ", input \"" + input + "\"";
    std::string problems;

    const auto parsed = parse_url("https://" + input + "/x");
    if (fails && parsed) {
      problems += "\n  parsed as \"" + parsed->href() + "\", want failure";
    } else if (!fails && !parsed) {
      problems += "\n  failed to parse (" + parsed.error().message + ")";
    } else if (!fails &&
               (parsed->host() != output || parsed->hostname() != output ||
                parsed->pathname() != "/x" || parsed->href() != "https://" + output + "/x")) {
      problems += "\n  parsed as \"" + parsed->href() + "\"";
    }

    const std::string want = fails ? "x" : output;
    auto with_host = parse_url("https://x/x").value();
    with_host.set_host(input);
    if (with_host.host() != want) {
      problems += "\n  host setter gives \"" + with_host.host() + "\", want \"" + want + "\"";
    }
    auto with_hostname = parse_url("https://x/x").value();
    with_hostname.set_hostname(input);
    if (with_hostname.hostname() != want) {
      problems +=
          "\n  hostname setter gives \"" + with_hostname.hostname() + "\", want \"" + want + "\"";
    }

    const KnownDifference* known = known_difference(input);
    if (known != nullptr) {
      if (problems.empty()) {
        ADD_FAILURE() << where << " passes now; take it off the list of known differences";
      } else {
        std::cout << "known difference, " << where << ": " << known->reason << problems << "\n";
      }
      continue;
    }
    if (!problems.empty()) {
      ADD_FAILURE() << where << ":" << problems;
      continue;
    }
    ++passed;
  }
  std::cout << "toascii.json: " << passed << " of " << total << " cases pass\n";
}

}  // namespace
}  // namespace korvane::platform
