/*
 * Numbers classes in the order they are first asked about, under a lock, so numbers hold only
 * within one run.
 */
#include "engine/core/ComponentTypes.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

// With kMaxTypes at 4, three classes would get 1 to 3 and later ones kUnknown.
uint16_t ComponentTypes::NumberOf(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, uint16_t> numbers;
    std::lock_guard lock(mutex);
    auto found = numbers.find(type);
    if (found != numbers.end()) return found->second;
    // Number 0 is kUnknown: the first class is 1.
    if (numbers.size() + 1 >= kMaxTypes) return kUnknown;
    auto number = static_cast<uint16_t>(numbers.size() + 1);
    numbers.emplace(type, number);
    return number;
}

}  // namespace engine
