#pragma once
// One callable out of several lambdas, for VisitBlock: each lambda takes the block classes
// it has work for, and a generic one `[](auto&) {}` takes the rest.

namespace dorvik {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace dorvik
