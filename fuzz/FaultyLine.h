#pragma once
// A relay on a scripted line (virtual clock) whose replies an input spoils, shared by
// Dorvik's link targets and their seed writer. Each frame written takes one step of the
// script: the relay's reply as it is, garbled, refused with any code, lost, split in two
// parts, late, or its data replaced by the script's bytes in an envelope that fits the
// frame (so that the decoders read them). When the script runs out every reply is sound.
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/DeviceReply.h"
#include "tests/support/RelayDevice.h"
#include "tests/support/ScriptedSerialLine.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace linefuzz {

using relaylink::Bytes;
using relaylink::Millis;
using relaytest::ScriptedSerialLine;

enum class Step : std::uint8_t { Answer, Garble, Refuse, Silent, Split, Late, Replace, Count };

class FaultScript {
public:
    explicit FaultScript(std::span<const std::uint8_t> in) : in_(in) {}
    bool done() const { return pos_ >= in_.size(); }
    std::uint8_t next() { return done() ? 0 : in_[pos_++]; }
    std::size_t position() const { return pos_; }

    // What the relay's reply `reply` to `frame` becomes; nothing for a lost reply.
    std::vector<ScriptedSerialLine::Delivery> spoil(const Bytes& frame, const Bytes& reply)
    {
        using D = ScriptedSerialLine::Delivery;
        if (done()) return {D{Millis{5}, reply}};
        const auto step = static_cast<Step>(next() % static_cast<int>(Step::Count));
        switch (step) {
        case Step::Answer:
        case Step::Count: return {D{Millis{5}, reply}};
        case Step::Garble: {
            Bytes bytes = reply;
            if (!bytes.empty()) bytes[next() % bytes.size()] ^= static_cast<std::uint8_t>(next() | 1);
            return {D{Millis{5}, bytes}};
        }
        case Step::Refuse: {
            const char code = static_cast<char>(next());
            return {D{Millis{5}, relaylink::DeviceReply::buildRefusal(*relaylink::IdNumber::fromInt(stationOf(frame)),
                                                                     code)}};
        }
        case Step::Silent: return {};
        case Step::Split: {
            const std::size_t cut = reply.empty() ? 0 : next() % reply.size();
            const Millis gap{next() * 4};
            return {D{Millis{5}, Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(cut))},
                    D{Millis{5} + gap, Bytes(reply.begin() + static_cast<std::ptrdiff_t>(cut), reply.end())}};
        }
        case Step::Late: return {D{Millis{5} + Millis{next() * 8}, reply}};
        case Step::Replace: {
            const std::size_t length = next();
            std::string data;
            for (std::size_t k = 0; k < length && !done(); ++k) data += static_cast<char>(next());
            const auto command = frame.size() >= 7 ? relaylink::commandOfLetters(static_cast<char>(frame[5]),
                                                                                  static_cast<char>(frame[6]))
                                                   : std::nullopt;
            if (!command) return {D{Millis{5}, reply}};
            return {D{Millis{5}, relaylink::DeviceReply::build(*relaylink::IdNumber::fromInt(stationOf(frame)), *command, data)}};
        }
        }
        return {};
    }

    // The script step that replaces a reply's data with `data`, for the seeds.
    static void AppendReplace(std::vector<std::uint8_t>& script, std::string_view data)
    {
        script.push_back(static_cast<std::uint8_t>(Step::Replace));
        script.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(data.size(), 255)));
        script.insert(script.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), 255)));
    }

private:
    static int stationOf(const Bytes& frame)
    {
        if (frame.size() < 4 || frame[2] < '0' || frame[2] > '9' || frame[3] < '0' || frame[3] > '9') return 1;
        return (frame[2] - '0') * 10 + (frame[3] - '0');
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

// The responder of a line to `relay` whose replies `script` spoils.
inline ScriptedSerialLine::Responder FaultyRelay(relaytest::RelayDevice& relay, FaultScript& script)
{
    return [&relay, &script](const Bytes& frame) -> std::vector<ScriptedSerialLine::Delivery> {
        const relaytest::RelayAnswer a = relay.receive(frame);
        if (!a.reply || a.held) return {};
        return script.spoil(frame, *a.reply);
    };
}

} // namespace linefuzz
