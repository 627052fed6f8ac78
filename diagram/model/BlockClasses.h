#pragma once
// The block classes by type code. Each type is for now a plain block that carries the
// base fields only; a type that gains parameter words of its own replaces its alias
// with a class derived from CItemBase that overrides Clone.
#include "diagram/model/CItemBase.h"

#include <memory>

namespace dorvik {

template <int Type>
class CPlainBlock final : public CItemBase {
public:
    CPlainBlock() : CItemBase(Type) {}
    std::unique_ptr<CItemBase> Clone() const override
    {
        auto copy = std::make_unique<CPlainBlock>();
        copy->CopyCloneFields(*this);
        if constexpr (Type == 36) {
            copy->m_strParam.clear(); // a split point keeps no parameter text
        }
        return copy;
    }
};

using CInput = CPlainBlock<2>;
using CAinput = CPlainBlock<3>;
using CHSInput = CPlainBlock<4>;
using COutput = CPlainBlock<5>;
using CX = CPlainBlock<6>;
using CYOut = CPlainBlock<7>;
using CMarker = CPlainBlock<8>;
using CNMarker = CPlainBlock<9>;
using CHMI = CPlainBlock<10>;
using CPWM = CPlainBlock<11>;
using CShift = CPlainBlock<12>;
using CLink = CPlainBlock<13>;
using CHighInput = CPlainBlock<14>;
using CLowInput = CPlainBlock<15>;
using CPulse = CPlainBlock<16>;
using CRSTrigger = CPlainBlock<17>;
using CDif = CPlainBlock<18>;
using CDdif = CPlainBlock<19>;
using CTimer = CPlainBlock<20>;
using CCounter = CPlainBlock<21>;
using CRTC = CPlainBlock<22>;
using CComparator = CPlainBlock<23>;
using CAnd = CPlainBlock<24>;
using CAndEdge = CPlainBlock<25>;
using CNAnd = CPlainBlock<26>;
using CNAndEdge = CPlainBlock<27>;
using COR = CPlainBlock<28>;
using CNOR = CPlainBlock<29>;
using CXOR = CPlainBlock<30>;
using CNOT = CPlainBlock<31>;
using CSplitBlock = CPlainBlock<36>;

} // namespace dorvik
