#pragma once
// The requests whose replies the reply target decodes, shared by the target and the seed
// writer. An input is: a request byte (low bits: which request; bit 7: make the reply's
// envelope fit the request, so that the data reach the decoders), an argument byte
// (block, record or channel), then the received bytes.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/ExchangeOp.h"

#include <cstdint>
#include <string>

namespace selvanfuzz {

// DorvikModel and DorvikBlock go through Dorvik's exchange rule (three tries).
enum class Request : std::uint8_t {
    Model, Error, System, Expansion, Clock, Lines, Param, Analog, AnyCommand, DorvikModel, DorvikBlock, Count
};
constexpr std::uint8_t FitEnvelope = 0x80;

struct RequestFrame {
    Request request;
    relaylink::DeviceCommand command;
    std::string parameters;
    int block = 1;          // Lines: 1..50
    char kind = 'T';        // Param: record kind
    int number = 1;         // Param: record number; Analog: channel 1..4
    int op = 0;             // Dorvik's exchange op
};

inline RequestFrame requestFrame(std::uint8_t which, std::uint8_t arg)
{
    using relaylink::DeviceCommand;
    const auto request = static_cast<Request>((which & 0x7F) % static_cast<int>(Request::Count));
    RequestFrame r{request, DeviceCommand::CmdModelRead, ""};
    switch (request) {
    case Request::Model: r.command = DeviceCommand::CmdModelRead; break;
    case Request::Error: r.command = DeviceCommand::CmdErrorRead; break;
    case Request::System: r.command = DeviceCommand::CmdSystemRead; break;
    case Request::Expansion: r.command = DeviceCommand::CmdExpansionRead; break;
    case Request::Clock:
        r.command = DeviceCommand::CmdValueRead;
        r.parameters = "R01";
        break;
    case Request::Lines:
        r.command = DeviceCommand::CmdLinesRead;
        r.block = arg % 50 + 1;
        r.parameters = std::string{static_cast<char>('0' + r.block / 10), static_cast<char>('0' + r.block % 10)};
        break;
    case Request::Param:
        r.command = DeviceCommand::CmdParamRead;
        r.kind = selvan::ParamRecordKinds[arg % selvan::ParamRecordKinds.size()];
        r.number = 1 + (arg / selvan::ParamRecordKinds.size()) % selvan::ParamRecordCount(r.kind);
        r.parameters = selvan::ParamRecordTag(r.kind, r.number);
        break;
    case Request::Analog:
        r.command = DeviceCommand::CmdAnalogRead;
        r.number = arg % 4 + 1;
        r.parameters = selvan::AnalogReadParameters(r.number);
        break;
    case Request::DorvikModel:
        r.command = DeviceCommand::CmdModelRead;
        r.op = relaylink::ExchangeOp::ModelRead;
        break;
    case Request::DorvikBlock:
        r.command = DeviceCommand::CmdBlockRead;
        r.op = relaylink::ExchangeOp::BlockRead;
        r.parameters = std::string{'B', '0', static_cast<char>('1' + arg % 9)};
        break;
    case Request::AnyCommand:
    case Request::Count: r.command = static_cast<DeviceCommand>(arg % relaylink::DeviceCommandCount); break;
    }
    return r;
}

} // namespace selvanfuzz
