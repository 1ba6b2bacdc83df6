#include "worktime/entry/RepeatedMoney.h"

#include "core/base/Money.h"

#include <QHash>

#include <bit>
#include <cstdint>

double RoundRepeatedMoney(double value)
{
    static QHash<std::uint64_t, double> rounded;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (const auto it = rounded.constFind(bits); it != rounded.cend())
        return it.value();
    // A run of many different values does not make the table grow without end.
    if (rounded.size() >= 4096)
        rounded.clear();
    const double result = RoundMoney(value);
    rounded.insert(bits, result);
    return result;
}
