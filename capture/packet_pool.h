#pragma once
// Storage of a capture store's packets: slots in chunks that never move, so
// that the views' pointers stay valid, and beside each chunk the arena that
// holds its packets' bits and message bytes. A chunk goes, bytes
// and all, once every packet placed in it is removed.
#include <bitset>
#include <cstddef>
#include <memory>
#include <vector>

#include "capture/byte_arena.h"
#include "capture/cc_packet.h"

namespace kovaro {

class PacketPool {
public:
    static constexpr size_t kChunkPackets = 1024;

    // A copy of `packet` in a slot of its own, its bytes in the arena.
    // `packet` is left with its fields moved out and its bits and message
    // cleared, their room kept for the next packet decoded in it.
    CCCPacket* Add(CCCPacket& packet);
    // `packet` must have come from Add and not been removed.
    void Remove(const CCCPacket* packet);
    void Clear() { chunks_.clear(); }
    // Bytes taken from the heap for slots and arenas.
    size_t HeapBytes() const;

private:
    class Chunk {
    public:
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk();
        // Slots are constructed only as packets are placed in them.
        CCCPacket* Slot(size_t i) { return reinterpret_cast<CCCPacket*>(storage_.get()) + i; }

        size_t used = 0;
        size_t live = 0;
        std::bitset<kChunkPackets> alive;
        ByteArena bytes;

    private:
        struct alignas(CCCPacket) Room {
            unsigned char bytes[sizeof(CCCPacket)];
        };
        std::unique_ptr<Room[]> storage_ = std::make_unique_for_overwrite<Room[]>(kChunkPackets);
    };

    std::vector<std::unique_ptr<Chunk>> chunks_;
};

}  // namespace kovaro
