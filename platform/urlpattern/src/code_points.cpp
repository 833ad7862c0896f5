/*
 * Decides whether a code point may appear in a ":name" group name, from ICU's identifier-start and
 * identifier-continue properties plus '$' and '_'.
 */
#include "code_points.h"

#include <unicode/uchar.h>

namespace korvane::platform::urlpattern {

bool is_valid_name_code_point(char32_t code_point, bool first) {
  const auto c = static_cast<UChar32>(code_point);
  if (c == U'$' || c == U'_')
    return true;
  if (first)
    return u_hasBinaryProperty(c, UCHAR_ID_START);
  return c == 0x200C || c == 0x200D || u_hasBinaryProperty(c, UCHAR_ID_CONTINUE);
}

}  // namespace korvane::platform::urlpattern
