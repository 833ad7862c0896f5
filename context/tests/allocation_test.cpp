#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// Too large for any machine.
std::size_t impossible_size() {
  volatile std::size_t size = std::numeric_limits<std::size_t>::max() / 2;
  return size;
}

TEST(AllocationDeathTest, MemoryThatCannotBeHadEndsTheProcessWithItsSize) {
  if (SANITIZED) {
    GTEST_SKIP() << "the sanitizer's allocator reports this itself";
  }
  const std::size_t size = impossible_size();
  EXPECT_DEATH(::operator delete(::operator new(size)),
               "^memory allocation of " + std::to_string(size) + " bytes failed\n$");
}

TEST(Allocation, NothrowFormsAnswerWithNull) {
  if (SANITIZED) {
    GTEST_SKIP() << "the sanitizer's allocator reports this itself";
  }
  EXPECT_EQ(::operator new(impossible_size(), std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](impossible_size(), std::align_val_t{64}, std::nothrow), nullptr);
}

TEST(Allocation, OverAlignedMemoryIsAligned) {
  void* memory = ::operator new (100, std::align_val_t{256});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 256, 0u);
  ::operator delete (memory, std::align_val_t{256});
}

}  // namespace
