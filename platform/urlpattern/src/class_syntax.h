// Character classes in the expressions of regexp groups. The groups are
// meant as JavaScript expressions with the "v" flag, under which a class may
// hold classes of its own, the set operations "--" and "&&" and strings
// ("\q{…}"), reserves doubled punctuators, and must escape "(){}/|" and a
// "-" that joins no range. RE2 reads all of these as characters of the
// class, with another meaning, so a group that uses them is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform::urlpattern {

// What in a character class of `expression` RE2 would read otherwise;
// nothing when every class reads alike in both.
std::optional<std::string> unsupported_class_syntax(std::string_view expression);

}  // namespace korvane::platform::urlpattern
