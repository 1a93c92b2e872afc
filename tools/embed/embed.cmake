# cmake -DIN=FILE -DOUT=FILE.cpp -DNAME=symbol -P embed.cmake: writes FILE's bytes as a C++ array
# `const unsigned char NAME[]` with `const unsigned NAME_size`, for files a program keeps built in.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}.tmp" "// Made at build time from ${IN}.\nextern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\nextern const unsigned ${NAME}_size = ${size};\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
