#include "capture/packet_pool.h"

#include <functional>
#include <memory>
#include <utility>

namespace kovaro {

PacketPool::Chunk::~Chunk()
{
    for (size_t i = 0; i < used; ++i)
        if (alive[i])
            std::destroy_at(Slot(i));
}

CCCPacket* PacketPool::Add(CCCPacket& packet)
{
    if (chunks_.empty() || chunks_.back()->used == kChunkPackets)
        chunks_.push_back(std::make_unique<Chunk>());
    Chunk& chunk = *chunks_.back();
    // The decoded bytes stay with `packet`, for their room to be reused;
    // the slot holds copies in the arena.
    PackedBits bits = std::move(packet.bits);
    MessageBytes message = std::move(packet.msgBytes);
    CCCPacket* slot = new (chunk.Slot(chunk.used)) CCCPacket(std::move(packet));
    chunk.alive.set(chunk.used++);
    ++chunk.live;
    slot->bits.AssignInArena(bits, chunk.bytes);
    slot->msgBytes.AssignInArena(message, chunk.bytes);
    packet.bits = std::move(bits);
    packet.msgBytes = std::move(message);
    packet.bits.clear();
    packet.msgBytes.clear();
    return slot;
}

void PacketPool::Remove(const CCCPacket* packet)
{
    // Packets go oldest first, so their chunk is nearly always among the first.
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
        Chunk& chunk = **it;
        const CCCPacket* first = chunk.Slot(0);
        if (std::less<>()(packet, first) || !std::less<>()(packet, first + chunk.used))
            continue;
        const size_t i = size_t(packet - first);
        if (!chunk.alive[i])
            return;
        std::destroy_at(chunk.Slot(i));
        chunk.alive.reset(i);
        if (--chunk.live == 0 && chunk.used == kChunkPackets)
            chunks_.erase(it);
        return;
    }
}

size_t PacketPool::HeapBytes() const
{
    size_t bytes = 0;
    for (const auto& chunk : chunks_)
        bytes += sizeof(Chunk) + kChunkPackets * sizeof(CCCPacket) + chunk->bytes.HeapBytes();
    return bytes;
}

}  // namespace kovaro
