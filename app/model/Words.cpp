#include "app/model/Words.h"

#include "app/model/Texts.h"

namespace voltisk {

namespace {
// `text` with each {1} to {9} replaced by what `argument` gives for that place (from 0), where
// there are `count` of them; any other brace stays as it is.
template <class Argument> std::string placed(std::string_view text, size_t count, Argument argument) {
    std::string filled;
    filled.reserve(text.size() + 32);
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '{' && k + 2 < text.size() && text[k + 1] >= '1' && text[k + 1] <= '9' &&
            text[k + 2] == '}') {
            const size_t place = static_cast<size_t>(text[k + 1] - '1');
            if (place < count) filled += argument(place);
            k += 2;
            continue;
        }
        filled += c;
    }
    return filled;
}
} // namespace

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return placed(pattern, args.size(), [&](size_t place) { return *(args.begin() + place); });
}

std::string fillIn(const Words& pattern, bool french, std::span<const TextArg* const> args) {
    return placed(pattern.in(french), args.size(), [&](size_t place) { return args[place]->in(french); });
}

} // namespace voltisk
