# Writes a C++ source that carries the compiled screen images inside the
# program, so that `quorvel --init` needs nothing installed beside it.
#   cmake -DIMAGE_DIR=<dir of NAME.bsv> -DNAMES=top,main,... -DOUT=<file.cpp> -P embed_images.cmake
string(REPLACE "," ";" names "${NAMES}")
# CMake's regular expressions have no {n}: sixteen bytes spelt out.
string(REPEAT "0x..," 16 sixteen)

set(arrays "")
set(rows "")
foreach(name IN LISTS names)
  file(READ "${IMAGE_DIR}/${name}.bsv" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line keeps the generated file readable in an editor.
  string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char k_${name}[${size}] = {\n    ${bytes}\n};\n\n")
  string(APPEND rows "    {\"${name}.bsv\", k_${name}, sizeof k_${name}},\n")
endforeach()

set(text "// Generated at build time from the compiled screen images; not to be edited.
#include \"cli/screen_images.h\"

namespace qv {
namespace {

${arrays}const EmbeddedImage kImages[] = {
${rows}};

}  // namespace

std::span<const EmbeddedImage> EmbeddedScreenImages() { return kImages; }

}  // namespace qv
")

file(WRITE "${OUT}" "${text}")
