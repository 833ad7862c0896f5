#include "window_state/state_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <utility>

#include "printers.h"
#include "temp_dir.h"

namespace korvane::window_state {
namespace {

using testing::read_text;
using testing::TempDir;
using testing::write_text;

const WindowState MAIN{1280, 800, 100, -20, 40, 30, false, true, true, false};

constexpr std::string_view MAIN_TEXT = R"({
  "main": {
    "width": 1280,
    "height": 800,
    "x": 100,
    "y": -20,
    "prev_x": 40,
    "prev_y": 30,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
})";

TEST(StateFileText, WritesTheExactLayout) {
  EXPECT_EQ(to_file_text({}), "{}");
  EXPECT_EQ(to_file_text({{"main", MAIN}}), MAIN_TEXT);

  const WindowState other{1, 2, -3, -4, 5, 6, true, false, false, true};
  EXPECT_EQ(to_file_text({{"main", MAIN}, {"a\"b", other}}), R"({
  "a\"b": {
    "width": 1,
    "height": 2,
    "x": -3,
    "y": -4,
    "prev_x": 5,
    "prev_y": 6,
    "maximized": true,
    "visible": false,
    "decorated": false,
    "fullscreen": true
  },
  "main": {
    "width": 1280,
    "height": 800,
    "x": 100,
    "y": -20,
    "prev_x": 40,
    "prev_y": 30,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
})");
}

TEST(StateFileText, RoundTripsEveryValueRange) {
  constexpr auto u32_max = std::numeric_limits<std::uint32_t>::max();
  constexpr auto i32_min = std::numeric_limits<std::int32_t>::min();
  constexpr auto i32_max = std::numeric_limits<std::int32_t>::max();
  const StateMap states{
      {"main", MAIN},
      {"limits", {u32_max, 0, i32_min, i32_max, i32_max, i32_min, true, false, false, true}},
      {"défaut \n\t\\", {}},
  };
  EXPECT_EQ(parse_file_text(to_file_text(states)), states);
  EXPECT_EQ(parse_file_text("{}"), StateMap{});
}

struct ReadCase {
  const char* name;
  std::string text;
  bool loads;
};

void PrintTo(const ReadCase& value, std::ostream* out) {
  *out << value.name;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> MAIN_FIELDS = {{
    {"width", "1280"},
    {"height", "800"},
    {"x", "100"},
    {"y", "-20"},
    {"prev_x", "40"},
    {"prev_y", "30"},
    {"maximized", "false"},
    {"visible", "true"},
    {"decorated", "true"},
    {"fullscreen", "false"},
}};

// The file with one `main` entry of MAIN's fields in one line, `field` given
// `value` instead (left out when `value` is empty), `extra` put first.
std::string main_entry(std::string_view field = {}, std::string_view value = {},
                       std::string_view extra = {}) {
  std::string text = fmt::format(R"({{"main": {{{})", extra);
  for (const auto& [name, original] : MAIN_FIELDS) {
    if (name != field) {
      text += fmt::format(R"("{}": {}, )", name, original);
    } else if (!value.empty()) {
      text += fmt::format(R"("{}": {}, )", name, value);
    }
  }
  text.resize(text.size() - 2);
  return text + "}}";
}

class StateFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StateFileRead, LoadsTheWholeMapOrNothing) {
  const auto states = parse_file_text(GetParam().text);
  if (GetParam().loads) {
    ASSERT_TRUE(states.has_value());
    EXPECT_EQ(states->at("main"), MAIN);
  } else {
    EXPECT_FALSE(states.has_value());
  }
}

const std::string ARRAY_TEXT =
    R"({"main": [1280, 800, 100, -20, 40, 30, false, true, true, false]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, StateFileRead,
    ::testing::Values(
        ReadCase{"AsWritten", std::string(MAIN_TEXT), true},
        ReadCase{"OneLine", main_entry(), true},
        ReadCase{"TrailingLineBreak", std::string(MAIN_TEXT) + "\n", true},
        ReadCase{"TrailingWhiteSpace", std::string(MAIN_TEXT) + " \t\r\n ", true},
        ReadCase{"FieldsInAnotherOrder", main_entry("width", "", R"("width": 1280, )"), true},
        ReadCase{"EscapedKey", main_entry("width", "", R"("wid\u0074h": 1280, )"), true},
        ReadCase{"ExtraKeys",
                 main_entry("", "",
                            R"("note": {"a": [1, {"width": "x"}], "b": null}, )"
                            R"("tags": [[]], "ratio": 1.5, "name": "w", "width2": -1, )"),
                 true},
        ReadCase{"ExtraKeyRepeated", main_entry("", "", R"("k": 1, "k": [2], )"), true},
        ReadCase{"ArrayForm", ARRAY_TEXT, true},
        ReadCase{"MissingFullscreen", main_entry("fullscreen"), false},
        ReadCase{"MissingWidth", main_entry("width"), false},
        ReadCase{"RepeatedField", main_entry("", "", R"("width": 1280, )"), false},
        ReadCase{"NegativeWidth", main_entry("width", "-1"), false},
        ReadCase{"FloatWidth", main_entry("width", "1280.0"), false},
        ReadCase{"ExponentWidth", main_entry("width", "128e1"), false},
        ReadCase{"WidthAbove32Bits", main_entry("width", "4294967296"), false},
        ReadCase{"HugeWidth", main_entry("width", "100000000000000000000"), false},
        ReadCase{"XAbove32Bits", main_entry("x", "2147483648"), false},
        ReadCase{"XBelow32Bits", main_entry("x", "-2147483649"), false},
        ReadCase{"NumberAsText", main_entry("height", R"("800")"), false},
        ReadCase{"BooleanAsNumber", main_entry("visible", "1"), false},
        ReadCase{"NullBoolean", main_entry("maximized", "null"), false},
        ReadCase{"ObjectAsNumber", main_entry("y", "{}"), false},
        ReadCase{"TrailingText", std::string(MAIN_TEXT) + "x", false},
        ReadCase{"TrailingComma", std::string(MAIN_TEXT) + ",", false},
        ReadCase{"SecondObject", std::string(MAIN_TEXT) + "{}", false},
        ReadCase{"NulAfterTheObject", std::string(MAIN_TEXT) + std::string("\0{}", 3), false},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF" + std::string(MAIN_TEXT), false},
        ReadCase{"Truncated", std::string(MAIN_TEXT.substr(0, MAIN_TEXT.size() - 20)), false},
        ReadCase{"Empty", "", false}, ReadCase{"TopLevelArray", "[" + ARRAY_TEXT + "]", false},
        ReadCase{"TopLevelText", R"("main")", false},
        ReadCase{"EntryNotAnObject", R"({"main": 5})", false},
        ReadCase{"ShortArray", R"({"main": [1280, 800, 100, -20, 40, 30, false, true, true]})",
                 false},
        ReadCase{"LongArray",
                 R"({"main": [1280, 800, 100, -20, 40, 30, false, true, true, false, 1]})", false},
        ReadCase{"ArrayOutOfOrder",
                 R"({"main": [1280, 800, 100, -20, 40, 30, 0, true, true, false]})", false},
        ReadCase{"ArrayWithObject",
                 R"({"main": [1280, 800, 100, -20, 40, 30, false, true, true, {}]})", false},
        ReadCase{"OneBadEntryAmongGood",
                 R"({"a": [1, 2, 3, 4, 5, 6, true, true, true, true], "main": [-1]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateFileRead, KeepsEveryLabelAndTheLastOfARepeatedOne) {
  const auto states = parse_file_text(
      R"({"other": [1, 2, 3, 4, 5, 6, true, false, true, false], "main": [9, 9, 9, 9, 9, 9,
      true, true, true, true], "main": [1280, 800, 100, -20, 40, 30, false, true, true, false]})");
  ASSERT_TRUE(states.has_value());
  EXPECT_EQ(*states,
            (StateMap{{"main", MAIN}, {"other", {1, 2, 3, 4, 5, 6, true, false, true, false}}}));
}

TEST(StateFileLoad, ReadsTheFileOrGivesAnEmptyMap) {
  const TempDir dir;
  EXPECT_TRUE(load_state_file(dir.path() / "missing.json").empty());
  EXPECT_TRUE(load_state_file(dir.path()).empty());

  const auto bad = dir.path() / "bad.json";
  write_text(bad, std::string(MAIN_TEXT) + "x");
  EXPECT_TRUE(load_state_file(bad).empty());

  // Many windows, so that the text spans several reads.
  StateMap many;
  for (int i = 0; i < 200; ++i) {
    many[fmt::format("window-{}", i)] = {
        static_cast<std::uint32_t>(i), 2, i, -i, 5, 6, i % 2 == 0, true, false, i % 3 == 0};
  }
  const auto good = dir.path() / "good.json";
  write_text(good, to_file_text(many));
  ASSERT_GT(read_text(good).size(), 3 * 8192u);
  EXPECT_EQ(load_state_file(good), many);
}

TEST(StateFileLoad, GivesAnEmptyMapForAFifoWithoutWaitingForAWriter) {
  const TempDir dir;
  const auto fifo = dir.path() / ".window-state.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto loaded = std::async(std::launch::async, [&] { return load_state_file(fifo); });
  if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "loading waits for a writer of the FIFO";
    // Open and close the writing end, so that the reader gets to its end.
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  }
  EXPECT_TRUE(loaded.get().empty());
}

TEST(StateFileSave, CreatesMissingDirectoriesAndReplacesTheFile) {
  const TempDir dir;
  const auto path = dir.path() / "a" / "b" / ".window-state.json";
  ASSERT_TRUE(save_state_file(path, {{"main", MAIN}}).has_value());
  EXPECT_EQ(read_text(path), MAIN_TEXT);
  ASSERT_TRUE(save_state_file(path, {}).has_value());
  EXPECT_EQ(read_text(path), "{}");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

  write_text(dir.path() / "file", "");
  const auto result = save_state_file(dir.path() / "file" / "sub" / ".window-state.json", {});
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().message.find("file/sub"), std::string::npos) << result.error().message;
}

}  // namespace
}  // namespace korvane::window_state
