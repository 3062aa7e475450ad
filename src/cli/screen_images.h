// The ten compiled screen images, carried inside the program so that
// `quorvel --init` can write them wherever it runs. Generated at build time
// from the same sources as build/screens/*.bsv.
#pragma once

#include <cstddef>
#include <span>

namespace qv {

struct EmbeddedImage {
  const char* name;  // "top.bsv"
  const unsigned char* bytes;
  std::size_t size;
};

std::span<const EmbeddedImage> EmbeddedScreenImages();

}  // namespace qv
