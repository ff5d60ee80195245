#pragma once
// Where the settings live. The application keeps them in the per-user
// settings of the platform; tests keep them in memory. A read answers nothing
// when the key is missing or holds a value of another kind, so that a foreign
// or damaged entry is never taken for a setting.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kovaro {

using ByteBlock = std::vector<uint8_t>;

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual std::optional<int64_t> ReadInteger(const std::string& key) const = 0;
    virtual std::optional<std::string> ReadString(const std::string& key) const = 0;
    virtual std::optional<ByteBlock> ReadBinary(const std::string& key) const = 0;
    virtual void WriteInteger(const std::string& key, int64_t value) = 0;
    virtual void WriteString(const std::string& key, const std::string& value) = 0;
    virtual void WriteBinary(const std::string& key, const ByteBlock& value) = 0;
    // Pushes pending writes to permanent storage.
    virtual void Flush() {}
};

class MemorySettingsBackend : public SettingsBackend {
public:
    using Value = std::variant<int64_t, std::string, ByteBlock>;

    std::optional<int64_t> ReadInteger(const std::string& key) const override;
    std::optional<std::string> ReadString(const std::string& key) const override;
    std::optional<ByteBlock> ReadBinary(const std::string& key) const override;
    void WriteInteger(const std::string& key, int64_t value) override { values_[key] = value; }
    void WriteString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void WriteBinary(const std::string& key, const ByteBlock& value) override { values_[key] = value; }

    bool Contains(const std::string& key) const { return values_.count(key) != 0; }
    void Remove(const std::string& key) { values_.erase(key); }
    size_t Size() const { return values_.size(); }

private:
    template <typename T>
    std::optional<T> Read(const std::string& key) const
    {
        const auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<T>(it->second))
            return std::nullopt;
        return std::get<T>(it->second);
    }

    std::map<std::string, Value> values_;
};

}  // namespace kovaro
