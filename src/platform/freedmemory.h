#pragma once

namespace platform {

// Hands the memory the program has freed back to the system. The C library
// keeps what a thread freed in that thread's own pool for later use, so
// that a long list read by several threads, let go and read again, would
// leave the program holding the old one's room beside the new one's.
// Called after a large amount was freed; nothing where the library gives
// freed memory back by itself.
void returnFreedMemory();

}  // namespace platform
