#pragma once
#include <cstddef>

// Memory running short, made to order: the test binaries' operator new is this helper's (the
// standard's replaceable one, over malloc), and while a ShortOfMemory lives every allocation of
// at least a size on its thread throws std::bad_alloc, as it does in a browser's page whose
// memory is taken.
namespace fixture {

class ShortOfMemory {
  public:
    explicit ShortOfMemory(std::size_t refused_from_bytes);
    ~ShortOfMemory();
    ShortOfMemory(const ShortOfMemory&) = delete;
    ShortOfMemory& operator=(const ShortOfMemory&) = delete;

    // How many allocations were refused since it began.
    int refused() const;

  private:
    std::size_t previous_limit_;
    int refused_at_start_;
};

}  // namespace fixture
