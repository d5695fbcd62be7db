# Writes a C++ source that holds a file's bytes as a character array: -DINPUT, -DOUTPUT, -DSYMBOL.
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " characters "${bytes}")
string(REGEX REPLACE "(('[^']*', ){16})" "\\1\n    " characters "${characters}")
file(WRITE ${OUTPUT} "// Made by the build from a file of assets/.\n#include <cstddef>\n\nnamespace level {\n\n"
  "extern const char ${SYMBOL}[] = {\n    ${characters}'\\0'};\nextern const size_t ${SYMBOL}Size = sizeof ${SYMBOL} - 1;\n\n}\n")
