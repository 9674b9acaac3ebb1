#include "RandomText.h"

#include <array>

namespace {

constexpr std::array<QByteArrayView, 16> words = {
    "window ", "document ", "function ", "onload=", "href ", "status ", "var ", "alert(",
    "setTimeout ", "location ", "bgcolor ", "button ", "</script> ", "<body> ", "return; ", "i++, ",
};

} // namespace

RandomText::Piece RandomText::next()
{
    if (between(0, 1) == 0)
        return {words[size_t(between(0, int(words.size()) - 1))], nullptr};
    const auto &all = Hanzi::all();
    return {{}, &all[size_t(between(0, int(all.size()) - 1))]};
}

int RandomText::between(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(engine_);
}
