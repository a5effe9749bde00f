#include "app/model/Words.h"

namespace voltisk {

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string text;
    text.reserve(pattern.size() + 32);
    for (size_t k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        if (c == '{' && k + 2 < pattern.size() && pattern[k + 1] >= '1' && pattern[k + 1] <= '9' &&
            pattern[k + 2] == '}') {
            const size_t place = static_cast<size_t>(pattern[k + 1] - '1');
            if (place < args.size()) text += *(args.begin() + place);
            k += 2;
            continue;
        }
        text += c;
    }
    return text;
}

} // namespace voltisk
