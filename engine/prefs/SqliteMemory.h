#pragma once
// SQLite's memory, kept in size classes with free lists: a commit allocates the same blocks each time
// (statement registers, pages, the journal's buffers), so once a few saves have run, saving again takes
// no memory from the heap. The system's SQLite leaves out its own lookaside allocator, which would do
// this per connection. Blocks are never given back; SQLite's use here is a few small pages.
#include <cstddef>

namespace eng {

class SqliteMemory {
  public:
    // Makes these the allocator of every SQLite connection. Only possible before SQLite first starts
    // (any open or sqlite3_initialize); false when it was too late or SQLite refused, and SQLite goes
    // on with the system allocator. Calling it again changes nothing.
    static bool install();
    static bool installed();
    // Bytes held in the free lists and out with SQLite together, the large blocks apart.
    static std::size_t pooledBytes();
};

}  // namespace eng
