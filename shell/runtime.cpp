// The one part of the C++ runtime that the program uses besides what the compiler puts
// in place: the delete that the bindings' virtual destructors name, and its unsized twin.
// Given here, it spares every start the loading of libstdc++; the tests, which use the
// whole library, are linked without it.
#include <cstddef>
#include <cstdlib>

void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
