// Build tool: decodes a PNG file of the expected size into raw RGBA bytes
// (8 bits a channel, not premultiplied, rows top to bottom).
//
//   png_to_rgba <input.png> <output.rgba> <width> <height>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ImageFree {
  void operator()(png_image* image) const { png_image_free(image); }
};

int fail(const std::string& message) {
  std::fprintf(stderr, "png_to_rgba: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    return fail("usage: png_to_rgba <input.png> <output.rgba> <width> <height>");
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  const unsigned long width = std::strtoul(argv[3], nullptr, 10);
  const unsigned long height = std::strtoul(argv[4], nullptr, 10);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::unique_ptr<png_image, ImageFree> guard(&image);
  if (png_image_begin_read_from_file(&image, input.c_str()) == 0) {
    return fail(input + ": " + image.message);
  }
  if (image.width != width || image.height != height) {
    return fail(input + ": is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                ", expected " + argv[3] + "x" + argv[4]);
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    return fail(input + ": " + image.message);
  }

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pixels.data()),
            static_cast<std::streamsize>(pixels.size()));
  if (!out.flush()) {
    return fail(output + ": cannot be written");
  }
  return 0;
}
