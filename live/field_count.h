// How many fields an aggregate has, counted at compile time, so that a
// comparison written field by field can be checked to name every one: the
// aggregate is brace-initialised from ever more values that convert to any
// type until one more no longer compiles. Holds for aggregates without
// array fields (an array would take one value per element).
#pragma once

#include <cstddef>

namespace fieldcount {

// Converts to any field's type; never called, only named in unevaluated code.
struct anyField {
    template <typename T> operator T() const;
};

// Each trial but the full one leaves fields without their initialiser, on
// purpose: Clang would warn of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
template <typename T, typename... Fields>
constexpr auto initialisable(int) -> decltype(T{Fields{}...}, true) {
    return true;
}
#pragma GCC diagnostic pop
template <typename T, typename... Fields> constexpr bool initialisable(...) {
    return false;
}

} // namespace fieldcount

template <typename T, typename... Fields> constexpr std::size_t fieldCount() {
    if constexpr (fieldcount::initialisable<T, Fields..., fieldcount::anyField>(0))
        return fieldCount<T, Fields..., fieldcount::anyField>();
    else
        return sizeof...(Fields);
}
