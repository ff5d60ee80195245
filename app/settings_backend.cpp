#include "app/settings_backend.h"

namespace kovaro {

std::optional<int64_t> MemorySettingsBackend::ReadInteger(const std::string& key) const
{
    return Read<int64_t>(key);
}

std::optional<std::string> MemorySettingsBackend::ReadString(const std::string& key) const
{
    return Read<std::string>(key);
}

std::optional<ByteBlock> MemorySettingsBackend::ReadBinary(const std::string& key) const
{
    return Read<ByteBlock>(key);
}

}  // namespace kovaro
