#pragma once
// One callable out of several lambdas: a call takes the overload that fits its argument
// best. With VisitBlock it gives each block class its own work, and a generic lambda
// (`[](auto&) {...}`) the classes that have none.

namespace dorvik {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace dorvik
