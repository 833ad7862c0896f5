# Script mode: writes OUTPUT, a C++ file holding the bytes of INPUT as
# `const std::string_view NAMESPACE::SYMBOL`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "#include <string_view>\n\nnamespace {\nconst char bytes[] = {\n${bytes}'\\0'};\n}\n\nnamespace ${NAMESPACE} {\nextern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL}{bytes, ${size}};\n}\n")
