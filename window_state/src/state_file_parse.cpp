// Reading the state file's text. The SAX interface lets the reader see each
// key as it comes, so a repeated field is caught and unknown values are
// skipped without building them.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "window_state/state_file.h"

namespace korvane::window_state {
namespace {

// One field of `WindowState`: exactly one of the three members is set.
struct Field {
  std::string_view name;
  std::uint32_t WindowState::*unsigned_number = nullptr;
  std::int32_t WindowState::*signed_number = nullptr;
  bool WindowState::*flag = nullptr;
};

// In file order, which is also the order of the array form.
constexpr std::array<Field, 10> FIELDS = {{
    {"width", &WindowState::width},
    {"height", &WindowState::height},
    {"x", nullptr, &WindowState::x},
    {"y", nullptr, &WindowState::y},
    {"prev_x", nullptr, &WindowState::prev_x},
    {"prev_y", nullptr, &WindowState::prev_y},
    {"maximized", nullptr, nullptr, &WindowState::maximized},
    {"visible", nullptr, nullptr, &WindowState::visible},
    {"decorated", nullptr, nullptr, &WindowState::decorated},
    {"fullscreen", nullptr, nullptr, &WindowState::fullscreen},
}};

// The value of a key that names no field.
constexpr std::size_t IGNORED = FIELDS.size();

// A scalar as the parser reports it; `std::monostate` for a null, a float,
// a string or binary data, none of which any field takes.
using Scalar = std::variant<std::monostate, std::int64_t, std::uint64_t, bool>;

template <typename T>
bool put_number(const Scalar& value, T& into) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    if (!std::in_range<T>(*number)) {
      return false;
    }
    into = static_cast<T>(*number);
    return true;
  }
  if (const auto* number = std::get_if<std::uint64_t>(&value)) {
    if (!std::in_range<T>(*number)) {
      return false;
    }
    into = static_cast<T>(*number);
    return true;
  }
  return false;
}

class StateFileReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  StateMap take() { return std::move(states_); }

  bool null() override { return scalar(std::monostate{}); }
  bool boolean(bool value) override { return scalar(value); }
  bool number_integer(number_integer_t value) override { return scalar(std::int64_t{value}); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(std::uint64_t{value}); }
  bool number_float(number_float_t, const string_t&) override { return scalar(std::monostate{}); }
  bool string(string_t&) override { return scalar(std::monostate{}); }
  bool binary(binary_t&) override { return scalar(std::monostate{}); }

  bool start_object(std::size_t) override {
    switch (at_) {
      case At::Start:
        at_ = At::Top;
        return true;
      case At::Top:
        begin_entry(At::EntryObject);
        return true;
      default:
        return start_container();
    }
  }

  bool start_array(std::size_t) override {
    if (at_ == At::Top) {
      begin_entry(At::EntryArray);
      return true;
    }
    return at_ != At::Start && start_container();
  }

  bool key(string_t& key) override {
    if (at_ == At::Top) {
      label_ = key;
    } else if (at_ == At::EntryObject) {
      pending_ = IGNORED;
      for (std::size_t i = 0; i < FIELDS.size(); ++i) {
        if (FIELDS[i].name == key) {
          pending_ = i;
        }
      }
    }
    return true;
  }

  bool end_object() override {
    switch (at_) {
      case At::Skipping:
        end_skipped();
        return true;
      case At::EntryObject:
        return end_entry(seen_count_ == FIELDS.size());
      case At::Top:
        at_ = At::Done;
        return true;
      default:
        return false;
    }
  }

  bool end_array() override {
    if (at_ == At::Skipping) {
      end_skipped();
      return true;
    }
    return at_ == At::EntryArray && end_entry(next_index_ == FIELDS.size());
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class At { Start, Top, EntryObject, EntryArray, Skipping, Done };

  void begin_entry(At form) {
    at_ = form;
    entry_ = WindowState{};
    seen_ = {};
    seen_count_ = 0;
    next_index_ = 0;
  }

  bool end_entry(bool complete) {
    if (!complete) {
      return false;
    }
    states_.insert_or_assign(label_, entry_);
    at_ = At::Top;
    return true;
  }

  // An object or array that is not a whole entry: only the value of an
  // unknown key may be one, and it is skipped.
  bool start_container() {
    if (at_ == At::Skipping) {
      ++skip_depth_;
      return true;
    }
    if (at_ == At::EntryObject && pending_ == IGNORED) {
      at_ = At::Skipping;
      skip_depth_ = 1;
      return true;
    }
    return false;
  }

  void end_skipped() {
    if (--skip_depth_ == 0) {
      at_ = At::EntryObject;
    }
  }

  bool scalar(const Scalar& value) {
    switch (at_) {
      case At::Skipping:
        return true;
      case At::EntryObject:
        return pending_ == IGNORED || put(pending_, value);
      case At::EntryArray:
        return next_index_ < FIELDS.size() && put(next_index_++, value);
      default:
        return false;
    }
  }

  bool put(std::size_t index, const Scalar& value) {
    if (seen_[index]) {
      return false;
    }
    seen_[index] = true;
    ++seen_count_;
    const Field& field = FIELDS[index];
    if (field.unsigned_number != nullptr) {
      return put_number(value, entry_.*field.unsigned_number);
    }
    if (field.signed_number != nullptr) {
      return put_number(value, entry_.*field.signed_number);
    }
    const auto* flag = std::get_if<bool>(&value);
    if (flag == nullptr) {
      return false;
    }
    entry_.*field.flag = *flag;
    return true;
  }

  At at_ = At::Start;
  StateMap states_;
  std::string label_;
  WindowState entry_;
  std::array<bool, FIELDS.size()> seen_{};
  std::size_t seen_count_ = 0;
  std::size_t next_index_ = 0;
  std::size_t pending_ = IGNORED;
  std::size_t skip_depth_ = 0;
};

}  // namespace

std::optional<StateMap> parse_file_text(std::string_view text) {
  // The JSON library would skip a byte-order mark, and it takes a NUL byte
  // for the end of the text, so that whatever follows one goes unread. The
  // file never holds either.
  if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  StateFileReader reader;
  try {
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader)) {
      return std::nullopt;
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return reader.take();
}

}  // namespace korvane::window_state
